#include "engine/physics/rigid_body.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

void RigidBody::on_attached() {
    world().physics().add_body(*this);
}

}  // namespace engine

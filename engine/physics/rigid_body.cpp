/*
 * Enrols a body on attach; move_bodies later drops dead references.
 */
#include "engine/physics/rigid_body.h"

#include "engine/physics/physics_world.h"
#include "engine/world/world.h"

namespace engine {

void RigidBody::on_attached() {
    world().physics().add_body(*this);
}

}  // namespace engine

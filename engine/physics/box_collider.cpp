/*
 * Enters a collider in its world's physics on attach and takes it out on destroy, and builds its
 * box from the current transform.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/world/world.h"

namespace engine {

OrientedBox BoxCollider::world_box() const {
    return OrientedBox::from(transform().local_to_world(), size_, offset_);
}

void BoxCollider::on_attached() {
    world().physics().add_collider(*this);
}

void BoxCollider::on_destroy() {
    world().physics().remove_collider(*this);
}

}  // namespace engine

/*
 * Reaches the world through the owning object, and turns changes of the enabled flag into hooks.
 */
#include "engine/core/component.h"

#include "engine/core/scene_object.h"
#include "engine/world/world.h"

namespace engine {

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}
const HandleRegistry* Component::registry() const {
    // Null while no object owns the component, so a Ref made from it then reads as empty.
    return object_ != nullptr ? object_->registry() : nullptr;
}

bool Component::is_active_and_enabled() const {
    return enabled_ && !destroyed_ && object_ != nullptr && object_->active_in_hierarchy();
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before awake, or under an inactive object, only the flag changes and no hook runs from here.
    if (object_ == nullptr || !awoken_ || destroyed_ || !object_->active_in_hierarchy()) return;
    if (enabled) {
        world().wake_component(*this);
    } else if (enable_notified_) {
        // Cleared before the call, so whatever on_disable sets off already finds the flag down.
        enable_notified_ = false;
        on_disable();
    }
}

RoutineHandle Component::start_routine(Routine routine) {
    if (object_ == nullptr || destroyed_ || !object_->active_in_hierarchy()) {
        // A routine needs a live owner to end with; an inactive one would never resume.
        if (object_ != nullptr) {
            world().log().warning("routine not started: the object \"" + object_->name() + "\" is inactive");
        }
        // The caller gets a default handle and the routine is dropped without being started.
        return {};
    }
    return world().routines().start(*this, std::move(routine));
}

void Component::stop_all_routines() {
    if (object_ != nullptr) world().routines().stop_owned_by(*this);
}

}  // namespace engine

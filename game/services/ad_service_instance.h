#pragma once

#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/world/world.h"

namespace Quillon {

// The Instance rule of the services: the remembered object when it is alive
// in this world; else the first active one in the scene; else `object_name`'s
// object given the component (when `adopt_named_object`); else a new object
// of that name with the component, kept across scene loads. The result is
// remembered in `remembered`.
template <class T>
T& service_instance(engine::World& world, engine::Ref<T>& remembered, std::string_view object_name,
                    bool adopt_named_object = false) {
    if (T* alive = remembered.get(); alive != nullptr && &alive->world() == &world) return *alive;
    T* found = world.find_component<T>();
    if (found == nullptr && adopt_named_object) {
        if (engine::SceneObject* named = world.find(object_name)) found = &named->add_component<T>();
    }
    if (found == nullptr) {
        engine::SceneObject& made = world.create_object(std::string(object_name));
        found = &made.add_component<T>();
        world.keep_across_scene_loads(made);
    }
    remembered = found;
    return *found;
}

// Called from awake: a service placed in a scene is published unless another
// one already is, and survives scene loads like one made on first use.
template <class T>
void publish_service_instance(engine::Ref<T>& remembered, T& self) {
    if (!remembered) remembered = &self;
    self.world().keep_across_scene_loads(self.object());
}

// Called from on_destroy: forget `self` if it is the one remembered, so the
// accessor never hands out a dead object.
template <class T>
void forget_service_instance(engine::Ref<T>& remembered, const T* self) {
    if (remembered.get() == self || !remembered) remembered = nullptr;
}

}  // namespace Quillon

#include "engine/core/scene_object.h"

#include "engine/core/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

const HandleRegistry* SceneObject::registry() const {
    return &world_->handles();
}

bool SceneObject::active_in_hierarchy() const {
    for (const SceneObject* o = this; o != nullptr; o = o->transform_.parent()) {
        if (!o->active_self_) return false;
    }
    return true;
}

void SceneObject::set_active(bool active) {
    if (active_self_ == active) return;
    const SceneObject* parent = transform_.parent();
    const bool parent_active = parent == nullptr || parent->active_in_hierarchy();
    active_self_ = active;
    if (parent_active) world_->on_activation_changed(*this, active);
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    c.id_ = world_->handles_.components.insert(&c);
    components_.push_back(std::move(component));
    world_->on_component_attached(c);
}

bool SceneObject::send_message(std::string_view name) {
    bool handled = false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : components_) targets.emplace_back(c.get());
    for (const Ref<Component>& target : targets) {
        Component* c = target.get();
        if (c != nullptr && c->is_active_and_enabled()) handled = c->on_message(name) || handled;
    }
    return handled;
}

}  // namespace engine

namespace engine {

ObjectRef::ObjectRef(const SceneObject* object)
    : registry_(object != nullptr ? object->registry() : nullptr),
      id_(object != nullptr ? object->id() : SlotId{}) {}

}  // namespace engine

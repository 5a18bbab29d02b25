/*
 * Ties an object's active state, components and messages to its World. Whether an object is active
 * depends on its own flag and on its ancestors, and the answer is cached against the world's
 * hierarchy epoch, so a change of flag has to move that epoch on. Messages go through handles, so
 * a handler may destroy components that are still waiting for their turn.
 */
#include "engine/core/scene_object.h"

#include "engine/world/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), hierarchy_epoch_(&world.hierarchy_epoch_), transform_(*this) {}

SceneObject::~SceneObject() = default;

const HandleRegistry* SceneObject::registry() const {
    return &world_->handles();
}

bool SceneObject::recompute_active_in_hierarchy() const {
    const SceneObject* parent = transform_.parent();
    // Asking the parent refreshes stale answers up the chain, so a sibling asked later in the same
    // epoch stops at the parent.
    active_in_hierarchy_ = active_self_ && (parent == nullptr || parent->active_in_hierarchy());
    activity_epoch_ = *hierarchy_epoch_;
    return active_in_hierarchy_;
}

void SceneObject::set_active_flag(bool active) {
    active_self_ = active;
    world_->hierarchy_changed();
}

void SceneObject::set_active(bool active) {
    if (active_self_ == active) return;
    const SceneObject* parent = transform_.parent();
    const bool parent_active = parent == nullptr || parent->active_in_hierarchy();
    set_active_flag(active);
    // Under an inactive parent only the flag changes; the object stays inactive either way, so the
    // world has no change to act on.
    if (parent_active) world_->on_activation_changed(*this, active);
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    c.id_ = world_->handles_.components.insert(&c);
    components_.push_back(std::move(component));
    // Comes last, so that the component already has its object, its id and its place in the list
    // when the world hears of it.
    world_->on_component_attached(c);
}

namespace {

// Calls `handler` on every component present when the call begins that is
// still there, enabled and active when its turn comes.
template <class Handler>
bool send_to_components(const std::vector<std::unique_ptr<Component>>& components, Handler handler) {
    bool handled = false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : components) targets.emplace_back(c.get());
    for (const Ref<Component>& target : targets) {
        Component* c = target.get();
        // The handler stands to the left of ||, so it still runs after another component has
        // answered.
        if (c != nullptr && c->is_active_and_enabled()) handled = handler(*c) || handled;
    }
    return handled;
}

}  // namespace

bool SceneObject::send_message(std::string_view name) {
    return send_to_components(components_, [name](Component& c) { return c.on_message(name); });
}

bool SceneObject::send_message(std::string_view name, std::string_view argument) {
    if (name == "SetActive" && (argument == "true" || argument == "false")) {
        set_active(argument == "true");
        return true;
    }
    return send_to_components(components_,
                              [name, argument](Component& c) { return c.on_message_with(name, argument); });
}

}  // namespace engine

namespace engine {

ObjectRef::ObjectRef(const SceneObject* object)
    : registry_(object != nullptr ? object->registry() : nullptr),
      id_(object != nullptr ? object->id() : SlotId{}) {}

}  // namespace engine

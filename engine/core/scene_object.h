#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

class World;

// A named object of a scene with its transform and its components. Scene
// objects are made and destroyed only through the World, which owns them;
// everything else keeps an ObjectRef.
class SceneObject {
  public:
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    World& world() const { return *world_; }
    SlotId id() const { return id_; }
    ObjectRef ref() const { return ObjectRef(this); }
    const HandleRegistry* registry() const;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const {
        return activity_epoch_ == *hierarchy_epoch_ ? active_in_hierarchy_ : recompute_active_in_hierarchy();
    }
    // Showing an object creates, enables and later starts its components that
    // waited; hiding it disables them, stops their routines and ends their contacts.
    void set_active(bool active);

    // True once destruction has been requested (it happens at the end of the frame).
    bool destroy_requested() const { return destroy_requested_; }
    bool survives_scene_loads() const { return survives_scene_loads_; }
    // Every hook that a component attached to this object has had of its own
    // (destroyed ones included), so that news nobody here has a handler for
    // can pass the object by.
    const OwnHooks& component_hooks() const { return component_hooks_; }

    template <class T, class... Args>
    T& add_component(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }

    template <class T>
    T* get_component() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) out.push_back(t);
        }
        return out;
    }
    // This object and its descendants in depth-first order.
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        visit_subtree([&](const SceneObject& o) {
            if (!include_inactive && !o.active_in_hierarchy()) return false;
            for (T* t : o.get_components<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        auto all = get_components_in_children<T>(include_inactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    T* get_component_in_parent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->transform_.parent()) {
            if (T* t = o->get_component<T>()) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named handler on every enabled component of this object;
    // returns whether any component had one.
    bool send_message(std::string_view name);
    // The same with an argument, through Component::on_message_with. The
    // object itself answers "SetActive" with "true" or "false" (so a hidden
    // panel can be shown); that one is taken even while the object is inactive.
    bool send_message(std::string_view name, std::string_view argument);

    // Visits this object and its descendants in depth-first order; the visitor
    // returns false to skip an object's children.
    template <class F>
    void visit_subtree(F&& visitor) const {
        if (!visitor(*this)) return;
        for (const ObjectRef& child : transform_.children()) {
            if (const SceneObject* c = child.get()) c->visit_subtree(visitor);
        }
    }

  private:
    friend class World;
    friend class Transform;
    void attach(std::unique_ptr<Component> component);
    void set_active_flag(bool active);
    bool recompute_active_in_hierarchy() const;

    World* world_;
    SlotId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool destroy_requested_ = false;
    bool survives_scene_loads_ = false;
    bool being_destroyed_ = false;
    OwnHooks component_hooks_ = OwnHooks::none();
    // Every hook and contact asks active_in_hierarchy() each frame, so the
    // answer is kept until the world's hierarchy epoch moves on, which every
    // activation and re-parenting does.
    const std::uint64_t* hierarchy_epoch_;
    mutable std::uint64_t activity_epoch_ = 0;
    mutable bool active_in_hierarchy_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides the object a handle names, if it still exists.
inline void set_active(const ObjectRef& object, bool active) {
    if (SceneObject* o = object.get()) o->set_active(active);
}

}  // namespace engine

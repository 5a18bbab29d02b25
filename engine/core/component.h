#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/clone_map.h"
#include "engine/core/contact.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;

// Which of the hooks that run over and over a component class has of its
// own: the world calls a frame hook, and reports a contact, only to
// components whose class has the hook.
struct OwnHooks {
    bool fixed_update = true;
    bool update = true;
    bool animate = true;
    bool trigger_enter = true;
    bool trigger_stay = true;
    bool trigger_exit = true;
    bool collision_enter = true;
    bool collision_stay = true;
    bool collision_exit = true;

    static constexpr OwnHooks none() {
        return {false, false, false, false, false, false, false, false, false};
    }
    void add(const OwnHooks& other) {
        fixed_update |= other.fixed_update;
        update |= other.update;
        animate |= other.animate;
        trigger_enter |= other.trigger_enter;
        trigger_stay |= other.trigger_stay;
        trigger_exit |= other.trigger_exit;
        collision_enter |= other.collision_enter;
        collision_stay |= other.collision_stay;
        collision_exit |= other.collision_exit;
    }
};

// A behaviour attached to a scene object, which owns it. The hooks run in the
// frame order described in docs/engine.md; every hook is optional.
class Component {
  public:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    SlotId id() const { return id_; }
    const HandleRegistry* registry() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool is_active_and_enabled() const;
    bool started() const { return started_; }

    // Delayed routines owned by this component: they end when it is destroyed
    // or its object is deactivated. The routine runs at once up to its first wait.
    RoutineHandle start_routine(Routine routine);
    void stop_all_routines();

    virtual std::unique_ptr<Component> clone() const = 0;

  protected:
    friend class World;
    friend class SceneObject;
    friend class PhysicsWorld;

    virtual void on_attached() {}  // joined an object (added or cloned); before awake
    virtual void awake() {}        // "when created": loaded, cloned or first activated
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void start() {}         // before the first frame or physics step it takes part in
    virtual void fixed_update() {}  // every physics step
    virtual void update() {}        // every frame
    virtual void animate() {}       // every frame, after routines and tweens: figures, animators
    virtual void on_destroy() {}

    virtual void on_trigger_enter(const Contact&) {}
    virtual void on_trigger_stay(const Contact&) {}
    virtual void on_trigger_exit(const Contact&) {}
    virtual void on_collision_enter(const Contact&) {}
    virtual void on_collision_stay(const Contact&) {}
    virtual void on_collision_exit(const Contact&) {}

    // A named call from an animation event or SceneObject::send_message.
    // Returns whether this component has a handler of that name.
    virtual bool on_message(std::string_view /*name*/) { return false; }
    // The same with an argument (a button wired in the scene with "argument").
    virtual bool on_message_with(std::string_view /*name*/, std::string_view /*argument*/) { return false; }

    // After cloning: re-point handles that led into the template.
    virtual void remap_references(const CloneMap&) {}

    // All of them unless the class says better (ComponentOf does).
    virtual OwnHooks own_hooks() const { return {}; }

  private:
    SceneObject* object_ = nullptr;
    SlotId id_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enable_notified_ = false;  // on_enable has run and on_disable has not
    bool destroyed_ = false;
    bool in_build_ = false;  // created inside a World::Build that has not ended
};

// Whether the hook Derived sees is not Component's (of type `inherited`).
// One that cannot be named from ComponentOf is private to a class in
// between, so not Component's either.
#define QUILLON_OWN_HOOK(hook, inherited)                                \
    [] {                                                                 \
        if constexpr (requires { &Derived::hook; })                      \
            return !std::is_same_v<decltype(&Derived::hook), inherited>; \
        else                                                             \
            return true;                                                 \
    }()

// Gives a component its clone() by copy construction, and tells the world
// which hooks the class has of its own.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

  protected:
    OwnHooks own_hooks() const override {
        // A class derived from Derived without a ComponentOf of its own may have any hook.
        if (typeid(*this) != typeid(Derived)) return {};
        using Frame = void (Component::*)();
        using Touch = void (Component::*)(const Contact&);
        return {
            QUILLON_OWN_HOOK(fixed_update, Frame),
            QUILLON_OWN_HOOK(update, Frame),
            QUILLON_OWN_HOOK(animate, Frame),
            QUILLON_OWN_HOOK(on_trigger_enter, Touch),
            QUILLON_OWN_HOOK(on_trigger_stay, Touch),
            QUILLON_OWN_HOOK(on_trigger_exit, Touch),
            QUILLON_OWN_HOOK(on_collision_enter, Touch),
            QUILLON_OWN_HOOK(on_collision_stay, Touch),
            QUILLON_OWN_HOOK(on_collision_exit, Touch),
        };
    }
};

#undef QUILLON_OWN_HOOK

template <class T>
Ref<T>::Ref(const T* component)
    : registry_(component != nullptr ? component->registry() : nullptr),
      id_(component != nullptr ? component->id() : SlotId{}) {}

template <class T>
void CloneMap::remap(Ref<T>& ref) const {
    if (auto it = components_.find(key(ref.id())); it != components_.end() && registry_ != nullptr) {
        Component* c = registry_->components.get(it->second);
        ref = Ref<T>(static_cast<T*>(c));
    }
}

}  // namespace engine

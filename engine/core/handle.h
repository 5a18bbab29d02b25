#pragma once

#include <type_traits>

#include "engine/core/slot_table.h"

namespace engine {

class SceneObject;
class Component;

// Every live scene object and component has a slot here. Handles resolve
// through it, so a handle to something destroyed reads as empty.
struct HandleRegistry {
    SlotTable<SceneObject> objects;
    SlotTable<Component> components;
};

// A weak handle to a scene object.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(const SceneObject* object);  // NOLINT: a null pointer gives a null handle
    ObjectRef(std::nullptr_t) {}           // NOLINT

    SceneObject* get() const { return registry_ != nullptr ? registry_->objects.get(id_) : nullptr; }
    SceneObject* operator->() const { return get(); }
    SceneObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    SlotId id() const { return id_; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }
    friend bool operator==(const ObjectRef& a, const SceneObject* b) { return a.get() == b; }

  private:
    const HandleRegistry* registry_ = nullptr;
    SlotId id_;
};

// A weak handle to a component of type T (or of a type derived from T).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}    // NOLINT
    Ref(const T* component);  // NOLINT: defined in component.h, where Component is complete
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : registry_(other.registry()), id_(other.id()) {}  // NOLINT

    T* get() const {
        if (registry_ == nullptr) return nullptr;
        Component* c = registry_->components.get(id_);
        return c != nullptr ? static_cast<T*>(c) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    SlotId id() const { return id_; }
    const HandleRegistry* registry() const { return registry_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    const HandleRegistry* registry_ = nullptr;
    SlotId id_;
};

}  // namespace engine

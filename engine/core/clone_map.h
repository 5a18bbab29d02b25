#pragma once

#include <unordered_map>

#include "engine/core/handle.h"

namespace engine {

// Filled while a template is cloned: for every object and component of the
// template, its counterpart in the clone. Components re-point their handles
// through it, so that references inside the template lead into the clone and
// references to anything outside it are kept.
class CloneMap {
  public:
    void add_object(SlotId original, ObjectRef copy) { objects_[key(original)] = copy; }
    void add_component(SlotId original, SlotId copy) { components_[key(original)] = copy; }

    void remap(ObjectRef& ref) const {
        if (auto it = objects_.find(key(ref.id())); it != objects_.end()) ref = it->second;
    }
    template <class T>
    void remap(Ref<T>& ref) const;

    template <class Container>
    void remap_all(Container& refs) const {
        for (auto& r : refs) remap(r);
    }

  private:
    static std::uint64_t key(SlotId id) { return (std::uint64_t{id.generation} << 32) | id.index; }
    std::unordered_map<std::uint64_t, ObjectRef> objects_;
    std::unordered_map<std::uint64_t, SlotId> components_;

    friend class World;
    const HandleRegistry* registry_ = nullptr;
};

}  // namespace engine

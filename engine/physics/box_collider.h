#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/oriented_box.h"

namespace engine {

// A rectangle of `size` around `offset` in its object's local space, turned,
// scaled and sheared with the object and its parents. Enabled colliders on
// active objects that overlap are in contact; see PhysicsWorld.
class BoxCollider final : public ComponentOf<BoxCollider> {
  public:
    BoxCollider() = default;
    explicit BoxCollider(Vec2 size, Vec2 offset = {}, bool is_trigger = false)
        : size_(size), offset_(offset), is_trigger_(is_trigger) {}
    // A copy (a clone) gets its own place in the physics world.
    BoxCollider(const BoxCollider& other)
        : ComponentOf<BoxCollider>(other),
          size_(other.size_),
          offset_(other.offset_),
          is_trigger_(other.is_trigger_) {}

    Vec2 size() const { return size_; }
    void set_size(Vec2 size) { size_ = size; }
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset) { offset_ = offset; }
    bool is_trigger() const { return is_trigger_; }
    void set_is_trigger(bool is_trigger) { is_trigger_ = is_trigger; }

    // The box in world space as the transforms stand now.
    OrientedBox world_box() const;

  private:
    friend class PhysicsWorld;
    void on_attached() override;
    void on_destroy() override;

    Vec2 size_{1.0f, 1.0f};
    Vec2 offset_;
    bool is_trigger_ = false;
    static constexpr std::uint32_t kNoProxy = 0xffffffffu;
    std::uint32_t proxy_ = kNoProxy;  // the physics world's record of this collider
};

}  // namespace engine

#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Moves its object by velocity x the fixed step at every physics step, before
// contacts are found. There is no collision response: what it touches is
// only reported.
class RigidBody final : public ComponentOf<RigidBody> {
  public:
    RigidBody() = default;
    explicit RigidBody(Vec2 velocity) : velocity_(velocity) {}

    Vec2 velocity() const { return velocity_; }
    void set_velocity(Vec2 velocity) { velocity_ = velocity; }

  private:
    void on_attached() override;

    Vec2 velocity_;
};

}  // namespace engine

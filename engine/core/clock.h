#pragma once

#include <cstdint>

namespace engine {

// The game's clocks. Scaled time follows the time scale; real time does not.
// Inside a physics step, delta() is the fixed step.
class Clock {
  public:
    static constexpr float kFixedStep = 0.02f;
    // A long stall (a breakpoint, a backgrounded tab) must not unleash a burst
    // of physics steps; scaled time advances by at most this much per frame.
    static constexpr float kMaximumDelta = 1.0f / 3.0f;

    double time() const { return in_physics_step_ ? fixed_time_ : time_; }
    float delta() const { return in_physics_step_ ? kFixedStep * (time_scale_ > 0 ? 1.0f : 0.0f) : delta_; }
    double real_time() const { return real_time_; }
    float real_delta() const { return real_delta_; }
    float time_scale() const { return time_scale_; }
    void set_time_scale(float scale) { time_scale_ = scale < 0.0f ? 0.0f : scale; }
    std::uint64_t frame() const { return frame_; }
    std::uint64_t physics_steps() const { return physics_steps_; }
    bool in_physics_step() const { return in_physics_step_; }
    double fixed_time() const { return fixed_time_; }

  private:
    friend class World;
    double time_ = 0.0;
    float delta_ = 0.0f;
    double real_time_ = 0.0;
    float real_delta_ = 0.0f;
    float time_scale_ = 1.0f;
    double fixed_time_ = 0.0;
    double physics_accumulator_ = 0.0;
    std::uint64_t frame_ = 0;
    std::uint64_t physics_steps_ = 0;
    bool in_physics_step_ = false;
};

}  // namespace engine

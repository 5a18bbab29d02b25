#pragma once

#include <functional>

#include "engine/world/world.h"

namespace test_support {

inline constexpr float kFrame = 1.0f / 60.0f;

// Runs whole frames of `frame` seconds until `seconds` of real time have passed.
inline void run_for(engine::World& world, float seconds, float frame = kFrame) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += frame) world.run_frame(frame);
}

// Runs frames until `done` holds; false if it did not within `max_seconds`.
inline bool run_until(engine::World& world, const std::function<bool()>& done, float max_seconds = 30.0f,
                      float frame = kFrame) {
    for (float t = 0.0f; t < max_seconds; t += frame) {
        if (done()) return true;
        world.run_frame(frame);
    }
    return done();
}

}  // namespace test_support

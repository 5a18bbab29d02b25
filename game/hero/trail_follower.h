#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace Quillon {

// The speeds and thresholds of a trail follower (the soldiers, tempMove).
struct TrailRules {
    float stop_count = 2.0f;       // moves only while more points than this are pending
    float walk_speed = 2.0f;       // world units per second
    float run_speed = 4.0f;        // used while running
    float speed_lerp_rant = 0.1f;  // share of the way to the desired velocity per step
    float start_run_count = 5.0f;  // runs while more points than this are pending
};

// One physics step of following a target along a breadcrumb trail of its
// recent positions (oldest first).
//
// `position` is the follower's, `target` the followed object's, `recorded` the
// point that gets appended for the target (the target itself, or shifted so
// that followers do not walk one line), `gap` the distance at which a point
// counts as reached and a new one is recorded. With `record_only_if_far`, an
// empty trail gets a new point only when the target is farther than `gap`.
//
// Returns the new velocity, or nothing when the velocity is to be left as it
// was (the trail ran empty this step: the follower keeps its last velocity for
// one step, and the next steps ease it to rest).
std::optional<engine::Vec2> follow_trail(std::vector<engine::Vec2>& trail, engine::Vec2 position,
                                         engine::Vec2 target, engine::Vec2 recorded, float gap,
                                         bool record_only_if_far, engine::Vec2 velocity,
                                         const TrailRules& rules);

// Running: more than start_run_count points are pending.
inline bool trail_running(const std::vector<engine::Vec2>& trail, const TrailRules& rules) {
    return rules.start_run_count < static_cast<float>(trail.size());
}

}  // namespace Quillon

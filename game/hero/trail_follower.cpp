/*
 * Steers a follower by dropping reached points from the front of the caller's trail, appending new
 * ones at the back and easing the velocity towards the first one left.
 */
#include "game/hero/trail_follower.h"

#include <algorithm>

namespace Quillon {

using engine::Vec2;

std::optional<Vec2> follow_trail(std::vector<Vec2>& trail, Vec2 position, Vec2 target, Vec2 recorded,
                                 float gap, bool record_only_if_far, Vec2 velocity, const TrailRules& rules) {
    // Only points before the first one at least `gap` away are dropped; later ones stay even when
    // near.
    auto reached = std::find_if(trail.begin(), trail.end(),
                                [&](Vec2 point) { return (point - position).length() >= gap; });
    trail.erase(trail.begin(), reached);

    if (trail.empty()) {
        if (!record_only_if_far || (target - position).length() > gap) trail.push_back(recorded);
        return std::nullopt;
    }
    if ((target - trail.back()).length() > gap) trail.push_back(recorded);

    Vec2 desired;
    if (static_cast<float>(trail.size()) > rules.stop_count) {
        const Vec2 towards = trail.front() - position;
        const float length = towards.length();
        const float speed = trail_running(trail, rules) ? rules.run_speed : rules.walk_speed;
        if (length > 0.0f) desired = towards * (speed / length);
    }
    // With a share of 0.1 and a desired speed of 4, a resting follower gets 0.4, then 0.76.
    const float share = std::clamp(rules.speed_lerp_rant, 0.0f, 1.0f);
    return velocity + (desired - velocity) * share;
}

}  // namespace Quillon

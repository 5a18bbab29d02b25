/*
 * Moves an object along its own copy of a path's points. follow() stores them and chooses the
 * first one to head for, then each fixed_update() spends one step's distance on them and calls the
 * listeners on arrival.
 */
#include "engine/pathfinding/path_follower.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/world/world.h"

namespace engine {

namespace {

float planar_distance(Vec2 a, Vec2 b) {
    return (a - b).length();
}

}  // namespace

void PathFollower::follow(const Path& path) {
    points_.assign(path.points.begin(), path.points.end());
    next_ = 0;
    if (path.start_moved || points_.size() < 2) return;
    // Standing between the first centre and the second point: skip the first.
    const Vec2 here = transform().position().xy();
    const Vec2 first = points_[0].xy(), second = points_[1].xy();
    const float step = planar_distance(first, second);
    if (planar_distance(here, second) <= step && planar_distance(here, first) <= step) next_ = 1;
}

void PathFollower::stop() {
    points_.clear();
    next_ = 0;
}

void PathFollower::fixed_update() {
    if (next_ >= points_.size() || max_speed_ <= 0.0f) return;
    const Vec3 start = transform().position();
    Vec2 here = start.xy();
    float budget = max_speed_ * world().clock().delta();
    while (budget > 0.0f && next_ < points_.size()) {
        const Vec2 target = points_[next_].xy();
        const float d = planar_distance(here, target);
        // Leftover distance carries over to the next point: with a budget of 3 and legs of 2 and
        // 3, it finishes the first and covers a third of the second. A zero d lands here, never in
        // the division.
        if (d <= budget) {
            here = target;
            budget -= d;
            ++next_;
        } else {
            here = here + (target - here) * (budget / d);
            budget = 0.0f;
        }
    }
    transform().set_position({here.x, here.y, start.z});
    if (next_ < points_.size()) return;
    // A listener may destroy this component, so the callback asks a Ref instead of touching
    // members.
    const Ref<PathFollower> self(this);
    end_reached_.invoke([&] { return static_cast<bool>(self); });
}

}  // namespace engine

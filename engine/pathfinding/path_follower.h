#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/pathfinding/path.h"
#include "engine/ui/listener_list.h"

namespace engine {

// Moves its object along the last path given to it, in the x-y plane (the
// object keeps its depth), at up to max_speed world units per second.
//
// It moves in fixed_update, by the fixed physics step: the distance covered
// does not depend on the frame rate, a paused game (time scale 0) stands
// still, and contacts found in the same physics step see the new place.
// Objects that ask for a new path every physics step (a chase) get one
// before or after the move of that step, never a path half a frame old.
//
// A new path replaces the old one at once. When the object already stands in
// the path's first node, between its centre and the next point, it heads
// straight for the next point instead of stepping back to the centre, so an
// object that asks for a new path every step keeps moving forward.
class PathFollower : public ComponentOf<PathFollower> {
  public:
    PathFollower() = default;
    explicit PathFollower(float max_speed) { set_max_speed(max_speed); }
    // A copy (a clone) has the speed but no path and no listeners.
    PathFollower(const PathFollower& other)
        : ComponentOf<PathFollower>(other), max_speed_(other.max_speed_) {}

    float max_speed() const { return max_speed_; }
    // 0 stops the object where it is and keeps the path; a negative speed or
    // NaN counts as 0.
    void set_max_speed(float speed) { max_speed_ = speed > 0.0f ? speed : 0.0f; }

    // An empty path leaves the follower without one.
    void follow(const Path& path);
    // Forgets the path.
    void stop();

    bool has_path() const { return !points_.empty(); }
    // Stands on the last point of its path.
    bool reached_end() const { return has_path() && next_ == points_.size(); }
    const std::vector<Vec3>& waypoints() const { return points_; }
    // The index in waypoints() of the point it is heading for.
    std::size_t next_waypoint() const { return next_; }

    // Called once per path, in the physics step in which the end is reached.
    // A listener may destroy the follower's object.
    ListenerList<>& end_reached_listeners() { return end_reached_; }

    template <class V>
    void visit_fields(V& v) {
        v("max_speed", max_speed_);
    }

  private:
    void fixed_update() override;

    float max_speed_ = 1.0f;
    std::vector<Vec3> points_;
    std::size_t next_ = 0;
    ListenerList<> end_reached_;
};

}  // namespace engine

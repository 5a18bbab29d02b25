#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

// The answer to a path request: the centres of the nodes to walk through,
// in order. The first is the start's node (or the walkable node nearest a
// start that stands on a blocked one); the last is the node of the target
// reached or, when no target can be reached, the reachable node nearest to
// the target that could be approached most closely.
struct Path {
    std::vector<Vec3> points;
    // The path ends on the node of target `target`.
    bool reached = false;
    // The target the path ends for (its index in the request's list; 0 for a
    // request to one point), reached or not; -1 for an empty path and when
    // no target was a finite point (the path is then the start alone).
    int target = -1;
    // The start did not stand on a walkable node, so the first point was
    // moved to the nearest one.
    bool start_moved = false;

    // Empty when there is no grid, no walkable node, or the start is not a finite point.
    bool empty() const { return points.empty(); }
    Vec3 end() const { return points.back(); }

    void clear() {
        points.clear();
        reached = false;
        target = -1;
        start_moved = false;
    }
};

}  // namespace engine

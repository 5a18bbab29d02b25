#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

// How a grid is laid out and what blocks it. The grid lies in the x-y plane:
// `width` nodes along x, `depth` nodes along y, centred on `center`.
struct GridSettings {
    Vec3 center;
    int width = 10;
    int depth = 10;
    float node_size = 1.0f;
    // Bit n set: colliders on layer n are obstacles. Nothing blocks by default,
    // so a grid blocks only what the scene asks it to.
    std::uint32_t obstacle_layers = 0;
    // The side of the square tested for obstacles around each node, as a
    // fraction of the node size: 1 tests the whole node, less lets walls
    // graze a node without closing it, more keeps a margin around walls.
    float obstacle_diameter = 1.0f;
    // Rows of nodes tested per advance_scan().
    int scan_rows_per_step = 8;

    template <class V>
    void visit_fields(V& v) {
        v("center", center);
        v("width", width);
        v("depth", depth);
        v("node_size", node_size);
        v("obstacle_layers", obstacle_layers);
        v("obstacle_diameter", obstacle_diameter);
        v("scan_rows_per_step", scan_rows_per_step);
    }
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/pathfinding/grid_settings.h"
#include "engine/physics/oriented_box.h"

namespace engine {

class PhysicsWorld;

// Marks the nodes of a grid that obstacle boxes cover, a band of rows at a
// time. The obstacles are copied out of the physics world when the scan
// begins (one box query over the grid's area, which is far cheaper than a
// query per node), so a scan that runs over several frames never holds a
// collider and sees one consistent scene.
class GridScan {
  public:
    // `settings` must already be in range (GridGraph sees to that).
    void begin(PhysicsWorld& physics, const GridSettings& settings);
    bool running() const { return running_; }
    // Tests the next band of rows; returns true when that was the last one.
    bool advance();
    int rows_done() const { return next_row_; }
    // Per node, 1 when walkable; complete once advance() has returned true.
    std::vector<std::uint8_t>& result() { return walkable_; }

  private:
    struct Obstacle {
        OrientedBox box;
        Bounds bounds;
        bool axis_aligned;
    };
    void mark_band(int first_row, int end_row);

    GridSettings settings_;
    Vec2 min_corner_;
    float test_half_ = 0.5f;  // half the side of a node's test square
    std::vector<Obstacle> obstacles_;
    std::vector<std::uint8_t> walkable_;
    int next_row_ = 0;
    bool running_ = false;
};

}  // namespace engine

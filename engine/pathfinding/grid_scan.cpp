#include "engine/pathfinding/grid_scan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Boxes that merely touch a node's square must not close it: a wall laid
// along grid lines would otherwise block the free nodes beside it too.
constexpr float kTouchMargin = 1e-3f;

bool on_obstacle_layer(const SceneObject& object, std::uint32_t layers) {
    const int layer = object.layer();
    return layer >= 0 && layer < 32 && ((layers >> layer) & 1u) != 0;
}

// A node coordinate as an int, safe for boxes far outside the grid.
int clamp_index(float value, int count) {
    return static_cast<int>(std::clamp(value, -1.0f, static_cast<float>(count)));
}

}  // namespace

void GridScan::begin(PhysicsWorld& physics, const GridSettings& settings) {
    settings_ = settings;
    const Vec2 size{settings.node_size * static_cast<float>(settings.width),
                    settings.node_size * static_cast<float>(settings.depth)};
    min_corner_ = settings.center.xy() - size * 0.5f;
    test_half_ = 0.5f * settings.obstacle_diameter * settings.node_size * (1.0f - kTouchMargin);

    // The query area reaches out by the test squares' overhang beyond the grid.
    const float overhang = std::max(0.0f, test_half_ - 0.5f * settings.node_size);
    obstacles_.clear();
    for (BoxCollider* collider :
         physics.overlap_box(settings.center.xy(), size + Vec2{overhang, overhang} * 2.0f)) {
        if (!on_obstacle_layer(collider->object(), settings.obstacle_layers)) continue;
        const OrientedBox box = collider->world_box();
        if (!box.is_finite()) continue;
        const bool aligned =
            (box.half_x.y == 0.0f && box.half_y.x == 0.0f) || (box.half_x.x == 0.0f && box.half_y.y == 0.0f);
        obstacles_.push_back({box, box.bounds(), aligned});
    }
    walkable_.assign(static_cast<std::size_t>(settings.width) * static_cast<std::size_t>(settings.depth), 1);
    next_row_ = 0;
    running_ = true;
}

bool GridScan::advance() {
    if (!running_) return true;
    const int end_row = std::min(settings_.depth, next_row_ + settings_.scan_rows_per_step);
    mark_band(next_row_, end_row);
    next_row_ = end_row;
    running_ = next_row_ < settings_.depth;
    return !running_;
}

void GridScan::mark_band(int first_row, int end_row) {
    const float size = settings_.node_size;
    const float band_low = min_corner_.y + (static_cast<float>(first_row) + 0.5f) * size - test_half_;
    const float band_high = min_corner_.y + (static_cast<float>(end_row) - 0.5f) * size + test_half_;
    // The nodes whose squares reach into [low, high] along one axis: node i's
    // square spans centre_i +- test_half_, with centre_i = corner + (i + 0.5) * size.
    const auto first = [&](float low, float corner, int count) {
        return std::max(0, clamp_index(std::ceil((low - test_half_ - corner) / size - 0.5f), count));
    };
    const auto last = [&](float high, float corner, int count) {
        return std::min(count - 1,
                        clamp_index(std::floor((high + test_half_ - corner) / size - 0.5f), count));
    };
    for (const Obstacle& o : obstacles_) {
        if (o.bounds.max.y < band_low || o.bounds.min.y > band_high) continue;
        const int x0 = first(o.bounds.min.x, min_corner_.x, settings_.width);
        const int x1 = last(o.bounds.max.x, min_corner_.x, settings_.width);
        const int y0 = std::max(first_row, first(o.bounds.min.y, min_corner_.y, settings_.depth));
        const int y1 = std::min(end_row - 1, last(o.bounds.max.y, min_corner_.y, settings_.depth));
        for (int y = y0; y <= y1; ++y) {
            std::uint8_t* row = walkable_.data() + static_cast<std::size_t>(y) * settings_.width;
            const float cy = min_corner_.y + (static_cast<float>(y) + 0.5f) * size;
            for (int x = x0; x <= x1; ++x) {
                if (row[x] == 0) continue;
                // An upright box overlaps every square its bounds reach; a turned one needs the full test.
                if (!o.axis_aligned) {
                    const OrientedBox square{{min_corner_.x + (static_cast<float>(x) + 0.5f) * size, cy},
                                             {test_half_, 0.0f},
                                             {0.0f, test_half_}};
                    if (!overlap(square, o.box)) continue;
                }
                row[x] = 0;
            }
        }
    }
}

}  // namespace engine

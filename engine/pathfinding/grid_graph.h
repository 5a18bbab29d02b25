#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/pathfinding/grid_scan.h"
#include "engine/pathfinding/grid_settings.h"

namespace engine {

class PhysicsWorld;

// A node's place in the grid: column x, row y.
struct GridPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(GridPoint, GridPoint) = default;
};

// A rectangle of square nodes, each walkable or not. Moves go to the eight
// neighbours; a diagonal move needs both nodes it passes between to be
// walkable, so a path never cuts the corner of a blocked node (an object
// following it would scrape through the obstacle there). Because of that
// rule, two nodes are connected exactly when a chain of side-by-side walkable
// nodes joins them, which is what the region labels record.
//
// Nodes are numbered row by row: node = y * width + x.
class GridGraph {
  public:
    // Keeps every path cost within 32 bits (see PathSearch).
    static constexpr int kMaxSide = 1024;
    static constexpr int kNoNode = -1;
    static constexpr int kNoRegion = -1;

    // Out-of-range settings are brought into range: sides to [1, kMaxSide],
    // a node size that is not a positive number to 1, the obstacle diameter
    // to [0.01, 16], the rows per step to at least 1. Every node starts walkable.
    explicit GridGraph(const GridSettings& settings);

    const GridSettings& settings() const { return settings_; }
    int width() const { return settings_.width; }
    int depth() const { return settings_.depth; }
    int node_count() const { return settings_.width * settings_.depth; }
    float node_size() const { return settings_.node_size; }

    int node(GridPoint p) const { return p.y * width() + p.x; }
    GridPoint point_of(int node) const { return {node % width(), node / width()}; }
    bool in_grid(GridPoint p) const { return p.x >= 0 && p.y >= 0 && p.x < width() && p.y < depth(); }
    // The centre of a node in world space (z is the grid's).
    Vec3 node_position(int node) const { return point_position(point_of(node)); }
    Vec3 point_position(GridPoint p) const {
        return {corner_.x + (static_cast<float>(p.x) + 0.5f) * settings_.node_size,
                corner_.y + (static_cast<float>(p.y) + 0.5f) * settings_.node_size, settings_.center.z};
    }
    // The node whose square holds the point; kNoNode outside the grid or for
    // a point that is not finite.
    int node_at(Vec2 world) const;
    // The node nearest the point: node_at inside, the nearest edge node
    // outside; kNoNode for a point that is not finite.
    int nearest_node(Vec2 world) const;
    // Whether the point lies on the grid's rectangle (edges included).
    bool contains(Vec2 world) const;

    bool walkable(int node) const { return walkable_[node] != 0; }
    // Changes one node now (a scan under way replaces it when it finishes).
    void set_walkable(int node, bool walkable);
    void set_all_walkable(bool walkable);
    // The moves out of a node: bit k for direction k of kDirections.
    std::uint8_t links(int node) const { return links_[node]; }
    // Nodes with the same region are joined by a path; kNoRegion when blocked.
    int region(int node) const;

    // The walkable node whose centre is nearest `world` (ties: the lowest
    // number); with `region` not kNoRegion, only nodes of that region.
    // kNoNode when there is none or the point is not finite.
    int nearest_walkable(Vec2 world, int region = kNoRegion) const;

    // ---- Scanning for obstacles -------------------------------------------
    // A node is blocked when its test square (obstacle_diameter) overlaps the
    // box of an enabled collider on an active object on one of the obstacle
    // layers, triggers included; boxes that only touch the square do not
    // block it. The colliders are taken as they stand at begin_scan(); later
    // changes wait for the next scan. Until the scan has finished, the
    // graph keeps the walkability of the last one, so that paths asked for
    // meanwhile never see a half-scanned grid.
    void begin_scan(PhysicsWorld& physics);
    // One band of rows; returns the progress in [0, 1] (1 once finished).
    float advance_scan();
    // True when no scan is under way.
    bool scan_finished() const { return !scan_.running(); }
    float scan_progress() const;
    // The whole scan at once.
    void scan(PhysicsWorld& physics);
    // Finished scans, for callers that cache what they derived from the grid.
    std::uint64_t scan_count() const { return scan_count_; }
    // Counts every change of the links, which are all a search reads of the
    // grid: two searches between the same nodes with no change in between
    // find the same path.
    std::uint64_t link_changes() const { return link_changes_; }

    struct Direction {
        int dx;
        int dy;
        bool diagonal;
    };
    // East, north, west, south, then north-east, north-west, south-west, south-east.
    static constexpr Direction kDirections[8] = {{1, 0, false}, {0, 1, false}, {-1, 0, false}, {0, -1, false},
                                                 {1, 1, true},  {-1, 1, true}, {-1, -1, true}, {1, -1, true}};

  private:
    void update_links(GridPoint p);
    void update_all_links();
    void label_regions() const;
    // The point in node units from the grid's lower left corner.
    Vec2 units_of(Vec2 world) const { return (world - corner_) * inverse_size_; }

    GridSettings settings_;
    // Derived once from the settings: every request turns points into nodes.
    Vec2 corner_;
    float inverse_size_ = 1.0f;
    std::vector<std::uint8_t> walkable_;
    std::vector<std::uint8_t> links_;
    std::vector<std::uint8_t> blank_row_;  // beyond the top and bottom edges
    GridScan scan_;
    std::uint64_t scan_count_ = 0;
    std::uint64_t link_changes_ = 0;
    // Regions are labelled when first asked for after a change.
    mutable std::vector<int> regions_;
    mutable std::vector<int> flood_;
    mutable bool regions_stale_ = true;
};

}  // namespace engine

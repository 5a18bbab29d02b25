#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/pathfinding/grid_graph.h"
#include "engine/pathfinding/path.h"

namespace engine {

// A* over a grid graph to the nearest of one or more goal nodes.
//
// Costs are in thousandths of a node: 1000 a side step, 1414 a diagonal. The
// heuristic is the octile distance to the nearest goal, which never
// overestimates and is consistent, so the first goal taken off the open list
// is the nearest one along the grid, and one search serves any number of
// goals (Dijkstra would give the same answer after visiting more nodes).
//
// Everything per node is kept between searches and told apart by a
// generation stamp instead of being cleared, and the open list is a binary
// heap that knows where each node sits in it, so a search allocates nothing
// once the arrays have grown to the graph's size.
class PathSearch {
  public:
    static constexpr std::uint32_t kSideCost = 1000;
    static constexpr std::uint32_t kDiagonalCost = 1414;

    // Every goal must be a walkable node in the start's region. Writes the
    // node centres from `start` to the goal reached into `out.points` and
    // returns that goal's index in `goals` (the first, when several goals
    // share the node).
    int search(const GridGraph& graph, int start, std::span<const int> goals, Path& out);

  private:
    static constexpr std::int32_t kClosed = -1;
    struct NodeState {
        std::uint32_t stamp = 0;
        std::uint32_t cost = 0;  // from the start
        std::int32_t parent = -1;
        std::int32_t slot = kClosed;  // place in the heap
    };
    struct OpenEntry {
        // Estimated total cost above, heuristic below: equal totals go to the
        // node nearer a goal, which keeps straight runs from fanning out.
        std::uint64_t key;
        std::int32_t node;
    };

    void prepare(const GridGraph& graph);
    std::uint32_t heuristic(const GridGraph& graph, int node) const;
    void open(int node, std::uint32_t cost, std::uint32_t estimate, int parent);
    void lower(int node, std::uint32_t cost, int parent);
    int pop();
    void sift_up(std::size_t slot);
    void sift_down(std::size_t slot);
    void place(std::size_t slot, const OpenEntry& entry);
    void write_path(const GridGraph& graph, int end, Path& out) const;

    std::vector<NodeState> nodes_;
    std::vector<std::uint32_t> goal_stamp_;
    std::vector<std::int32_t> goal_index_;
    std::vector<GridPoint> goal_points_;
    std::vector<OpenEntry> heap_;
    std::uint32_t stamp_ = 0;
};

}  // namespace engine

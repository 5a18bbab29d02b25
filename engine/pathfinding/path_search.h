#pragma once

#include <array>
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
// Many requests meet no wall (a chaser that has come round it): before
// searching, the route A* would take in the open (the diagonal steps first,
// then the side steps) is walked on the links, and when every step of it is
// a move the grid allows, that is the answer. Its cost is the octile distance, which no
// route can beat, and it is the very route the search would have found (see
// the search below), so a follower walks it as before.
//
// The open list is a bucket queue: one bucket per estimated total, kept in a
// ring. A consistent heuristic never lets a step lower the estimate and a
// step raises it by at most two diagonal costs, so every open node lies less
// than the ring's length above the lowest, and taking the best node is a
// search for the next set bit rather than a walk down a heap. Within a bucket
// the node opened last comes first: of equally good nodes that is the one
// furthest along, which keeps straight runs from fanning out. A shorter route
// to an open node files it again under its new total; the stale entry is
// dropped when it comes up, the node being closed by then.
//
// Everything per node is kept between searches and told apart by a
// generation stamp instead of being cleared, so a search allocates nothing
// once the arrays have grown to the graph's size.
class PathSearch {
  public:
    static constexpr std::uint32_t kSideCost = 1000;
    static constexpr std::uint32_t kDiagonalCost = 1414;

    PathSearch() { bucket_top_.fill(kNone); }

    // Every goal must be a walkable node in the start's region. Writes the
    // node centres from `start` to the goal reached into `out.points` and
    // returns that goal's index in `goals` (the first, when several goals
    // share the node).
    int search(const GridGraph& graph, int start, std::span<const int> goals, Path& out);

    // Nodes taken off the open list and expanded, over every search so far:
    // the work a search does, which benchmarks divide its time by.
    std::uint64_t expanded_nodes() const { return expanded_; }
    // Requests answered by the straight route, without a search.
    std::uint64_t straight_answers() const { return straight_; }
    // On by default; off, every request is searched (the benchmark and the
    // tests set the two side by side).
    void set_straight_routes(bool on) { straight_routes_ = on; }

  private:
    // More than the widest spread of open totals, 2 * kDiagonalCost.
    static constexpr std::uint32_t kRing = 4096;
    static_assert(kRing > 2 * kDiagonalCost && kRing == 64 * 64, "one summary bit per word of buckets");
    static_assert(GridGraph::kMaxSide <= 0xffff, "an entry keeps a column and a row in 16 bits");
    static constexpr std::int32_t kNone = -1;

    // A node's record, 8 bytes so that the neighbours a step reads share
    // cache lines. The stamp holds the search's generation above five flag
    // bits: the direction of the step into the node (3 bits), closed, and
    // goal. A record whose generation is not the search's is not seen yet.
    struct NodeState {
        std::uint32_t stamp = 0;
        std::uint32_t cost = 0;  // from the start
    };
    static constexpr std::uint32_t kParentBits = 7;
    static constexpr std::uint32_t kClosed = 8;
    static constexpr std::uint32_t kGoal = 16;
    static constexpr int kFlagBits = 5;
    static constexpr std::uint32_t kGenerations = std::uint32_t{1} << (32 - kFlagBits);

    // A node filed in a bucket, by its place (node = y * width + x).
    struct Entry {
        std::uint16_t x;
        std::uint16_t y;
        std::int32_t next;  // the entry below in the same bucket, or the next free one
    };

    // The goal answered by the straight route, or -1 when a search must decide.
    int straight_goal(const GridGraph& graph, int start, std::span<const int> goals) const;
    void prepare(const GridGraph& graph);
    std::uint32_t heuristic(int x, int y) const;
    std::uint32_t nearest_goal_estimate(int x, int y) const;
    void file(std::uint32_t total, int x, int y);
    // The bucket of the lowest total, which must exist; moves `lowest_` to it.
    std::uint32_t lowest_bucket();
    Entry take(std::uint32_t bucket);
    void empty_buckets();
    void write_path(const GridGraph& graph, int start, int end, Path& out) const;

    std::vector<NodeState> nodes_;
    std::vector<std::int32_t> goal_x_;
    std::vector<std::int32_t> goal_y_;

    std::vector<Entry> entries_;
    std::int32_t free_entry_ = kNone;
    std::array<std::int32_t, kRing> bucket_top_;
    std::array<std::uint64_t, kRing / 64> bucket_used_{};
    std::uint64_t words_used_ = 0;  // bit w: some bucket of bucket_used_[w] is in use
    std::uint32_t lowest_ = 0;      // a total, not reduced to the ring
    std::size_t filed_ = 0;

    std::int32_t step_offset_[8] = {};
    std::uint32_t generation_ = 0;
    std::uint64_t expanded_ = 0;
    std::uint64_t straight_ = 0;
    bool straight_routes_ = true;
};

}  // namespace engine

#include "engine/pathfinding/path_search.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace engine {

namespace {

struct StepTable {
    int dx[8];
    int dy[8];
    std::uint32_t cost[8];
};

constexpr StepTable make_steps() {
    StepTable t{};
    for (int k = 0; k < 8; ++k) {
        const GridGraph::Direction& d = GridGraph::kDirections[k];
        t.dx[k] = d.dx;
        t.dy[k] = d.dy;
        t.cost[k] = d.diagonal ? PathSearch::kDiagonalCost : PathSearch::kSideCost;
    }
    return t;
}

constexpr StepTable kSteps = make_steps();

// The octile distance, side * max + (diagonal - side) * min of |dx| and
// |dy|, in the equal form half a diagonal * (|dx| + |dy|) + (side - half a
// diagonal) * ||dx| - |dy||, which has no min or max and so vectorises
// better over several goals.
constexpr int kHalfDiagonal = static_cast<int>(PathSearch::kDiagonalCost / 2);
static_assert(PathSearch::kDiagonalCost % 2 == 0);

std::uint32_t octile(int dx, int dy) {
    const int ax = std::abs(dx), ay = std::abs(dy);
    return static_cast<std::uint32_t>(kHalfDiagonal * (ax + ay) +
                                      (static_cast<int>(PathSearch::kSideCost) - kHalfDiagonal) *
                                          std::abs(ax - ay));
}

// The moves of the route A* takes in the open from a start to a goal dx, dy
// away: the diagonal towards the goal min(|dx|, |dy|) times, then the side
// step along the longer axis for the rest.
struct StraightRoute {
    int diagonal;  // direction index of the diagonal step
    int side;      // and of the side step
    int diagonal_steps;
    int side_steps;
};

StraightRoute straight_route(int dx, int dy) {
    const int ax = std::abs(dx), ay = std::abs(dy);
    StraightRoute r{};
    // kDirections: E, N, W, S, then NE, NW, SW, SE.
    r.diagonal = dy >= 0 ? (dx >= 0 ? 4 : 5) : (dx >= 0 ? 7 : 6);
    r.side = ax >= ay ? (dx >= 0 ? 0 : 2) : (dy >= 0 ? 1 : 3);
    r.diagonal_steps = std::min(ax, ay);
    r.side_steps = std::max(ax, ay) - r.diagonal_steps;
    return r;
}

int step_offset(int direction, int width) {
    return kSteps.dy[direction] * width + kSteps.dx[direction];
}

}  // namespace

// Why the straight route is the one the search would find: with the
// octile heuristic, every step of that route keeps the estimated total at
// its lowest, the start's, and so do the side steps towards the goal that
// the search files beside the diagonal ones (no other step does). A node's
// moves are filed in the order of kDirections, side steps before
// diagonals, and the last filed of equal totals is taken first, so from
// every node of the route the search goes on along it, diagonally while it
// can and then straight, reaching each node first from the one before it.
// When the route crosses no closed link, nothing else is ever expanded and
// the search ends with exactly this route. With several goals the same
// holds for one whose octile distance is smaller than every other's: every
// node off its shortest routes then estimates above the lowest total. On
// a tie between goals the search's order decides, so it runs.
int PathSearch::straight_goal(const GridGraph& graph, int start, std::span<const int> goals) const {
    const int width = graph.width();
    const GridPoint s = graph.point_of(start);
    int best = -1;
    std::uint32_t best_cost = 0xffffffffu;
    bool tie = false;
    GridPoint to{};
    for (std::size_t i = 0; i < goals.size(); ++i) {
        const GridPoint g = graph.point_of(goals[i]);
        const std::uint32_t cost = octile(g.x - s.x, g.y - s.y);
        if (cost < best_cost) {
            best = static_cast<int>(i);
            best_cost = cost;
            tie = false;
            to = g;
        } else if (cost == best_cost && goals[i] != goals[static_cast<std::size_t>(best)]) {
            tie = true;
        }
    }
    if (best < 0 || tie) return -1;
    const StraightRoute r = straight_route(to.x - s.x, to.y - s.y);
    const unsigned diagonal_bit = 1u << r.diagonal, side_bit = 1u << r.side;
    const int diagonal_offset = step_offset(r.diagonal, width), side_offset = step_offset(r.side, width);
    int n = start;
    for (int i = 0; i < r.diagonal_steps; ++i, n += diagonal_offset) {
        if ((graph.links(n) & diagonal_bit) == 0) return -1;
    }
    for (int i = 0; i < r.side_steps; ++i, n += side_offset) {
        if ((graph.links(n) & side_bit) == 0) return -1;
    }
    return best;
}

void PathSearch::prepare(const GridGraph& graph) {
    const auto count = static_cast<std::size_t>(graph.node_count());
    if (nodes_.size() < count) {
        nodes_.resize(count);
        entries_.reserve(count);
    }
    if (++generation_ == kGenerations) {
        // A hundred million searches on: forget every stamp once rather than mistake an old one for new.
        for (NodeState& n : nodes_) n.stamp = 0;
        generation_ = 1;
    }
    empty_buckets();
    goal_x_.clear();
    goal_y_.clear();
    for (int k = 0; k < 8; ++k) step_offset_[k] = step_offset(k, graph.width());
}

void PathSearch::empty_buckets() {
    // A search stops at its goal with nodes still open; only the buckets in use need emptying.
    for (std::uint64_t words = words_used_; words != 0; words &= words - 1) {
        const auto w = static_cast<std::size_t>(std::countr_zero(words));
        for (std::uint64_t bits = bucket_used_[w]; bits != 0; bits &= bits - 1)
            bucket_top_[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))] = kNone;
        bucket_used_[w] = 0;
    }
    words_used_ = 0;
    entries_.clear();
    free_entry_ = kNone;
    filed_ = 0;
}

std::uint32_t PathSearch::heuristic(int x, int y) const {
    // Most requests have one goal; their estimate is inlined into the search loop.
    if (goal_x_.size() == 1) return octile(x - goal_x_[0], y - goal_y_[0]);
    return nearest_goal_estimate(x, y);
}

std::uint32_t PathSearch::nearest_goal_estimate(int x, int y) const {
    std::uint32_t best = 0xffffffffu;
    const std::size_t count = goal_x_.size();
    for (std::size_t i = 0; i < count; ++i) best = std::min(best, octile(x - goal_x_[i], y - goal_y_[i]));
    return best;
}

inline void PathSearch::file(std::uint32_t total, int x, int y) {
    const std::uint32_t bucket = total & (kRing - 1);
    const Entry entry{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), bucket_top_[bucket]};
    std::int32_t slot = free_entry_;
    if (slot != kNone) {
        free_entry_ = entries_[static_cast<std::size_t>(slot)].next;
        entries_[static_cast<std::size_t>(slot)] = entry;
    } else {
        slot = static_cast<std::int32_t>(entries_.size());
        entries_.push_back(entry);
    }
    bucket_top_[bucket] = slot;
    bucket_used_[bucket / 64] |= std::uint64_t{1} << (bucket % 64);
    words_used_ |= std::uint64_t{1} << (bucket / 64);
    ++filed_;
}

std::uint32_t PathSearch::lowest_bucket() {
    const std::uint32_t from = lowest_ & (kRing - 1);
    std::size_t word = from / 64;
    std::uint64_t bits = bucket_used_[word] & (~std::uint64_t{0} << (from % 64));
    if (bits == 0) {
        // The next word in use, round the ring: every open total lies less
        // than the ring's length above the lowest, so none waits in the
        // lower part of this word.
        const std::uint64_t later = word + 1 < 64 ? words_used_ & (~std::uint64_t{0} << (word + 1)) : 0;
        word = static_cast<std::size_t>(std::countr_zero(later != 0 ? later : words_used_));
        bits = bucket_used_[word];
    }
    const auto bucket =
        static_cast<std::uint32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    lowest_ += (bucket - from) & (kRing - 1);
    return bucket;
}

PathSearch::Entry PathSearch::take(std::uint32_t bucket) {
    const std::int32_t slot = bucket_top_[bucket];
    Entry& top = entries_[static_cast<std::size_t>(slot)];
    const Entry entry = top;
    bucket_top_[bucket] = entry.next;
    if (entry.next == kNone) {
        std::uint64_t& word = bucket_used_[bucket / 64];
        word &= ~(std::uint64_t{1} << (bucket % 64));
        if (word == 0) words_used_ &= ~(std::uint64_t{1} << (bucket / 64));
    }
    top.next = free_entry_;
    free_entry_ = slot;
    --filed_;
    return entry;
}

int PathSearch::search(const GridGraph& graph, int start, std::span<const int> goals, Path& out) {
    if (goals.empty()) {
        out.points.assign(1, graph.node_position(start));
        return -1;
    }
    if (const int goal = straight_routes_ ? straight_goal(graph, start, goals) : -1; goal >= 0) {
        ++straight_;
        const GridPoint s = graph.point_of(start), g = graph.point_of(goals[static_cast<std::size_t>(goal)]);
        const StraightRoute r = straight_route(g.x - s.x, g.y - s.y);
        out.points.resize(static_cast<std::size_t>(r.diagonal_steps + r.side_steps + 1));
        GridPoint p = s;
        std::size_t i = 0;
        out.points[i++] = graph.point_position(p);
        for (int k = 0; k < r.diagonal_steps; ++k) {
            p = {p.x + kSteps.dx[r.diagonal], p.y + kSteps.dy[r.diagonal]};
            out.points[i++] = graph.point_position(p);
        }
        for (int k = 0; k < r.side_steps; ++k) {
            p = {p.x + kSteps.dx[r.side], p.y + kSteps.dy[r.side]};
            out.points[i++] = graph.point_position(p);
        }
        return goal;
    }

    prepare(graph);
    const std::uint32_t seen = generation_ << kFlagBits;
    for (const int g : goals) {
        NodeState& node = nodes_[static_cast<std::size_t>(g)];
        if (node.stamp == (seen | kGoal)) continue;  // a goal named twice
        // Seen, with no route yet: any route found is shorter.
        node = {seen | kGoal, 0xffffffffu};
        const GridPoint p = graph.point_of(g);
        goal_x_.push_back(p.x);
        goal_y_.push_back(p.y);
    }

    const int width = graph.width();
    const GridPoint s = graph.point_of(start);
    NodeState& first = nodes_[static_cast<std::size_t>(start)];
    first = {first.stamp == (seen | kGoal) ? seen | kGoal : seen, 0};
    lowest_ = heuristic(s.x, s.y);
    file(lowest_, s.x, s.y);

    int end = start;
    std::uint32_t end_estimate = 0xffffffffu;
    while (filed_ != 0) {
        const Entry e = take(lowest_bucket());
        const int x = e.x, y = e.y;
        const int n = y * width + x;
        NodeState& node = nodes_[static_cast<std::size_t>(n)];
        // Whatever is filed was seen in this search; closed means it was
        // filed again under a lower total since.
        if ((node.stamp & kClosed) != 0) continue;
        node.stamp |= kClosed;
        if ((node.stamp & kGoal) != 0) {
            end = n;
            break;
        }
        // Only reached when a goal lies outside the start's region, which the
        // caller rules out; then the path still ends as near a goal as it got.
        const std::uint32_t estimate = lowest_ - node.cost;
        if (estimate < end_estimate) {
            end = n;
            end_estimate = estimate;
        }
        ++expanded_;
        const std::uint32_t cost = node.cost;
        for (unsigned links = graph.links(n); links != 0; links &= links - 1) {
            const int k = std::countr_zero(links);
            const int m = n + step_offset_[k];
            const std::uint32_t next = cost + kSteps.cost[k];
            NodeState& neighbour = nodes_[static_cast<std::size_t>(m)];
            const std::uint32_t stamp = neighbour.stamp;
            const bool known = (stamp >> kFlagBits) == generation_;
            if (known && ((stamp & kClosed) != 0 || next >= neighbour.cost)) continue;
            neighbour = {seen | (known ? stamp & kGoal : 0u) | static_cast<std::uint32_t>(k), next};
            const int mx = x + kSteps.dx[k], my = y + kSteps.dy[k];
            file(next + heuristic(mx, my), mx, my);
        }
    }
    write_path(graph, start, end, out);
    // The first goal named on the node reached; the first goal when none was.
    const auto named = std::find(goals.begin(), goals.end(), end);
    return named != goals.end() ? static_cast<int>(named - goals.begin()) : 0;
}

void PathSearch::write_path(const GridGraph& graph, int start, int end, Path& out) const {
    std::size_t length = 1;
    for (int n = end; n != start; n -= step_offset_[nodes_[static_cast<std::size_t>(n)].stamp & kParentBits])
        ++length;
    out.points.resize(length);
    GridPoint p = graph.point_of(end);
    for (std::size_t i = length; i-- > 0;) {
        out.points[i] = graph.point_position(p);
        if (i == 0) break;
        const auto k = nodes_[static_cast<std::size_t>(graph.node(p))].stamp & kParentBits;
        p = {p.x - kSteps.dx[k], p.y - kSteps.dy[k]};
    }
}

}  // namespace engine

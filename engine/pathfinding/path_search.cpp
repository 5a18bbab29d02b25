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

}  // namespace

void PathSearch::prepare(const GridGraph& graph) {
    const auto count = static_cast<std::size_t>(graph.node_count());
    if (nodes_.size() < count) {
        nodes_.resize(count);
        parent_step_.resize(count);
        goal_mark_.resize(count, 0);
        goal_index_.resize(count, 0);
        entries_.reserve(count);
    }
    generation_ += 2;
    if (generation_ == 0) {
        // Two billion searches on: forget every mark once rather than mistake an old one for new.
        for (NodeState& n : nodes_) n.mark = 0;
        std::fill(goal_mark_.begin(), goal_mark_.end(), 0u);
        generation_ = 2;
    }
    empty_buckets();
    goal_x_.clear();
    goal_y_.clear();
    for (int k = 0; k < 8; ++k) step_offset_[k] = kSteps.dy[k] * graph.width() + kSteps.dx[k];
}

void PathSearch::empty_buckets() {
    // A search stops at its goal with nodes still open; only the buckets in use need emptying.
    for (std::size_t w = 0; w < bucket_used_.size(); ++w) {
        for (std::uint64_t bits = bucket_used_[w]; bits != 0; bits &= bits - 1)
            bucket_top_[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))] = kNone;
        bucket_used_[w] = 0;
    }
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
    ++filed_;
}

std::uint32_t PathSearch::lowest_bucket() {
    const std::uint32_t from = lowest_ & (kRing - 1);
    std::size_t word = from / 64;
    std::uint64_t bits = bucket_used_[word] & (~std::uint64_t{0} << (from % 64));
    while (bits == 0) {
        word = (word + 1) % bucket_used_.size();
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
    if (entry.next == kNone) bucket_used_[bucket / 64] &= ~(std::uint64_t{1} << (bucket % 64));
    top.next = free_entry_;
    free_entry_ = slot;
    --filed_;
    return entry;
}

int PathSearch::search(const GridGraph& graph, int start, std::span<const int> goals, Path& out) {
    prepare(graph);
    if (goals.empty()) {
        out.points.assign(1, graph.node_position(start));
        return -1;
    }
    for (std::size_t i = 0; i < goals.size(); ++i) {
        const int g = goals[i];
        if (goal_mark_[g] == generation_) continue;
        goal_mark_[g] = generation_;
        goal_index_[g] = static_cast<std::int32_t>(i);
        const GridPoint p = graph.point_of(g);
        goal_x_.push_back(p.x);
        goal_y_.push_back(p.y);
    }

    const int width = graph.width();
    const std::uint32_t open = generation_, closed = generation_ + 1;
    const GridPoint s = graph.point_of(start);
    nodes_[start] = {open, 0};
    parent_step_[start] = kNoParent;
    lowest_ = heuristic(s.x, s.y);
    file(lowest_, s.x, s.y);

    int end = start;
    std::uint32_t end_estimate = 0xffffffffu;
    bool found = false;
    while (filed_ != 0) {
        const Entry e = take(lowest_bucket());
        const int x = e.x, y = e.y;
        const int n = y * width + x;
        NodeState& node = nodes_[n];
        if (node.mark == closed) continue;  // filed again under a lower total since
        node.mark = closed;
        if (goal_mark_[n] == open) {
            end = n;
            found = true;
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
            NodeState& neighbour = nodes_[m];
            const std::uint32_t state = neighbour.mark - open;  // 0 open, 1 closed, more: not seen
            if (state == 1 || (state == 0 && next >= neighbour.cost)) continue;
            neighbour = {open, next};
            parent_step_[m] = static_cast<std::uint8_t>(k);
            const int mx = x + kSteps.dx[k], my = y + kSteps.dy[k];
            file(next + heuristic(mx, my), mx, my);
        }
    }
    write_path(graph, end, out);
    return found ? goal_index_[end] : goal_index_[goals.front()];
}

void PathSearch::write_path(const GridGraph& graph, int end, Path& out) const {
    std::size_t length = 1;
    for (int n = end; parent_step_[n] != kNoParent; n -= step_offset_[parent_step_[n]]) ++length;
    out.points.resize(length);
    int n = end;
    for (std::size_t i = length; i-- > 0;) {
        out.points[i] = graph.node_position(n);
        if (i > 0) n -= step_offset_[parent_step_[n]];
    }
}

}  // namespace engine

#include "engine/pathfinding/path_search.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

std::uint64_t key_of(std::uint32_t total, std::uint32_t estimate) {
    return (std::uint64_t{total} << 32) | estimate;
}

}  // namespace

void PathSearch::prepare(const GridGraph& graph) {
    const auto count = static_cast<std::size_t>(graph.node_count());
    if (nodes_.size() < count) {
        nodes_.resize(count);
        goal_stamp_.resize(count, 0);
        goal_index_.resize(count, 0);
        heap_.reserve(count);
    }
    if (++stamp_ == 0) {
        // Four billion searches on: forget every stamp once rather than mistake an old one for new.
        for (NodeState& n : nodes_) n.stamp = 0;
        std::fill(goal_stamp_.begin(), goal_stamp_.end(), 0u);
        stamp_ = 1;
    }
    heap_.clear();
    goal_points_.clear();
}

std::uint32_t PathSearch::heuristic(const GridGraph& graph, int node) const {
    const GridPoint p = graph.point_of(node);
    std::uint32_t best = 0xffffffffu;
    for (const GridPoint& g : goal_points_) {
        const auto dx = static_cast<std::uint32_t>(std::abs(p.x - g.x));
        const auto dy = static_cast<std::uint32_t>(std::abs(p.y - g.y));
        const std::uint32_t h = kSideCost * std::max(dx, dy) + (kDiagonalCost - kSideCost) * std::min(dx, dy);
        best = std::min(best, h);
    }
    return best;
}

int PathSearch::search(const GridGraph& graph, int start, std::span<const int> goals, Path& out) {
    prepare(graph);
    if (goals.empty()) {
        out.points.assign(1, graph.node_position(start));
        return -1;
    }
    for (std::size_t i = 0; i < goals.size(); ++i) {
        const int g = goals[i];
        if (goal_stamp_[g] == stamp_) continue;
        goal_stamp_[g] = stamp_;
        goal_index_[g] = static_cast<std::int32_t>(i);
        goal_points_.push_back(graph.point_of(g));
    }
    int offsets[8];
    std::uint32_t step_costs[8];
    for (int k = 0; k < 8; ++k) {
        const GridGraph::Direction& d = GridGraph::kDirections[k];
        offsets[k] = d.dy * graph.width() + d.dx;
        step_costs[k] = d.diagonal ? kDiagonalCost : kSideCost;
    }

    open(start, 0, heuristic(graph, start), -1);
    int end = start;
    std::uint32_t end_estimate = 0xffffffffu;
    bool found = false;
    while (!heap_.empty()) {
        const std::uint32_t estimate = static_cast<std::uint32_t>(heap_.front().key);
        const int n = pop();
        if (goal_stamp_[n] == stamp_) {
            end = n;
            found = true;
            break;
        }
        // Only reached when a goal lies outside the start's region, which the
        // caller rules out; then the path still ends as near a goal as it got.
        if (estimate < end_estimate) {
            end = n;
            end_estimate = estimate;
        }
        const std::uint32_t cost = nodes_[n].cost;
        const std::uint8_t links = graph.links(n);
        for (int k = 0; k < 8; ++k) {
            if ((links & (1u << k)) == 0) continue;
            const int m = n + offsets[k];
            const std::uint32_t next = cost + step_costs[k];
            const NodeState& s = nodes_[m];
            if (s.stamp != stamp_) {
                open(m, next, heuristic(graph, m), n);
            } else if (s.slot != kClosed && next < s.cost) {
                lower(m, next, n);
            }
        }
    }
    write_path(graph, end, out);
    return found ? goal_index_[end] : goal_index_[goals.front()];
}

void PathSearch::open(int node, std::uint32_t cost, std::uint32_t estimate, int parent) {
    NodeState& s = nodes_[node];
    s.stamp = stamp_;
    s.cost = cost;
    s.parent = parent;
    heap_.push_back({key_of(cost + estimate, estimate), node});
    s.slot = static_cast<std::int32_t>(heap_.size() - 1);
    sift_up(heap_.size() - 1);
}

void PathSearch::lower(int node, std::uint32_t cost, int parent) {
    NodeState& s = nodes_[node];
    s.cost = cost;
    s.parent = parent;
    OpenEntry& e = heap_[static_cast<std::size_t>(s.slot)];
    const auto estimate = static_cast<std::uint32_t>(e.key);
    e.key = key_of(cost + estimate, estimate);
    sift_up(static_cast<std::size_t>(s.slot));
}

int PathSearch::pop() {
    const int node = heap_.front().node;
    nodes_[node].slot = kClosed;
    const OpenEntry last = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) {
        place(0, last);
        sift_down(0);
    }
    return node;
}

void PathSearch::place(std::size_t slot, const OpenEntry& entry) {
    heap_[slot] = entry;
    nodes_[entry.node].slot = static_cast<std::int32_t>(slot);
}

void PathSearch::sift_up(std::size_t slot) {
    const OpenEntry entry = heap_[slot];
    while (slot > 0) {
        const std::size_t parent = (slot - 1) / 2;
        if (heap_[parent].key <= entry.key) break;
        place(slot, heap_[parent]);
        slot = parent;
    }
    place(slot, entry);
}

void PathSearch::sift_down(std::size_t slot) {
    const OpenEntry entry = heap_[slot];
    const std::size_t size = heap_.size();
    while (true) {
        std::size_t child = 2 * slot + 1;
        if (child >= size) break;
        if (child + 1 < size && heap_[child + 1].key < heap_[child].key) ++child;
        if (entry.key <= heap_[child].key) break;
        place(slot, heap_[child]);
        slot = child;
    }
    place(slot, entry);
}

void PathSearch::write_path(const GridGraph& graph, int end, Path& out) const {
    std::size_t length = 0;
    for (int n = end; n != -1; n = nodes_[n].parent) ++length;
    out.points.resize(length);
    std::size_t i = length;
    for (int n = end; n != -1; n = nodes_[n].parent) out.points[--i] = graph.node_position(n);
}

}  // namespace engine

/*
 * Keeps the grids, each paired with its own search and recent answers, and turns world positions
 * into node searches on one of them. A request picks a grid, settles on a walkable start, gathers
 * the targets lying in the start's region and searches towards them; with none there, it heads for
 * the closest node that is. The goal lists are members reused by each request, so on_done runs
 * only once the search has finished with them.
 */
#include "engine/pathfinding/pathfinding_system.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Height is not tested, as the grids are addressed by x and y alone.
bool finite(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

float distance_squared(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

GridGraph& PathfindingSystem::add_graph(const GridSettings& settings) {
    // The graph sits behind a pointer, so the reference returned here survives entries_ growing
    // and moving its entries.
    entries_.push_back({std::make_unique<GridGraph>(settings), PathSearch{}});
    entries_.back().search.set_straight_routes(straight_routes_);
    return *entries_.back().graph;
}

void PathfindingSystem::use_straight_routes(bool on) {
    straight_routes_ = on;
    for (Entry& e : entries_) e.search.set_straight_routes(on);
}

void PathfindingSystem::remove_graph(const GridGraph& graph) {
    // The grid's search and remembered answers go with it, and later grids move down one index.
    std::erase_if(entries_, [&](const Entry& e) { return e.graph.get() == &graph; });
}

GridGraph* PathfindingSystem::graph(std::size_t index) const {
    return index < entries_.size() ? entries_[index].graph.get() : nullptr;
}

void PathfindingSystem::begin_scan() {
    for (Entry& e : entries_) e.graph->begin_scan(world_.physics());
}

float PathfindingSystem::advance_scan() {
    // With no grids the result stays 1, which reads as finished.
    float slowest = 1.0f;
    for (Entry& e : entries_) slowest = std::min(slowest, e.graph->advance_scan());
    return slowest;
}

bool PathfindingSystem::scan_finished() const {
    return std::all_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return e.graph->scan_finished(); });
}

void PathfindingSystem::scan() {
    for (Entry& e : entries_) e.graph->scan(world_.physics());
}

PathfindingSystem::Entry* PathfindingSystem::entry_for(Vec2 point) {
    if (entries_.empty()) return nullptr;
    for (Entry& e : entries_) {
        if (e.graph->contains(point)) return &e;
    }
    // Outside every grid the first one added still serves, and find_path then moves the start onto
    // it.
    return &entries_.front();
}

int PathfindingSystem::search(Entry& entry, int start, Path& out) {
    const GridGraph& graph = *entry.graph;
    if (!remember_) return entry.search.search(graph, start, goals_, out);
    const std::uint64_t changes = graph.link_changes();
    for (const Remembered& known : entry.remembered) {
        // The goals must match in order too, because the stored answer is an index into them.
        if (known.link_changes == changes && known.start == start && known.goals == goals_) {
            out.points = known.points;
            return known.goal;
        }
    }
    const int goal = entry.search.search(graph, start, goals_, out);
    // The slots fill one by one and are then reused oldest first: the eighth search fills slot 7
    // and sets next_slot back to 0, so the ninth overwrites slot 0.
    if (entry.remembered.size() < kRemembered) entry.remembered.emplace_back();
    Remembered& slot = entry.remembered[entry.next_slot];
    entry.next_slot = (entry.next_slot + 1) % kRemembered;
    slot.link_changes = changes;
    slot.start = start;
    slot.goals = goals_;
    slot.points = out.points;
    slot.goal = goal;
    return goal;
}

void PathfindingSystem::find_path(Vec3 from, Vec3 to, Path& out) {
    find_path(from, std::span<const Vec3>(&to, 1), out);
}

void PathfindingSystem::find_path(Vec3 from, std::span<const Vec3> targets, Path& out) {
    out.clear();
    if (!finite(from)) return;
    Entry* entry = entry_for(from.xy());
    if (entry == nullptr) return;
    const GridGraph& graph = *entry->graph;
    if (watcher_) watcher_(graph, from, targets);

    int start = graph.node_at(from.xy());
    if (start == GridGraph::kNoNode || !graph.walkable(start)) {
        start = graph.nearest_walkable(from.xy());
        if (start == GridGraph::kNoNode) return;  // nothing on the grid is walkable
        out.start_moved = true;
    }
    const int region = graph.region(start);

    goals_.clear();
    goal_targets_.clear();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!finite(targets[i])) continue;
        const int node = graph.node_at(targets[i].xy());
        // PathSearch requires goals in the start's region, so the others are dropped here.
        if (node != GridGraph::kNoNode && graph.region(node) == region) {
            goals_.push_back(node);
            goal_targets_.push_back(static_cast<int>(i));
        }
    }
    if (!goals_.empty()) {
        const int goal = search(*entry, start, out);
        // goal indexes goals_, which skips unreachable targets. If target 0 is cut off and 1 and 2
        // are not, goal 1 means target 2.
        out.target = goal_targets_[static_cast<std::size_t>(goal)];
        out.reached = true;
        return;
    }

    // Nothing can be reached: head for the reachable node nearest to any
    // target (the earlier target on a tie).
    int best_node = GridGraph::kNoNode;
    float best_distance = 0.0f;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!finite(targets[i])) continue;
        const int node = graph.nearest_walkable(targets[i].xy(), region);
        if (node == GridGraph::kNoNode) continue;
        const float d = distance_squared(graph.node_position(node), targets[i]);
        // The first candidate is taken whatever its distance, since best_distance starts at 0 and
        // nothing could be below it.
        if (best_node == GridGraph::kNoNode || d < best_distance) {
            best_node = node;
            best_distance = d;
            out.target = static_cast<int>(i);
        }
    }
    // With no usable target the start is its own goal, giving a path of one point.
    const int goal = best_node != GridGraph::kNoNode ? best_node : start;
    entry->search.search(graph, start, std::span<const int>(&goal, 1), out);
}

std::uint64_t PathfindingSystem::expanded_nodes() const {
    std::uint64_t total = 0;
    for (const Entry& e : entries_) total += e.search.expanded_nodes();
    return total;
}

void PathfindingSystem::forget_searches() {
    for (Entry& e : entries_) {
        e.remembered.clear();
        // Must go back with the clear: a slot index left at 3 would point past the single slot the
        // next search adds.
        e.next_slot = 0;
    }
}

std::uint64_t PathfindingSystem::straight_answers() const {
    std::uint64_t total = 0;
    for (const Entry& e : entries_) total += e.search.straight_answers();
    return total;
}

Path& PathfindingSystem::scratch_path() {
    // A deque keeps its elements in place when it grows at the end, so the path an outer callback
    // is reading stays valid.
    if (scratch_.size() <= depth_) scratch_.emplace_back();
    return scratch_[depth_];
}

void PathfindingSystem::request_path(Vec3 from, Vec3 to, const PathCallback& on_done) {
    request_path(from, std::span<const Vec3>(&to, 1), on_done);
}

void PathfindingSystem::request_path(Vec3 from, std::span<const Vec3> targets, const PathCallback& on_done) {
    Path& path = scratch_path();
    find_path(from, targets, path);
    if (!on_done) return;
    // Raises the depth only while on_done runs, and lowers it again even if the callback throws.
    struct Nesting {
        std::size_t& depth;
        explicit Nesting(std::size_t& d) : depth(d) { ++depth; }
        ~Nesting() { --depth; }
    } nesting(depth_);
    on_done(path);
}

}  // namespace engine

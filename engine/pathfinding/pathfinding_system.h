#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/pathfinding/grid_graph.h"
#include "engine/pathfinding/path.h"
#include "engine/pathfinding/path_search.h"
#include "engine/world/world.h"

namespace engine {

using PathCallback = std::function<void(const Path&)>;

// The world's grids and the path requests made on them
// (world.service<PathfindingSystem>()). Grids usually come from a scene's
// PathGrid component, which adds its graph here and removes it with itself.
//
// A request is computed before the call returns. It runs on the first grid
// whose area holds the start, else on the first grid; see Path for what it
// answers. Targets count as reached when the path ends on their node; a
// target off the grid, on a blocked node or cut off from the start is not
// reached, and the path then ends on the node nearest to it that the start
// can reach.
class PathfindingSystem : public WorldService {
  public:
    explicit PathfindingSystem(World& world) : world_(world) {}

    // ---- Grids ------------------------------------------------------------
    GridGraph& add_graph(const GridSettings& settings);
    void remove_graph(const GridGraph& graph);
    std::size_t graph_count() const { return entries_.size(); }
    GridGraph* graph(std::size_t index = 0) const;

    // ---- Scanning every grid ------------------------------------------------
    // See GridGraph: the obstacles are taken at begin_scan(), and paths keep
    // using the last finished scan until the new one is complete.
    void begin_scan();
    // One band of rows of every grid still scanning; returns the progress of
    // the grid that is furthest behind (1 when all have finished).
    float advance_scan();
    bool scan_finished() const;
    void scan();

    // ---- Paths --------------------------------------------------------------
    // To one point (target 0) or to whichever of `targets` the search reaches
    // first, the nearest along the grid. Targets that are not finite points
    // are passed over. `out` keeps its memory, so a caller that reuses one
    // Path allocates nothing in steady state.
    void find_path(Vec3 from, Vec3 to, Path& out);
    void find_path(Vec3 from, std::span<const Vec3> targets, Path& out);
    // The same, handed to `on_done` before the call returns. The path lives
    // until `on_done` returns; a request made from inside it gets its own.
    void request_path(Vec3 from, Vec3 to, const PathCallback& on_done);
    void request_path(Vec3 from, std::span<const Vec3> targets, const PathCallback& on_done);

    // Nodes expanded by the searches on the grids there are now (see PathSearch).
    std::uint64_t expanded_nodes() const;
    // Requests on those grids answered by the straight route, without a search.
    std::uint64_t straight_answers() const;

    // Whether a request whose straight route is open is answered without a
    // search (on by default; the answer is the same, see PathSearch).
    void use_straight_routes(bool on);

    // Told of every request before it is answered, with the grid it runs
    // on; the benchmark records what a level's play asks for with it.
    using RequestWatcher = std::function<void(const GridGraph&, Vec3 from, std::span<const Vec3> targets)>;
    void watch_requests(RequestWatcher watcher) { watcher_ = std::move(watcher); }

    // Remembers the last few searches of each grid and answers a request
    // between the same nodes on unchanged links from memory: the same path,
    // without the search. On by default: a chasing enemy asks every physics
    // step and stays several steps in one node, while the one it chases
    // does too. The benchmarks turn it off to time the searches.
    void remember_searches(bool on) { remember_ = on; }
    // Forgets the remembered searches (the benchmark starts each replay of
    // a play afresh, as the play started).
    void forget_searches();

  private:
    // A search's answer: the nodes' centres and the goal reached.
    struct Remembered {
        std::uint64_t link_changes = 0;
        int start = GridGraph::kNoNode;
        std::vector<int> goals;
        std::vector<Vec3> points;
        int goal = -1;
    };
    static constexpr std::size_t kRemembered = 8;
    struct Entry {
        std::unique_ptr<GridGraph> graph;
        PathSearch search;
        std::vector<Remembered> remembered{};
        std::size_t next_slot = 0;
    };
    int search(Entry& entry, int start, Path& out);
    Entry* entry_for(Vec2 point);
    Path& scratch_path();

    World& world_;
    std::vector<Entry> entries_;
    std::vector<int> goals_;         // nodes of the targets that can be reached
    std::vector<int> goal_targets_;  // their indexes among the targets
    // One path per nesting level of request_path, kept for their memory.
    std::deque<Path> scratch_;
    bool remember_ = true;
    std::size_t depth_ = 0;
    RequestWatcher watcher_;
    bool straight_routes_ = true;
};

}  // namespace engine

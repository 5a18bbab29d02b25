// Grids to time path requests and scans on, whatever they come from: a grid
// file pair or a line-mode level. Each keeps its obstacles as box colliders in
// a world of its own, as a level does, so that a scan has real work to do.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/pathfinding/grid_graph.h"
#include "engine/pathfinding/grid_map_file.h"
#include "engine/pathfinding/pathfinding_system.h"
#include "engine/physics/oriented_box.h"
#include "engine/world/world.h"

namespace pathfinding_bench {

// The engine layer the game puts walls and ropes on.
constexpr int kObstacleLayer = 8;
// Goals of a nearest-of-several request.
constexpr int kTargetsAtOnce = 4;

struct Case {
    std::string name;
    std::unique_ptr<engine::World> world;  // the obstacles, the path service and its grid
    engine::GridGraph* graph = nullptr;    // the service's, scanned once from the obstacles
    engine::PathfindingSystem& system() const { return world->service<engine::PathfindingSystem>(); }
    engine::Vec3 centre_of(engine::GridPoint p) const { return graph->node_position(graph->node(p)); }
};

// Scanned once; `settings.obstacle_layers` is set to kObstacleLayer's bit.
std::shared_ptr<Case> case_of_boxes(std::string name, engine::GridSettings settings,
                                    const std::vector<engine::OrientedBox>& boxes);
// A grid painted from `map`, without obstacles to scan (for requests only).
// Cases answer every request with a search (PathfindingSystem::remember_searches off).
std::shared_ptr<Case> case_of_map(std::string name, engine::GridSettings settings,
                                  const engine::GridMap& map);
// One box per blocked cell of `map`, on a grid of `settings` (whose sides become the map's).
std::vector<engine::OrientedBox> boxes_of(const engine::GridMap& map, engine::GridSettings settings);

struct Request {
    engine::Vec3 from;
    std::vector<engine::Vec3> targets;
};

// The nodes the timed loop expanded, per iteration and as time per node.
void report_expansions(benchmark::State& state, std::uint64_t expanded);

// One benchmark that makes the requests in turn, one per iteration, with
// the nodes each expands and the time per expanded node as counters.
void register_requests(const std::string& name, std::shared_ptr<Case> grid, std::vector<Request> requests);
// A full scan of the case's obstacles into a fresh graph of the same settings.
void register_scan(const std::string& name, std::shared_ptr<Case> grid);

// In node sizes, from the steps between the path's node centres.
double length_of(const engine::GridGraph& graph, const engine::Path& path);

// Repetitions with their fastest shown, as every benchmark of this program.
void repeated(benchmark::internal::Benchmark* b);

// The console output, then a table of the grid file pairs' fastest times,
// one of the line-mode levels' played requests with their median, and
// whether the goals were met: at most 100 ns per expanded node for the
// pairs' requests (where they expand enough nodes to time them), and with
// requests interleaved with other work, at most 150 ns a route query on
// the line levels' grids (the median over the levels) and at most 100 ns
// per expanded node for the nearest of four.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    static constexpr double kGoalNanoseconds = 100.0;
    static constexpr double kLineRequestGoalNanoseconds = 150.0;
    explicit SummaryReporter(bool color) : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular) {}
    // A pair registered by register_file_pair under `name`.
    void add_pair(std::string name) { pairs_.push_back(std::move(name)); }
    // A line-mode level registered by register_level.
    void add_level(std::string name) { levels_.push_back(std::move(name)); }
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints the tables and the verdicts; false when a goal was missed.
    bool summarize() const;

  private:
    struct Fastest {
        double cpu_us = 0.0;
        double ns_per_node = 0.0;  // 0: not counted
        // Interleaved runs: over the timed requests alone.
        bool interleaved = false;
        double ns_per_request = 0.0;
        double p50_ns = 0.0;
        double expanded = 0.0;  // a request's
        double straight = 0.0;  // the share answered without a search
    };
    Fastest find(const std::string& name) const;
    bool summarize_pairs(double& slowest, std::string& slowest_name, double& slowest_four,
                         std::string& slowest_four_name) const;
    bool summarize_levels(double& slowest_four, std::string& slowest_four_name) const;
    std::vector<std::string> pairs_;
    std::vector<std::string> levels_;
    std::map<std::string, Fastest> fastest_;  // by benchmark
};

}  // namespace pathfinding_bench

#include "bench/pathfinding_cases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"

namespace pathfinding_bench {

namespace {

double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

}  // namespace

void repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", fastest);
}

std::shared_ptr<Case> case_of_boxes(std::string name, engine::GridSettings settings,
                                    const std::vector<engine::OrientedBox>& boxes) {
    auto grid = std::make_shared<Case>();
    grid->name = std::move(name);
    grid->world = std::make_unique<engine::World>();
    for (const engine::OrientedBox& box : boxes) {
        // A box is its centre turned by the angle of its x half-edge; the
        // scan would see the same box from these as from the original.
        engine::SceneObject& wall = grid->world->create_object("wall");
        wall.transform().set_position(engine::Vec3(box.center.x, box.center.y));
        const float degrees = std::atan2(box.half_x.y, box.half_x.x) * 180.0f / std::numbers::pi_v<float>;
        if (degrees != 0.0f) wall.transform().set_local_rotation(degrees);
        wall.set_layer(kObstacleLayer);
        wall.add_component<engine::BoxCollider>(
            engine::Vec2{2.0f * box.half_x.length(), 2.0f * box.half_y.length()});
    }
    settings.obstacle_layers = 1u << kObstacleLayer;
    grid->graph = &grid->system().add_graph(settings);
    grid->graph->scan(grid->world->physics());
    return grid;
}

std::vector<engine::OrientedBox> boxes_of(const engine::GridMap& map, engine::GridSettings settings) {
    settings.width = map.width;
    settings.depth = map.height;
    const engine::GridGraph layout(settings);
    const float half = 0.5f * layout.node_size();
    std::vector<engine::OrientedBox> boxes;
    for (int n = 0; n < layout.node_count(); ++n) {
        if (map.walkable[static_cast<std::size_t>(n)] != 0) continue;
        boxes.push_back({layout.node_position(n).xy(), {half, 0.0f}, {0.0f, half}});
    }
    return boxes;
}

double length_of(const engine::GridGraph& graph, const engine::Path& path) {
    double total = 0.0;
    for (std::size_t i = 1; i < path.points.size(); ++i) {
        const engine::GridPoint a = graph.point_of(graph.node_at(path.points[i - 1].xy()));
        const engine::GridPoint b = graph.point_of(graph.node_at(path.points[i].xy()));
        total += a.x != b.x && a.y != b.y ? std::sqrt(2.0) : 1.0;
    }
    return total;
}

void report_expansions(benchmark::State& state, std::uint64_t expanded) {
    const auto nodes = static_cast<double>(expanded);
    state.counters["expanded"] = benchmark::Counter(nodes, benchmark::Counter::kAvgIterations);
    // Shown in seconds with an SI prefix: "42n" is 42 ns a node. A request
    // that starts on its target expands none.
    if (nodes > 0.0)
        state.counters["time_per_node"] =
            benchmark::Counter(nodes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void register_requests(const std::string& name, std::shared_ptr<Case> grid, std::vector<Request> requests) {
    if (requests.empty()) return;
    benchmark::RegisterBenchmark(name.c_str(), [grid,
                                                requests = std::move(requests)](benchmark::State& state) {
        engine::PathfindingSystem& system = grid->system();
        engine::Path path;
        // Once through first: the regions get labelled and the search's arrays grow.
        int reached = 0;
        for (const Request& r : requests) {
            system.find_path(r.from, r.targets, path);
            reached += path.reached ? 1 : 0;
        }
        const std::uint64_t before = system.expanded_nodes();
        std::size_t next = 0;
        for (auto _ : state) {
            const Request& r = requests[next];
            system.find_path(r.from, r.targets, path);
            benchmark::DoNotOptimize(path.points.data());
            if (++next == requests.size()) next = 0;
        }
        report_expansions(state, system.expanded_nodes() - before);
        state.counters["requests"] = static_cast<double>(requests.size());
        state.counters["reached"] = reached;
    })->Apply(repeated);
}

void register_scan(const std::string& name, std::shared_ptr<Case> grid) {
    benchmark::RegisterBenchmark(name.c_str(), [grid](benchmark::State& state) {
        engine::GridGraph graph(grid->graph->settings());
        for (auto _ : state) graph.scan(grid->world->physics());
        int blocked = 0;
        for (int n = 0; n < graph.node_count(); ++n) blocked += !graph.walkable(n);
        state.counters["blocked"] = blocked;
        state.counters["nodes"] = graph.node_count();
    })->Apply(repeated);
}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Repetitions and their fastest count; means and spreads do not.
        const bool a_time = run.run_type == Run::RT_Iteration || run.aggregate_name == "min";
        if (run.error_occurred || !a_time) continue;
        Fastest f;
        f.cpu_us = run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMicrosecond) /
                   benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (const auto counter = run.counters.find("time_per_node"); counter != run.counters.end())
            f.ns_per_node = counter->second.value * 1e9;
        const auto [at, added] = fastest_.try_emplace(run.run_name.function_name, f);
        if (!added && f.cpu_us < at->second.cpu_us) at->second = f;
    }
}

bool SummaryReporter::summarize() const {
    const auto find = [&](const std::string& name) {
        const auto at = fastest_.find(name);
        return at != fastest_.end() ? at->second : Fastest{};
    };
    double slowest = 0.0;
    std::string slowest_name;
    int rows = 0;
    for (const std::string& pair : pairs_) {
        const Fastest one = find(pair + "/request"), four = find(pair + "/nearest_of_4"),
                      scan = find(pair + "/scan");
        if (one.cpu_us == 0.0 && four.cpu_us == 0.0 && scan.cpu_us == 0.0) continue;  // filtered out
        if (rows++ == 0)
            std::printf("\n%-24s %12s %12s %12s %10s %10s\n", "pair (fastest of 3)", "request us",
                        "nearest4 us", "scan us", "ns/node", "ns/node 4");
        std::printf("%-24s %12.2f %12.2f %12.1f %10.1f %10.1f\n", pair.c_str(), one.cpu_us, four.cpu_us,
                    scan.cpu_us, one.ns_per_node, four.ns_per_node);
        for (const auto& [name, f] :
             {std::pair{pair + "/request", one}, std::pair{pair + "/nearest_of_4", four}}) {
            if (f.ns_per_node > slowest) {
                slowest = f.ns_per_node;
                slowest_name = name;
            }
        }
    }
    if (slowest_name.empty()) return true;
    const bool met = slowest <= kGoalNanoseconds;
    std::printf("\nslowest time per expanded node: %.1f ns, %s (goal at most %.0f ns) %s\n", slowest,
                slowest_name.c_str(), kGoalNanoseconds, met ? "met" : "MISSED");
    return met;
}

}  // namespace pathfinding_bench

/*
 * Builds worlds with a path grid from obstacle boxes or a ready-made grid map, registers timed
 * requests and scans on them with Google Benchmark, and sums the results up in tables with goal
 * verdicts. The registered closures share ownership of their case, so its world and graph last
 * until the benchmarks have run. As results arrive, ReportRuns keeps the fastest one under each
 * benchmark's name; summarize then looks them up by pair or level name plus a fixed suffix such as
 * "/request". Registered names must therefore match those suffixes, and summarize must come after
 * the runs.
 */
#include "bench/pathfinding_cases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"

namespace pathfinding_bench {

namespace {

// The statistic behind the "min" aggregate; `times` must not be empty, since the iterator is
// dereferenced unchecked.
double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

}  // namespace

// Only aggregates are reported, so the single fastest repetition would be lost without the added
// statistic. Its name "min" is what SummaryReporter::ReportRuns looks for, so the two must change
// together.
void repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", fastest);
}

// Turns each box into a wall with a collider, then scans the physics world, so the grid's blocked
// nodes come from the same kind of scan that register_scan times. The caller's obstacle_layers is
// overwritten.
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
        // A half-edge of (0, 1) gives atan2(1, 0), or 90 degrees; one along x gives 0 and leaves
        // the wall unturned.
        const float degrees = std::atan2(box.half_x.y, box.half_x.x) * 180.0f / std::numbers::pi_v<float>;
        if (degrees != 0.0f) wall.transform().set_local_rotation(degrees);
        wall.set_layer(kObstacleLayer);
        // The collider takes full extents while the box holds half-edges, hence the doubling:
        // half-edges of length 0.25 make a 0.5 by 0.5 wall.
        wall.add_component<engine::BoxCollider>(
            engine::Vec2{2.0f * box.half_x.length(), 2.0f * box.half_y.length()});
    }
    // The mask needs the bit of the layer the walls were put on above, or the scan would pass them
    // over. The scan itself has to wait until the walls exist.
    settings.obstacle_layers = 1u << kObstacleLayer;
    grid->system().remember_searches(false);  // the searches are what is timed
    grid->graph = &grid->system().add_graph(settings);
    grid->graph->scan(grid->world->physics());
    return grid;
}

// The map's own size replaces the width and depth in `settings`, and its cells are painted
// straight onto the graph. The world gets no colliders, so a scan of this case would have no walls
// to find; boxes_of with case_of_boxes gives a map that can be scanned.
std::shared_ptr<Case> case_of_map(std::string name, engine::GridSettings settings,
                                  const engine::GridMap& map) {
    auto grid = std::make_shared<Case>();
    grid->name = std::move(name);
    grid->world = std::make_unique<engine::World>();
    settings.width = map.width;
    settings.depth = map.height;
    grid->system().remember_searches(false);
    grid->graph = &grid->system().add_graph(settings);
    engine::paint_grid(*grid->graph, map);
    return grid;
}

// Gives each blocked cell its own box, exactly one node wide and centred on the node; neighbouring
// cells are not merged, so a wall of three cells is three boxes. The graph here only supplies node
// positions, and map.walkable is indexed by the same node numbers.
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

// Length in node steps, not world units: a straight step counts 1 and a diagonal one the square
// root of 2, so nodes (0,0), (1,1), (2,1) give about 2.41. Consecutive points must lie on
// neighbouring nodes, since a longer jump would still count as one step. A path of no points or
// one has length 0.
double length_of(const engine::GridGraph& graph, const engine::Path& path) {
    double total = 0.0;
    for (std::size_t i = 1; i < path.points.size(); ++i) {
        const engine::GridPoint a = graph.point_of(graph.node_at(path.points[i - 1].xy()));
        const engine::GridPoint b = graph.point_of(graph.node_at(path.points[i].xy()));
        total += a.x != b.x && a.y != b.y ? std::sqrt(2.0) : 1.0;
    }
    return total;
}

// `expanded` is the total over all timed iterations, without any warm-up.
void report_expansions(benchmark::State& state, std::uint64_t expanded) {
    const auto nodes = static_cast<double>(expanded);
    state.counters["expanded"] = benchmark::Counter(nodes, benchmark::Counter::kAvgIterations);
    // Shown in seconds with an SI prefix: "42n" is 42 ns a node. A request
    // that starts on its target expands none.
    if (nodes > 0.0)
        state.counters["time_per_node"] =
            benchmark::Counter(nodes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each iteration answers one request, taking them in turn, so the reported time and expansions are
// averages per request over the list. An empty list registers nothing, because the loop indexes
// the list without a check.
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
        // Read after the warm-up round so that its expansions are not charged to the timed
        // iterations.
        const std::uint64_t before = system.expanded_nodes();
        std::size_t next = 0;
        for (auto _ : state) {
            const Request& r = requests[next];
            system.find_path(r.from, r.targets, path);
            benchmark::DoNotOptimize(path.points.data());
            // The list starts over at its end; when the iteration count is not a multiple of its
            // size, the last round is cut short and the earlier requests weigh slightly more.
            if (++next == requests.size()) next = 0;
        }
        report_expansions(state, system.expanded_nodes() - before);
        state.counters["requests"] = static_cast<double>(requests.size());
        // Counted in the warm-up, once per request, so it compares directly with "requests"
        // however many iterations ran.
        state.counters["reached"] = reached;
    })->Apply(repeated);
}

// Times scans of the case's world into a graph of its own with the same settings, so the graph
// that path requests use is left as it was.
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

// Prints the usual console lines through the base class, then files the figures that the summary
// needs.
void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Repetitions and their fastest count; means and spreads do not.
        const bool a_time = run.run_type == Run::RT_Iteration || run.aggregate_name == "min";
        if (run.error_occurred || !a_time) continue;
        // An absent counter reads as 0, which the summaries treat as not measured.
        const auto counter = [&](const char* name) {
            const auto at = run.counters.find(name);
            return at != run.counters.end() ? at->second.value : 0.0;
        };
        Fastest f;
        // The adjusted time is in the run's own unit, and the multipliers are units per second: 2
        // ms becomes 2 * 1e6 / 1e3 = 2000 us.
        f.cpu_us = run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMicrosecond) /
                   benchmark::GetTimeUnitMultiplier(run.time_unit);
        f.ns_per_node = counter("time_per_node") * 1e9;
        f.expanded = counter("expanded");
        // The presence of this counter is what marks an interleaved run. Such runs carry their
        // per-node time already in nanoseconds, so it replaces the value converted from seconds
        // above.
        if (run.counters.count("ns_per_request") != 0) {
            f.interleaved = true;
            f.ns_per_request = counter("ns_per_request");
            f.p50_ns = counter("p50_ns");
            f.ns_per_node = counter("ns_per_node");
            f.expanded = counter("expanded");
            f.straight = counter("straight");
        }
        // function_name is the registered name without the repetition suffix, so find can use
        // plain names. try_emplace leaves an existing entry alone, and the comparison below then
        // decides whether to replace it.
        const auto [at, added] = fastest_.try_emplace(run.run_name.function_name, f);
        const bool faster =
            f.interleaved ? f.ns_per_request < at->second.ns_per_request : f.cpu_us < at->second.cpu_us;
        if (!added && faster) at->second = f;
    }
}

// A name with no result gives a default Fastest, which callers recognise by its zero times and
// unset `interleaved`.
SummaryReporter::Fastest SummaryReporter::find(const std::string& name) const {
    const auto at = fastest_.find(name);
    return at != fastest_.end() ? at->second : Fastest{};
}

namespace {

// Searches of a few nodes time the request's fixed costs, not its nodes.
constexpr double kFewestNodesTimedPerNode = 8.0;

// Ties keep the earlier name. Starting from 0, a value of 0 is not recorded, so an empty name
// tells summarize that nothing was measured.
void keep_slowest(double value, const std::string& name, double& slowest, std::string& slowest_name) {
    if (value > slowest) {
        slowest = value;
        slowest_name = name;
    }
}

// Takes a copy because it sorts. An even count averages the middle two: 10, 20, 40, 80 give 30.
double median_of(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : 0.5 * (values[half - 1] + values[half]);
}

}  // namespace

// Prints a row for each pair with a result and raises the running maxima passed in; returns
// whether there was any row.
bool SummaryReporter::summarize_pairs(double& slowest, std::string& slowest_name, double& slowest_four,
                                      std::string& slowest_four_name) const {
    int rows = 0;
    for (const std::string& pair : pairs_) {
        const Fastest one = find(pair + "/request"), four = find(pair + "/nearest_of_4"),
                      scan = find(pair + "/scan"), one_i = find(pair + "/request_interleaved"),
                      four_i = find(pair + "/nearest_of_4_interleaved");
        if (one.cpu_us == 0.0 && four.cpu_us == 0.0 && scan.cpu_us == 0.0 && !one_i.interleaved &&
            !four_i.interleaved)
            continue;  // filtered out
        // The heading waits for the first row, so a run that filters out every pair prints no
        // empty table.
        if (rows++ == 0) {
            std::printf("\n%-22s %10s %10s %9s %8s %8s | %-17s %8s %8s %8s\n", "pair (fastest of 3)",
                        "request us", "nearest4 us", "scan us", "ns/node", "ns/node4",
                        "interleaved:", "ns/req", "ns/node", "ns/node4");
        }
        std::printf("%-22s %10.2f %10.2f %9.1f %8.1f %8.1f | %-17s %8.0f %8.1f %8.1f\n", pair.c_str(),
                    one.cpu_us, four.cpu_us, scan.cpu_us, one.ns_per_node, four.ns_per_node, "",
                    one_i.ns_per_request, one_i.ns_per_node, four_i.ns_per_node);
        const auto enough_nodes = [](const Fastest& f) { return f.expanded >= kFewestNodesTimedPerNode; };
        // Plain requests, single and nearest of 4, compete for one maximum, while the interleaved
        // nearest of 4 has its own. The interleaved single request is shown in the table but held
        // to no goal.
        if (enough_nodes(one)) keep_slowest(one.ns_per_node, pair + "/request", slowest, slowest_name);
        if (enough_nodes(four)) keep_slowest(four.ns_per_node, pair + "/nearest_of_4", slowest, slowest_name);
        if (enough_nodes(four_i))
            keep_slowest(four_i.ns_per_node, pair + "/nearest_of_4_interleaved", slowest_four,
                         slowest_four_name);
    }
    return rows > 0;
}

// Prints the levels' table and medians, and returns the verdict on the route queries alone; the
// nearest-of-4 median is passed back through `slowest_four` for summarize to judge.
bool SummaryReporter::summarize_levels(double& slowest_four, std::string& slowest_four_name) const {
    std::vector<double> game, game_p50, searched, expanded, straight, per_node, four, four_per_node, routes;
    int rows = 0;
    for (const std::string& level : levels_) {
        const Fastest played = find(level + "/played"), one = find(level + "/played_searched"),
                      many = find(level + "/played_nearest_of_4"), route = find(level + "/route_queries");
        // Collected before the filter check, so a run of the route queries alone still gets its
        // verdict.
        if (route.interleaved && route.ns_per_request > 0.0) routes.push_back(route.ns_per_request);
        if (!played.interleaved && !one.interleaved && !many.interleaved) continue;  // filtered out
        if (rows++ == 0) {
            std::printf("\n%-21s | %-15s %7s | %-11s %7s %8s %8s %8s | %-13s %7s %8s\n", "line level, played",
                        "as the game:", "median", "searched:", "ns/req", "expanded", "straight", "ns/node",
                        "nearest of 4:", "ns/req", "ns/node");
        }
        std::printf("%-21s | %15.0f %7.0f | %-11s %7.0f %8.1f %7.0f%% %8.1f | %-13s %7.0f %8.1f\n",
                    level.c_str(), played.ns_per_request, played.p50_ns, "", one.ns_per_request, one.expanded,
                    100.0 * one.straight, one.ns_per_node, "", many.ns_per_request, many.ns_per_node);
        // Zeros stand for missing figures here and would drag the medians down.
        const auto keep = [](bool given, double value, std::vector<double>& into) {
            if (given && value > 0.0) into.push_back(value);
        };
        keep(played.interleaved, played.ns_per_request, game);
        keep(played.interleaved, played.p50_ns, game_p50);
        keep(one.interleaved, one.ns_per_request, searched);
        // Zero is a real result for these two, as when requests start on their targets, so they
        // bypass `keep`.
        if (one.interleaved) {
            expanded.push_back(one.expanded);
            straight.push_back(one.straight);
        }
        keep(one.interleaved, one.ns_per_node, per_node);
        keep(many.interleaved, many.ns_per_request, four);
        keep(many.interleaved, many.ns_per_node, four_per_node);
    }
    // With no route queries measured it prints nothing and counts as met. Both ways out of the
    // function end in it.
    const auto route_verdict = [&] {
        bool met = true;
        if (!routes.empty()) {
            const double median_route = median_of(routes);
            met = median_route <= kLineRequestGoalNanoseconds;
            std::printf(
                "\nline levels' route queries (between the hero, items and rally points a path joins,\n"
                "as --export-levels writes them), interleaved, median of the levels:\n"
                "  %.0f ns a request (goal at most %.0f ns) %s\n",
                median_route, kLineRequestGoalNanoseconds, met ? "met" : "MISSED");
        }
        return met;
    };
    if (rows == 0) return route_verdict();
    // Each column's median is taken separately, so the median row need not match any one level.
    const double median_game = median_of(game), median_four = median_of(four_per_node);
    std::printf("%-21s | %15.0f %7.0f | %-11s %7.0f %8.1f %7.0f%% %8.1f | %-13s %7.0f %8.1f\n",
                "median of the levels", median_game, median_of(game_p50), "", median_of(searched),
                median_of(expanded), 100.0 * median_of(straight), median_of(per_node), "", median_of(four),
                median_four);
    // Only the median competes with the pairs' figures, so one slow level does not by itself miss
    // the goal.
    keep_slowest(median_four, "the levels' played_nearest_of_4 (median)", slowest_four, slowest_four_name);
    // No goal: most of a play's requests are chasers going round walls and
    // ropes, longer than the route queries (docs/pathfinding.md).
    std::printf(
        "\nline levels' played requests as the game answers them, interleaved (median of the levels):\n"
        "  mean %.0f ns a request; the median request %.0f ns\n",
        median_game, median_of(game_p50));
    return route_verdict();
}

// Returns true when every goal that was measured is met; goals whose benchmarks were filtered out
// do not count against it. Both tables come first because they fill in the maxima judged below.
bool SummaryReporter::summarize() const {
    double slowest = 0.0, slowest_four = 0.0;
    std::string slowest_name, slowest_four_name;
    summarize_pairs(slowest, slowest_name, slowest_four, slowest_four_name);
    bool met = summarize_levels(slowest_four, slowest_four_name);
    if (!slowest_name.empty()) {
        const bool ok = slowest <= kGoalNanoseconds;
        std::printf("slowest time per expanded node: %.1f ns, %s (goal at most %.0f ns) %s\n", slowest,
                    slowest_name.c_str(), kGoalNanoseconds, ok ? "met" : "MISSED");
        met = ok && met;
    }
    // This figure is the worst among the pairs' interleaved nearest-of-4 times and the levels'
    // median.
    if (!slowest_four_name.empty()) {
        const bool ok = slowest_four <= kGoalNanoseconds;
        std::printf(
            "slowest time per expanded node, nearest of 4 interleaved: %.1f ns, %s (goal at most %.0f ns) "
            "%s\n",
            slowest_four, slowest_four_name.c_str(), kGoalNanoseconds, ok ? "met" : "MISSED");
        met = ok && met;
    }
    return met;
}

}  // namespace pathfinding_bench

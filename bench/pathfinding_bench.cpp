// Path requests and obstacle scans: on grid file pairs (a map and its
// queries; the three in bench/grids unless others are named), on the
// line-mode levels' own grids, and on open and maze-like grids made here.
//
//   pathfinding_bench [--map X.map [--scen X.map.scen]]... [--content DIR]
//                     [--no-levels] [--export-levels DIR] [--traffic-kib N]
//                     [benchmark flags]
//
// --export-levels writes each line-mode level's grid and queries from the
// hero to its items into DIR as a file pair, for other libraries to run,
// and times nothing. See docs/pathfinding.md.
//
// Before timing, the bench makes every kind of request a thousand times more
// after a warm-up and counts the heap allocations they cause: a request in
// steady state must cause none, since enemies ask for a path every physics step.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/pathfinding_cases.h"
#include "bench/pathfinding_files.h"
#include "bench/pathfinding_interleaved.h"
#include "bench/pathfinding_levels.h"
#include "engine/core/scene_object.h"
#include "engine/pathfinding/pathfinding_system.h"
#include "engine/physics/box_collider.h"
#include "engine/world/world.h"
#include "game/app/command_line.h"

namespace {

long allocations = 0;  // counted by the replaced operator new below

}  // namespace

// GCC matches the replaced pair by name only and takes free() after
// operator new for a mismatch; here both sides are malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The standard library's temporary buffers (std::stable_sort) come from the
// nothrow form; a sanitizer's own would not match the free() above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using engine::GridGraph;
using engine::GridPoint;
using engine::GridSettings;
using engine::Path;
using engine::PathfindingSystem;
using engine::Vec3;
using engine::World;

constexpr std::uint64_t kSeed = 20240611;
constexpr int kSides[] = {32, 64, 128, 256};

enum class Layout { open, maze };

// A maze carved by a seeded depth-first walk over the nodes with even
// coordinates, with one wall in twenty knocked through afterwards so that
// there are loops, as in a level, rather than a single way.
void carve_maze(GridGraph& g, std::mt19937& random) {
    g.set_all_walkable(false);
    const int cells_x = (g.width() + 1) / 2, cells_y = (g.depth() + 1) / 2;
    std::vector<bool> seen(static_cast<std::size_t>(cells_x * cells_y), false);
    std::vector<GridPoint> stack{{0, 0}};
    seen[0] = true;
    g.set_walkable(g.node({0, 0}), true);
    const GridPoint steps[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    while (!stack.empty()) {
        const GridPoint c = stack.back();
        GridPoint options[4];
        int count = 0;
        for (const GridPoint& s : steps) {
            const GridPoint n{c.x + s.x, c.y + s.y};
            if (n.x >= 0 && n.y >= 0 && n.x < cells_x && n.y < cells_y && !seen[n.y * cells_x + n.x])
                options[count++] = n;
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const GridPoint n = options[std::uniform_int_distribution<int>(0, count - 1)(random)];
        seen[static_cast<std::size_t>(n.y * cells_x + n.x)] = true;
        g.set_walkable(g.node({c.x + n.x, c.y + n.y}), true);  // the wall between, at the midpoint x 2
        g.set_walkable(g.node({2 * n.x, 2 * n.y}), true);
        stack.push_back(n);
    }
    for (int n = 0; n < g.node_count(); ++n) {
        if (!g.walkable(n) && std::uniform_int_distribution<int>(0, 19)(random) == 0) g.set_walkable(n, true);
    }
}

struct Scene {
    World world;
    PathfindingSystem& system = world.service<PathfindingSystem>();
    GridGraph* graph = nullptr;
    std::mt19937 random{kSeed};

    Scene(int side, Layout layout) {
        GridSettings s;
        s.width = s.depth = side;
        s.node_size = 0.5f;
        system.remember_searches(false);  // the searches are what is timed
        graph = &system.add_graph(s);
        if (layout == Layout::maze) carve_maze(*graph, random);
    }
    Vec3 at(GridPoint p) const { return graph->node_position(graph->node(p)); }
    // Opposite corners, both on carved nodes.
    Vec3 near_corner() const { return at({0, 0}); }
    Vec3 far_corner() const {
        const int last = (graph->width() - 1) / 2 * 2;
        return at({last, last});
    }
    std::vector<Vec3> walkable_targets(int count) {
        std::vector<Vec3> out;
        std::uniform_int_distribution<int> node(0, graph->node_count() - 1);
        while (static_cast<int>(out.size()) < count) {
            const int n = node(random);
            if (graph->walkable(n)) out.push_back(graph->node_position(n));
        }
        return out;
    }
};

void report(benchmark::State& state, const Path& path, std::uint64_t expanded) {
    state.counters["points"] = static_cast<double>(path.points.size());
    state.counters["reached"] = path.reached ? 1.0 : 0.0;
    pathfinding_bench::report_expansions(state, expanded);
}

// The same request over and over (to a point or to the nearest of several),
// after one to warm the search's memory; counters from the last path.
template <class To>
void time_requests(benchmark::State& state, PathfindingSystem& system, Vec3 from, const To& to) {
    Path path;
    system.find_path(from, to, path);
    const std::uint64_t before = system.expanded_nodes();
    for (auto _ : state) {
        system.find_path(from, to, path);
        benchmark::DoNotOptimize(path.points.data());
    }
    report(state, path, system.expanded_nodes() - before);
}

template <Layout layout>
void PointToPoint(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), layout);
    const Vec3 from = scene.near_corner(), to = scene.far_corner();
    time_requests(state, scene.system, from, to);
}

// From the middle to whichever of N random walkable nodes comes first.
template <Layout layout>
void SeveralTargets(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), layout);
    const std::vector<Vec3> targets = scene.walkable_targets(static_cast<int>(state.range(1)));
    const int middle =
        scene.graph->nearest_walkable(scene.at({scene.graph->width() / 2, scene.graph->depth() / 2}).xy());
    const Vec3 from = scene.graph->node_position(middle);
    time_requests(state, scene.system, from, targets);
}

// A target walled in: the path goes to the nearest node the start can reach.
void WalledInTarget(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), Layout::open);
    const GridPoint box{scene.graph->width() - 4, scene.graph->depth() - 4};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0)
                scene.graph->set_walkable(scene.graph->node({box.x + dx, box.y + dy}), false);
        }
    }
    const Vec3 from = scene.near_corner(), to = scene.at(box);
    time_requests(state, scene.system, from, to);
}

// Random boxes, a third of them turned, over a 128 x 128 grid of 0.25.
void FullScan(benchmark::State& state) {
    World world;
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<float> along(-16.0f, 16.0f), extent(0.2f, 1.5f), angle(0.0f, 90.0f);
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject& o = world.create_object("wall");
        o.transform().set_position({along(random), along(random)});
        if (i % 3 == 0) o.transform().set_local_rotation(angle(random));
        o.set_layer(8);
        o.add_component<engine::BoxCollider>(engine::Vec2{extent(random), extent(random)});
    }
    GridSettings s;
    s.width = s.depth = 128;
    s.node_size = 0.25f;
    s.obstacle_layers = 1u << 8;
    GridGraph graph(s);
    for (auto _ : state) graph.scan(world.physics());
    int blocked = 0;
    for (int n = 0; n < graph.node_count(); ++n) blocked += graph.walkable(n) ? 0 : 1;
    state.counters["blocked"] = blocked;
}

using pathfinding_bench::repeated;

void sides(benchmark::internal::Benchmark* b) {
    for (int side : kSides) b->Arg(side);
    repeated(b);
}

void side_and_targets(benchmark::internal::Benchmark* b) {
    for (int side : {64, 128}) {
        for (int targets : {4, 16}) b->Args({side, targets});
    }
    repeated(b);
}

BENCHMARK(PointToPoint<Layout::open>)->Name("PointToPoint/open")->Apply(sides);
BENCHMARK(PointToPoint<Layout::maze>)->Name("PointToPoint/maze")->Apply(sides);
BENCHMARK(SeveralTargets<Layout::open>)->Name("SeveralTargets/open")->Apply(side_and_targets);
BENCHMARK(SeveralTargets<Layout::maze>)->Name("SeveralTargets/maze")->Apply(side_and_targets);
BENCHMARK(WalledInTarget)->Arg(64)->Arg(256)->Apply(repeated);
BENCHMARK(FullScan)->Arg(50)->Arg(500)->Apply(repeated);

// Every kind of request, warmed up, then counted.
bool no_allocations_in_steady_state() {
    Scene open(64, Layout::open), maze(64, Layout::maze);
    const std::vector<Vec3> targets = maze.walkable_targets(16);
    Path path;
    const auto all_kinds = [&] {
        open.system.find_path(open.near_corner(), open.far_corner(), path);
        maze.system.find_path(maze.near_corner(), maze.far_corner(), path);
        maze.system.find_path(maze.far_corner(), targets, path);
        maze.system.find_path(maze.near_corner(), Vec3(1e6f, 0.0f), path);  // off the grid
        maze.system.request_path(maze.far_corner(), maze.near_corner(),
                                 [](const Path& p) { benchmark::DoNotOptimize(p.points.data()); });
    };
    all_kinds();
    const long before = allocations;
    for (int i = 0; i < 1000; ++i) all_kinds();
    const long caused = allocations - before;
    std::printf("heap allocations in 5000 requests after a warm-up: %ld\n", caused);
    return caused == 0;
}

struct Options {
    std::vector<pathfinding_bench::FilePair> pairs;
    std::filesystem::path content = QUILLON_CONTENT_DIR;
    bool levels = true;
    std::optional<std::filesystem::path> export_to;
    std::vector<std::string> benchmark_flags;  // left to Google Benchmark
};

constexpr int kUsage = 1;  // the exit status of a wrong command line

// Reads the command line into `o`; the status to end with when the program
// is not to go on. Google Benchmark's own flags are left for it.
std::optional<int> read_options(int argc, char** argv, Options& o) {
    Quillon::CommandLine line(
        "pathfinding_bench",
        "Times grid path requests and obstacle scans on grid file pairs, the line-mode\n"
        "levels' grids and grids made here (docs/pathfinding.md).");
    CLI::App& app = line.app();
    std::vector<std::string> maps, queries;
    CLI::Option* map = app.add_option("--map", maps,
                                      "a grid file to time, once per file (default: the pairs in\n"
                                      "bench/grids); its queries are X.map.scen or X.scen beside it...")
                           ->type_name("X.map")
                           ->expected(1)
                           ->allow_extra_args(false)
                           ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    CLI::Option* scen = app.add_option("--scen", queries, "...or this file, named after its --map")
                            ->type_name("X.map.scen")
                            ->expected(1)
                            ->allow_extra_args(false)
                            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    line.add_content(o.content);
    bool no_levels = false;
    app.add_flag("--no-levels", no_levels, "times no line-mode level's grid");
    app.add_option_function<std::string>(
           "--export-levels", [&o](const std::string& folder) { o.export_to = folder; },
           "writes each line-mode level's grid and queries from the hero to its\n"
           "items into DIR as a file pair, for other libraries to run, and times\n"
           "nothing")
        ->type_name("DIR");
    std::size_t traffic_kib = pathfinding_bench::traffic_bytes() / 1024;
    app.add_option("--traffic-kib", traffic_kib,
                   "KiB of other memory traffic between two interleaved requests\n"
                   "(default 256)")
        ->type_name("N");
    app.allow_extras();
    app.footer("Every other argument goes to Google Benchmark (--benchmark_filter=REGEX, ...).");
    if (std::optional<int> status = line.parse_or_end(argc, argv, kUsage)) return status;
    o.levels = !no_levels;
    pathfinding_bench::set_traffic_bytes(traffic_kib * 1024);
    o.benchmark_flags = app.remaining();

    // A --scen names the queries of the --map before it.
    std::size_t next_map = 0, next_queries = 0;
    for (const CLI::Option* given : app.parse_order()) {
        if (given == map) {
            o.pairs.push_back({maps.at(next_map++), {}});
        } else if (given == scen) {
            if (o.pairs.empty() || !o.pairs.back().queries.empty()) {
                std::fprintf(stderr,
                             "pathfinding_bench: --scen %s: each --scen follows the --map it is for\n",
                             queries.at(next_queries).c_str());
                return kUsage;
            }
            o.pairs.back().queries = queries.at(next_queries++);
        }
    }
    for (pathfinding_bench::FilePair& pair : o.pairs) {
        if (pair.queries.empty()) pair.queries = pathfinding_bench::queries_beside(pair.map);
        if (pair.queries.empty()) {
            std::fprintf(stderr, "%s: no queries beside it; name them with --scen\n", pair.map.c_str());
            return kUsage;
        }
    }
    if (o.pairs.empty()) o.pairs = pathfinding_bench::pairs_in(QUILLON_GRIDS_DIR);
    return std::nullopt;
}

// Builds each line-mode level and hands its grid on; a level that cannot
// be built is passed over with a note, as are none at all.
template <class Use>
bool each_line_level(const Options& o, Use use) {
    const std::vector<std::string> names = pathfinding_bench::line_levels(o.content);
    if (names.empty())
        std::printf("no line-mode level in %s/levels: their grids are not timed\n", o.content.c_str());
    bool all = true;
    for (const std::string& name : names) {
        std::string why;
        const std::optional<pathfinding_bench::LevelGrid> level =
            pathfinding_bench::capture_level(o.content, name, why);
        if (!level) {
            std::printf("%s: passed over: %s\n", name.c_str(), why.c_str());
            continue;
        }
        all = use(*level) && all;
    }
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const std::optional<int> status = read_options(argc, argv, options)) return *status;
    if (options.export_to) {
        const std::filesystem::path folder = *options.export_to;
        return each_line_level(
                   options, [&](const auto& level) { return pathfinding_bench::export_level(level, folder); })
                   ? 0
                   : 1;
    }

    std::vector<char*> rest{argv[0]};
    for (std::string& flag : options.benchmark_flags) rest.push_back(flag.data());
    int rest_count = static_cast<int>(rest.size());
    benchmark::Initialize(&rest_count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(rest_count, rest.data())) return 1;
    if (!no_allocations_in_steady_state()) return 1;

    // A format of the user's choice goes to Google Benchmark's own reporter.
    const auto given = [&](std::string_view flag) {
        return std::any_of(options.benchmark_flags.begin(), options.benchmark_flags.end(),
                           [&](const std::string& a) { return a.starts_with(flag); });
    };
    const bool console = !given("--benchmark_format");
    const bool color = isatty(STDOUT_FILENO) != 0 && !given("--benchmark_color=false") &&
                       !given("--benchmark_color=no") && !given("--benchmark_color=0");
    pathfinding_bench::SummaryReporter reporter(color);

    bool files_read = true;
    for (const pathfinding_bench::FilePair& pair : options.pairs) {
        const std::optional<std::string> name = pathfinding_bench::register_file_pair(pair);
        if (name) reporter.add_pair(*name);
        files_read = name.has_value() && files_read;
    }
    if (options.levels) {
        each_line_level(options, [&reporter](const pathfinding_bench::LevelGrid& level) {
            std::printf("%s: its solution's play made %zu path requests on %zu states of the grid%s\n",
                        level.name.c_str(), level.played.size(), level.grid_states.size(),
                        level.won ? "" : " (and did not win)");
            pathfinding_bench::register_level(level);
            reporter.add_level(level.name);
            return true;
        });
    }

    if (console) {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    if (console) reporter.summarize();
    return files_read ? 0 : 1;
}

// Path requests on open and maze-like grids, several targets at once, and
// the obstacle scan.
//
// Before timing, the bench makes every kind of request a thousand times more
// after a warm-up and counts the heap allocations they cause: a request in
// steady state must cause none, since enemies ask for a path every physics step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/pathfinding/pathfinding_system.h"
#include "engine/physics/box_collider.h"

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

void report(benchmark::State& state, const Path& path) {
    state.counters["points"] = static_cast<double>(path.points.size());
    state.counters["reached"] = path.reached ? 1.0 : 0.0;
}

template <Layout layout>
void PointToPoint(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), layout);
    Path path;
    const Vec3 from = scene.near_corner(), to = scene.far_corner();
    for (auto _ : state) {
        scene.system.find_path(from, to, path);
        benchmark::DoNotOptimize(path.points.data());
    }
    report(state, path);
}

// From the middle to whichever of N random walkable nodes comes first.
template <Layout layout>
void SeveralTargets(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), layout);
    const std::vector<Vec3> targets = scene.walkable_targets(static_cast<int>(state.range(1)));
    const int middle =
        scene.graph->nearest_walkable(scene.at({scene.graph->width() / 2, scene.graph->depth() / 2}).xy());
    const Vec3 from = scene.graph->node_position(middle);
    Path path;
    for (auto _ : state) {
        scene.system.find_path(from, targets, path);
        benchmark::DoNotOptimize(path.points.data());
    }
    report(state, path);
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
    Path path;
    const Vec3 from = scene.near_corner(), to = scene.at(box);
    for (auto _ : state) {
        scene.system.find_path(from, to, path);
        benchmark::DoNotOptimize(path.points.data());
    }
    report(state, path);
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

double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

void repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", fastest);
}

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

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!no_allocations_in_steady_state()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The scan that closes the nodes under obstacle colliders, in one go or a
// band of rows at a time, and the grid component that owns a scene's graph.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/pathfinding/path_grid.h"
#include "engine/pathfinding/pathfinding_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/field_reader.h"
#include "engine/world/world.h"
#include "tests/pathfinding_support.h"

namespace {

using engine::BoxCollider;
using engine::GridGraph;
using engine::GridSettings;
using engine::Path;
using engine::PathfindingSystem;
using engine::PathGrid;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using pathfinding_test::centre;
using pathfinding_test::Drawing;

// A layer number, not a mask; small_grid shifts a bit by it to make the obstacle mask.
constexpr int kWalls = 8;

// Size is the full width and height, and the rotation is in degrees. The object stays owned by the
// world, so the reference must not be used after the object is destroyed.
SceneObject& box(World& world, Vec2 position, Vec2 size, float rotation = 0.0f, int layer = kWalls) {
    SceneObject& o = world.create_object("wall");
    o.transform().set_position(position);
    o.transform().set_local_rotation(rotation);
    o.set_layer(layer);
    o.add_component<BoxCollider>(size);
    return o;
}

// 8 x 6 nodes of 1 around the origin: node (x, y) spans [x - 4, x - 3] by [y - 3, y - 2].
GridSettings small_grid(float diameter = 1.0f) {
    GridSettings s;
    s.width = 8;
    s.depth = 6;
    s.obstacle_layers = 1u << kWalls;
    s.obstacle_diameter = diameter;
    return s;
}

// Goes from the highest y down, so that the result compares directly with a Drawing, whose first
// row is the top one.
Drawing drawn(const GridGraph& g) {
    Drawing rows;
    for (int y = g.depth() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < g.width(); ++x) row += g.walkable(g.node({x, y})) ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

TEST(GridScan, ClosesTheNodesThatObstaclesOverlap) {
    struct Box {
        Vec2 position, size;
        float rotation;
    };
    struct Case {
        const char* what;
        std::vector<Box> boxes;
        float diameter;
        Drawing expected;
    };
    // The box spans x -1.9 to -1.8 and y 0.1 to 0.2, and its node's centre is (-1.5, 0.5). A test
    // square of 0.5 begins at x -1.75 and misses it. Squares of 2 reach 1 from their centres, so
    // those of nodes (1, 2), (2, 2), (1, 3) and (2, 3) all meet it.
    const Box grain{{-1.85f, 0.15f}, {0.1f, 0.1f}, 0.0f};  // in node (2, 3), near its lower left corner
    const Case cases[] = {
        {"a box on grid lines closes its nodes, not the ones it touches",
         {{{-1.0f, 0.5f}, {2.0f, 1.0f}, 0.0f}},
         1.0f,
         {"........", "........", "..##....", "........", "........", "........"}},
        {"a small box closes its node",
         {grain},
         1.0f,
         {"........", "........", "..#.....", "........", "........", "........"}},
        {"a smaller test square lets it graze the node",
         {grain},
         0.5f,
         {"........", "........", "........", "........", "........", "........"}},
        {"a larger one keeps a margin round it",
         {grain},
         2.0f,
         {"........", "........", ".##.....", ".##.....", "........", "........"}},
        {"a turned box closes only what it covers, not its bounds",
         {{{0.5f, 0.5f}, {1.0f, 1.0f}, 45.0f}},
         1.0f,
         {"........", "....#...", "...###..", "....#...", "........", "........"}},
        {"boxes reaching past the edges close the edge nodes",
         {{{-8.5f, -2.5f}, {15.0f, 0.5f}, 0.0f}},
         1.0f,
         {"........", "........", "........", "........", "........", "###....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so that no boxes are left over from the one before.
        World world;
        for (const Box& b : c.boxes) box(world, b.position, b.size, b.rotation);
        GridGraph g(small_grid(c.diameter));
        g.scan(world.physics());
        EXPECT_EQ(drawn(g), c.expected);
    }
}

TEST(GridScan, OnlyEnabledCollidersOfActiveObjectsOnTheObstacleLayersBlock) {
    struct Case {
        const char* what;
        // Changes the obstacle after it is made and before the scan. The lambdas capture nothing,
        // which is what lets them convert to a plain function pointer.
        void (*prepare)(World&, SceneObject&);
        bool blocks;
    };
    // Layers 40 and -8 have no bit in a 32-bit mask. Shifting by 40 without a range check could
    // wrap round to bit 8, which is the obstacle layer itself.
    const Case cases[] = {
        {"an obstacle", [](World&, SceneObject&) {}, true},
        {"a trigger", [](World&, SceneObject& o) { o.get_component<BoxCollider>()->set_is_trigger(true); },
         true},
        {"another layer", [](World&, SceneObject& o) { o.set_layer(kWalls + 1); }, false},
        {"a layer no mask can name", [](World&, SceneObject& o) { o.set_layer(kWalls + 32); }, false},
        {"a negative layer", [](World&, SceneObject& o) { o.set_layer(-kWalls); }, false},
        {"a disabled collider",
         [](World&, SceneObject& o) { o.get_component<BoxCollider>()->set_enabled(false); }, false},
        {"a hidden object", [](World&, SceneObject& o) { o.set_active(false); }, false},
        {"under a hidden parent",
         [](World& w, SceneObject& o) {
             // The obstacle's own active flag stays set; it is hidden only through its parent.
             SceneObject& parent = w.create_object("parent");
             o.transform().set_parent(&parent);
             parent.set_active(false);
         },
         false},
        {"a destroyed object", [](World& w, SceneObject& o) { w.destroy_immediate(o); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        GridGraph g(small_grid());
        const Vec3 spot = centre(g, {5, 2});
        // The box is half a node wide and centred in node (5, 2), so it can close no other node.
        c.prepare(world, box(world, spot.xy(), {0.5f, 0.5f}));
        g.scan(world.physics());
        EXPECT_EQ(g.walkable(g.node({5, 2})), !c.blocks);
    }
}

TEST(GridScan, AScanInStepsEqualsTheWholeScanAndANodeByNodeQuery) {
    World world;
    // The seed fixes the generator's numbers, but the standard leaves the distributions' results
    // to the library, so the layout may differ between platforms. The checks therefore compare
    // scans with each other and bound the blocked count only loosely.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> along(-10.0f, 10.0f), extent(0.1f, 2.5f), angle(0.0f, 90.0f);
    for (int i = 0; i < 60; ++i) {
        // Centres reach 10 across and 6 up and down, beyond the grid's 18.5 by 11.5, so boxes can
        // also straddle its edges or miss it. Every third box is turned.
        box(world, {along(random), along(random) * 0.6f}, {extent(random), extent(random)},
            i % 3 == 0 ? angle(random) : 0.0f);
    }
    GridSettings s;
    s.center = {0.3f, -0.2f, 0.0f};
    s.width = 37;
    s.depth = 23;
    s.node_size = 0.5f;
    s.obstacle_layers = 1u << kWalls;
    s.obstacle_diameter = 0.8f;
    s.scan_rows_per_step = 4;
    GridGraph stepped(s), whole(s);

    stepped.begin_scan(world.physics());
    std::vector<float> progress;
    while (!stepped.scan_finished()) {
        progress.push_back(stepped.advance_scan());
        // Stops the loop if the scan never reports its end.
        ASSERT_LE(progress.size(), 6u);
    }
    // Five steps cover 20 rows and the sixth takes the remaining 3.
    ASSERT_EQ(progress.size(), 6u);  // 23 rows, 4 a step
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_LT(progress[i - 1], progress[i]);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(stepped.advance_scan(), 1.0f);  // nothing left to do

    whole.scan(world.physics());
    EXPECT_EQ(drawn(stepped), drawn(whole));
    EXPECT_EQ(whole.scan_count(), 1u);

    int blocked = 0;
    for (int n = 0; n < whole.node_count(); ++n) {
        // The side is 0.8 * 0.5 * 0.999 = 0.3996, a hair under the full test square, so that boxes
        // which merely touch it do not count, just as in the scan.
        const float side = s.obstacle_diameter * s.node_size * 0.999f;
        const bool covered = !world.physics().overlap_box(whole.node_position(n).xy(), {side, side}).empty();
        EXPECT_EQ(whole.walkable(n), !covered) << "node " << n;
        blocked += covered ? 1 : 0;
    }
    // Of the 851 nodes a fair share must be blocked and a fair share open; on a nearly uniform
    // grid the comparisons above would prove little.
    EXPECT_GT(blocked, 100);
    EXPECT_LT(blocked, whole.node_count() - 100);
}

TEST(GridScan, PathsUseTheLastFinishedScanUntilTheNextOneEnds) {
    World world;
    auto& system = world.service<PathfindingSystem>();
    GridSettings s = small_grid();
    // The 6 rows take three steps, so the old grid is asked for a path three times while the scan
    // is under way.
    s.scan_rows_per_step = 2;
    GridGraph& g = system.add_graph(s);
    // A wall across the grid at x 4, taken at the scan's beginning.
    SceneObject& wall = box(world, {0.5f, 0.0f}, {1.0f, 6.0f});
    const Vec3 from = centre(g, {1, 1}), to = centre(g, {6, 1});
    Path p;
    system.begin_scan();
    // The scan took its obstacles in begin_scan, so the wall still closes its nodes when the scan
    // ends, although the object is gone.
    world.destroy_immediate(wall);  // too late for this scan
    while (!system.scan_finished()) {
        system.find_path(from, to, p);
        EXPECT_TRUE(p.reached) << "the grid before the scan is still in use";
        system.advance_scan();
    }
    system.find_path(from, to, p);
    EXPECT_FALSE(p.reached);
    // A goal that cannot be reached gives a path to the reachable node nearest to it, here the one
    // just before the wall at x 4.
    EXPECT_EQ(p.end(), centre(g, {3, 1}));
}

TEST(GridScan, ARescanAfterAnObstacleMovesChangesWhatCanBeReached) {
    World world;
    // Two rooms split by a wall at x 4 with a doorway at row 2, which a door closes.
    box(world, {0.5f, 1.5f}, {1.0f, 3.0f});
    // The upper wall covers rows 3 to 5 and this one rows 0 and 1, which leaves row 2 for the
    // door.
    box(world, {0.5f, -2.0f}, {1.0f, 2.0f});
    SceneObject& door = box(world, {0.5f, -0.5f}, {1.0f, 1.0f});
    SceneObject& grid = world.create_object("grid");
    // The component scans when it is added, so the walls and the door have to exist by now.
    grid.add_component<PathGrid>(small_grid());
    auto& system = world.service<PathfindingSystem>();
    GridGraph& g = *grid.get_component<PathGrid>()->graph();
    const Vec3 from = centre(g, {0, 5}), to = centre(g, {7, 0});

    struct Step {
        const char* what;
        Vec2 door_at;
        bool reached;
    };
    // The open position puts the door in node (0, 0), a corner of the left room where it blocks no
    // way between the two ends.
    const Step steps[] = {
        {"closed when the grid was made", {0.5f, -0.5f}, false},
        {"opened", {-3.5f, -2.5f}, true},
        {"closed again", {0.5f, -0.5f}, false},
    };
    bool first = true;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        door.transform().set_position(step.door_at);
        // The first step relies on the scan made with the component; the later ones need a new
        // scan to notice that the door has moved.
        if (!first) {
            // As a level does it: one step of the scan per frame.
            system.begin_scan();
            int frames = 0;
            while (!system.scan_finished()) {
                world.run_frame(1.0f / 60.0f);
                system.advance_scan();
                ASSERT_LT(++frames, 100);
            }
        }
        first = false;
        Path p;
        system.find_path(from, to, p);
        EXPECT_EQ(p.reached, step.reached);
        // Holds for the unreached goal too: the partial path must also keep to walkable nodes.
        EXPECT_TRUE(pathfinding_test::walkable_steps(g, p));
    }
}

TEST(PathGridComponent, OwnsItsGraphForItsLifetime) {
    World world;
    auto& system = world.service<PathfindingSystem>();
    box(world, {0.5f, 0.5f}, {0.5f, 0.5f});
    SceneObject& holder = world.create_object("grid");
    PathGrid& grid = holder.add_component<PathGrid>(small_grid());
    ASSERT_NE(grid.graph(), nullptr);
    EXPECT_EQ(system.graph(), grid.graph());
    EXPECT_FALSE(grid.graph()->walkable(grid.graph()->node({4, 3})));  // scanned when made

    // The copy makes a graph of its own; sharing one would leave a dangling pointer when either
    // object is destroyed.
    SceneObject& copy = world.instantiate(holder);
    ASSERT_EQ(system.graph_count(), 2u);
    EXPECT_NE(copy.get_component<PathGrid>()->graph(), grid.graph());

    GridSettings wider = small_grid();
    wider.width = 12;
    grid.set_settings(wider);
    ASSERT_NE(grid.graph(), nullptr);
    EXPECT_EQ(grid.graph()->width(), 12);
    // Still two: the new settings replace the grid's graph and do not add another beside it.
    EXPECT_EQ(system.graph_count(), 2u);

    world.destroy_immediate(copy);
    EXPECT_EQ(system.graph_count(), 1u);
    EXPECT_EQ(system.graph(), grid.graph());

    SceneObject& unscanned = world.create_object("lazy");
    // Hidden before the component is added, as otherwise the graph would be made at once, like the
    // holder's.
    unscanned.set_active(false);
    PathGrid& lazy = unscanned.add_component<PathGrid>(small_grid(), false);
    EXPECT_EQ(lazy.graph(), nullptr);  // made when the object is first shown
    unscanned.set_active(true);
    ASSERT_NE(lazy.graph(), nullptr);
    // The box still stands in node (4, 3), which is open here because this grid was told not to
    // scan when created.
    EXPECT_TRUE(lazy.graph()->walkable(lazy.graph()->node({4, 3})));

    // This destruction waits for the end of a frame, so the graph count is checked only after one
    // has run.
    world.destroy(holder);
    world.run_frame(0.02f);
    EXPECT_EQ(system.graph_count(), 1u);
    EXPECT_EQ(system.graph(), lazy.graph());
}

TEST(PathGridComponent, TakesItsSettingsFromASceneDocument) {
    // A component without an object is enough here, since only its settings are read.
    PathGrid grid;
    const auto fields = engine::json::Json::parse(R"({"center": [1.5, -2], "width": 20, "depth": 12,
        "node_size": 0.4, "obstacle_layers": 2147483776, "obstacle_diameter": 0.9,
        "scan_rows_per_step": 3, "scan_when_created": false})");
    engine::FieldReader::read(
        engine::json::Place(fields, "doc.json", engine::json::Path::scope("grid").member("PathGrid")), grid);
    const GridSettings& s = grid.settings();
    EXPECT_EQ(s.center, Vec3(1.5f, -2.0f, 0.0f));
    EXPECT_EQ(s.width, 20);
    EXPECT_EQ(s.depth, 12);
    EXPECT_FLOAT_EQ(s.node_size, 0.4f);
    // 2147483776 is 2^31 + 2^7. It does not fit a signed 32-bit number, so the mask must be read
    // as unsigned to keep its top bit.
    EXPECT_EQ(s.obstacle_layers, (1u << 31) | (1u << 7));
    EXPECT_FLOAT_EQ(s.obstacle_diameter, 0.9f);
    EXPECT_EQ(s.scan_rows_per_step, 3);
    EXPECT_FALSE(grid.scan_when_created());
}

TEST(PathfindingScans, TheSystemScansEveryGridAndReportsTheSlowest) {
    World world;
    auto& system = world.service<PathfindingSystem>();
    // With no graphs there is nothing left to scan, which counts as finished.
    EXPECT_TRUE(system.scan_finished());
    GridSettings quick = small_grid();
    quick.scan_rows_per_step = 6;
    GridSettings slow = small_grid();
    slow.scan_rows_per_step = 2;
    system.add_graph(quick);
    system.add_graph(slow);
    system.begin_scan();
    EXPECT_FALSE(system.scan_finished());
    // The quick grid does its 6 rows in this one step, but the system reports the least progress
    // of its grids: 2 rows of 6 for the slow one.
    EXPECT_FLOAT_EQ(system.advance_scan(), 2.0f / 6.0f);
    EXPECT_TRUE(system.graph(0)->scan_finished());
    EXPECT_FLOAT_EQ(system.advance_scan(), 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(system.advance_scan(), 1.0f);
    EXPECT_TRUE(system.scan_finished());
}

}  // namespace

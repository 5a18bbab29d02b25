// Path requests: shortest paths around walls, targets that cannot be
// reached, several targets at once, and awkward starts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/pathfinding/pathfinding_system.h"
#include "engine/world/world.h"
#include "tests/pathfinding_support.h"

namespace {

using engine::GridGraph;
using engine::GridPoint;
using engine::Path;
using engine::PathfindingSystem;
using engine::Vec3;
using engine::World;
using pathfinding_test::centre;
using pathfinding_test::Drawing;
using pathfinding_test::length_of;
using pathfinding_test::paint;
using pathfinding_test::point_at;
using pathfinding_test::reference_distances;
using pathfinding_test::settings_for;
using pathfinding_test::walkable_steps;

struct Grid {
    World world;
    PathfindingSystem& system = world.service<PathfindingSystem>();
    GridGraph& graph;
    explicit Grid(const Drawing& map, float node_size = 1.0f)
        : graph(system.add_graph(settings_for(map, node_size))) {
        paint(graph, map);
    }
    Path find(Vec3 from, Vec3 to) {
        Path p;
        system.find_path(from, to, p);
        return p;
    }
    Path find(Vec3 from, const std::vector<Vec3>& targets) {
        Path p;
        system.find_path(from, targets, p);
        return p;
    }
    Vec3 at(GridPoint p) const { return centre(graph, p); }
};

// Seeded random rooms: each node blocked with the given chance in a hundred.
Drawing random_rooms(std::mt19937& random, int width, int depth, int blocked_percent) {
    Drawing map(static_cast<std::size_t>(depth), std::string(static_cast<std::size_t>(width), '.'));
    for (std::string& row : map) {
        for (char& c : row)
            c = std::uniform_int_distribution<int>(0, 99)(random) < blocked_percent ? '#' : '.';
    }
    return map;
}

TEST(PathSearch, GoesRoundAWallThroughItsGapWithoutCuttingCorners) {
    // clang-format off
    const Drawing map = {
        "..........",  // the gap, at the top
        ".....#....",
        ".....#....",
        ".....#....",
        ".....#....",
        ".....#....",
        ".....#....",
        ".....#....",
        ".....#....",
        ".....#....",
    };
    // clang-format on
    for (const float node_size : {1.0f, 0.25f}) {
        Grid g(map, node_size);
        const Path p = g.find(g.at({1, 1}), g.at({8, 1}));
        ASSERT_TRUE(p.reached);
        EXPECT_EQ(p.target, 0);
        EXPECT_FALSE(p.start_moved);
        EXPECT_TRUE(walkable_steps(g.graph, p));
        EXPECT_EQ(p.points.front(), g.at({1, 1}));
        EXPECT_EQ(p.end(), g.at({8, 1}));
        // Up to (4, 9), two side steps through the gap (the wall's top closes
        // both diagonals), then down: 3 + 2 diagonals and 5 + 2 + 6 side steps.
        EXPECT_NEAR(length_of(g.graph, p), 13.0 + 5.0 * std::sqrt(2.0), 1e-3);
    }
}

// Seeded random rooms: every path is checked step by step and its length
// against a plain Dijkstra over the drawing.
TEST(PathSearch, MatchesAPlainDijkstraOnRandomGrids) {
    std::mt19937 random(7);
    int reachable = 0, unreachable = 0;
    for (int round = 0; round < 12; ++round) {
        const int width = 12 + round * 2, depth = 30 - round;
        const Drawing map = random_rooms(random, width, depth, 30);
        Grid g(map);
        const auto random_point = [&] {
            return GridPoint{std::uniform_int_distribution<int>(0, width - 1)(random),
                             std::uniform_int_distribution<int>(0, depth - 1)(random)};
        };
        for (int pair = 0; pair < 12; ++pair) {
            const GridPoint from = random_point(), to = random_point();
            if (!pathfinding_test::open_in(map, from.x, from.y)) continue;
            SCOPED_TRACE(testing::Message() << "round " << round << " from " << from.x << "," << from.y
                                            << " to " << to.x << "," << to.y);
            const std::vector<double> distances = reference_distances(map, from);
            const Path p = g.find(g.at(from), g.at(to));
            ASSERT_FALSE(p.empty());
            EXPECT_EQ(p.points.front(), g.at(from));
            EXPECT_TRUE(walkable_steps(g.graph, p));
            const double best = distances[static_cast<std::size_t>(g.graph.node(to))];
            if (best >= 0.0) {
                ++reachable;
                EXPECT_TRUE(p.reached);
                EXPECT_EQ(p.end(), g.at(to));
                EXPECT_NEAR(length_of(g.graph, p), best, 1e-3 * best + 1e-6);
                continue;
            }
            ++unreachable;
            // The end is a node the start reaches, none nearer to the target, by a shortest path.
            EXPECT_FALSE(p.reached);
            EXPECT_EQ(p.target, 0);
            float nearest = std::numeric_limits<float>::max();
            for (int n = 0; n < g.graph.node_count(); ++n) {
                if (distances[static_cast<std::size_t>(n)] >= 0.0)
                    nearest = std::min(nearest, engine::distance(g.graph.node_position(n), g.at(to)));
            }
            EXPECT_FLOAT_EQ(engine::distance(p.end(), g.at(to)), nearest);
            const double to_end =
                distances[static_cast<std::size_t>(g.graph.node(point_at(g.graph, p.end())))];
            EXPECT_NEAR(length_of(g.graph, p), to_end, 1e-3 * to_end + 1e-6);
        }
    }
    EXPECT_GT(reachable, 30);  // both kinds of request were met
    EXPECT_GT(unreachable, 10);
}

// Two rooms joined by a gap at x 7; a closed box in the lower room.
// clang-format off
const Drawing kRooms = {
    "..........",
    "..........",
    "#######.##",
    "..........",
    ".......###",
    ".......#.#",
    ".......###",
};
// clang-format on

// Requests whose straight route (the diagonal steps, then the side steps) is
// open are answered without a search. Each answer must cost what Dijkstra
// finds, cut no corner, and be node for node what the search itself gives,
// which is how the follower keeps walking the same way.
// clang-format off
const Drawing kSight = {
    "............",
    "............",
    "....#.......",
    "...#........",
    "............",
    "......####..",
    "............",
    "............",
};
// clang-format on

struct SightCase {
    const char* what;
    Vec3 from;
    std::vector<Vec3> targets;
    bool straight;  // answered without a search
};

// Runs each case on two grids, one that searches every request, and checks
// the answers against each other and against Dijkstra.
void expect_straight_answers(const Drawing& map, const std::vector<SightCase>& cases) {
    Grid fast(map), searching(map);
    fast.system.remember_searches(false);  // the straight routes are under test, not the memory
    searching.system.use_straight_routes(false);
    for (const SightCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = fast.system.straight_answers();
        const Path got = fast.find(c.from, c.targets);
        EXPECT_EQ(fast.system.straight_answers() - before, c.straight ? 1u : 0u);
        const Path want = searching.find(c.from, c.targets);
        EXPECT_EQ(searching.system.straight_answers(), 0u);
        EXPECT_EQ(got.points, want.points);
        EXPECT_EQ(got.reached, want.reached);
        EXPECT_EQ(got.target, want.target);
        EXPECT_EQ(got.start_moved, want.start_moved);
        ASSERT_FALSE(got.empty());
        EXPECT_TRUE(walkable_steps(fast.graph, got));
        const std::vector<double> distances =
            reference_distances(map, point_at(fast.graph, got.points.front()));
        const double shortest =
            distances[static_cast<std::size_t>(fast.graph.node(point_at(fast.graph, got.end())))];
        EXPECT_NEAR(length_of(fast.graph, got), shortest, 1e-5);
    }
}

TEST(PathSearch, AStraightRouteInSightIsAnsweredWithoutASearchAndAsTheSearchWould) {
    Grid g(kSight);
    const auto at = [&](int x, int y) { return g.at({x, y}); };
    const std::vector<SightCase> cases = {
        {"open: diagonals, then side steps", at(0, 0), {at(11, 3)}, true},
        {"open, the other way round", at(11, 7), {at(1, 3)}, true},
        {"along a row", at(0, 6), {at(11, 6)}, true},
        {"along a column", at(11, 0), {at(11, 7)}, true},
        {"a diagonal between two blocked corners", at(3, 5), {at(4, 4)}, false},
        {"a diagonal past one blocked corner", at(3, 3), {at(4, 4)}, false},
        {"under a wall's end", at(4, 0), {at(6, 1)}, true},
        {"the goal behind a wall", at(7, 0), {at(7, 4)}, false},
        {"the straight route blocked, another as short", at(2, 3), {at(6, 5)}, false},
        {"start on the goal", at(5, 3), {at(5, 3)}, true},
        {"start and goal in one node, off their centres",
         at(5, 3) + Vec3(0.3f, -0.2f),
         {at(5, 3) + Vec3(-0.4f, 0.4f)},
         true},
        {"a side neighbour", at(5, 3), {at(6, 3)}, true},
        {"a diagonal neighbour", at(5, 3), {at(4, 2)}, true},
        {"a target off the grid: towards the nearest node", at(1, 1), {Vec3(-40.0f, at(0, 4).y)}, true},
        {"a start off the grid: from the nearest node", Vec3(40.0f, at(11, 1).y), {at(8, 0)}, true},
        {"a start on a wall: from the nearest node", at(4, 5), {at(8, 4)}, true},
        {"the nearest of several in sight", at(1, 1), {at(10, 7), at(3, 2), at(0, 6)}, true},
        {"two as near as each other: the search decides", at(5, 3), {at(3, 3), at(7, 3)}, false},
        {"the nearest behind a wall, a farther one in sight", at(7, 0), {at(7, 4), at(0, 0)}, false},
        {"a target named twice", at(0, 0), {at(2, 2), at(2, 2)}, true},
    };
    expect_straight_answers(kSight, cases);
}

// Seeded random rooms, sparse enough that many routes are straight: every
// answer is the search's own.
TEST(PathSearch, StraightAnswersOnRandomGridsAreTheSearchsOwn) {
    std::mt19937 random(23);
    for (int round = 0; round < 6; ++round) {
        const int width = 14 + round * 3, depth = 22 - round;
        const Drawing map = random_rooms(random, width, depth, 8);
        Grid probe(map);
        const auto random_point = [&] {
            return probe.at({std::uniform_int_distribution<int>(0, width - 1)(random),
                             std::uniform_int_distribution<int>(0, depth - 1)(random)});
        };
        std::vector<SightCase> cases;
        int straight = 0;
        for (int request = 0; request < 40; ++request) {
            const Vec3 from = random_point();
            std::vector<Vec3> targets{random_point()};
            if (request % 4 == 0) targets.push_back(random_point());
            // Whether the route is straight is what the probe says; the checks
            // are the answers' equality with the search and with Dijkstra.
            const std::uint64_t before = probe.system.straight_answers();
            probe.find(from, targets);
            const bool is_straight = probe.system.straight_answers() != before;
            straight += is_straight ? 1 : 0;
            cases.push_back({"random", from, targets, is_straight});
        }
        SCOPED_TRACE(testing::Message() << "round " << round);
        expect_straight_answers(map, cases);
        EXPECT_GT(straight, 4);
        EXPECT_LT(straight, 40);
    }
}

TEST(PathSearch, ATargetThatCannotBeReachedEndsAtTheNearestReachableNode) {
    Grid g(kRooms);
    struct Case {
        const char* what;
        Vec3 target;
        Vec3 end;
    };
    const Case cases[] = {
        {"inside the closed box", g.at({8, 1}) + Vec3(0.3f, 0.3f), g.at({8, 3})},
        {"on the box's wall", g.at({9, 2}) + Vec3(0.2f, 0.0f), g.at({9, 3})},
        {"off the grid", Vec3(40.0f, g.at({0, 3}).y), g.at({9, 3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Path p = g.find(g.at({0, 0}), c.target);
        EXPECT_FALSE(p.reached);
        EXPECT_EQ(p.target, 0);
        EXPECT_EQ(p.end(), c.end);
        EXPECT_TRUE(walkable_steps(g.graph, p));
    }
}

TEST(PathSearch, SeveralTargetsEndAtTheOneNearestAlongTheGrid) {
    Grid g(kRooms);
    const Vec3 start = g.at({1, 3});
    const Vec3 over_the_wall = g.at({1, 5});  // two nodes away as the crow flies, fourteen by the gap
    const Vec3 down_the_room = g.at({6, 0});
    const Vec3 boxed_in = g.at({8, 1}) + Vec3(0.3f, 0.3f);  // nearest reachable node: (8, 3)
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<Vec3> targets;
        int target;
        bool reached;
        Vec3 end;
    };
    const Case cases[] = {
        {"nearest by the grid, not by the crow",
         {over_the_wall, down_the_room, boxed_in},
         1,
         true,
         down_the_room},
        {"a target that cannot be reached does not count", {boxed_in, over_the_wall}, 1, true, over_the_wall},
        {"two targets on one node: the earlier",
         {down_the_room + Vec3(0.3f, 0.1f), down_the_room},
         0,
         true,
         down_the_room},
        {"a point that is not finite is passed over",
         {Vec3(nan, 0.0f), down_the_room},
         1,
         true,
         down_the_room},
        {"none reachable: the one approached most closely",
         {Vec3(30.0f, 30.0f), boxed_in},
         1,
         false,
         g.at({8, 3})},
        {"no targets: the start alone", {}, -1, false, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Path p = g.find(start, c.targets);
        EXPECT_EQ(p.target, c.target);
        EXPECT_EQ(p.reached, c.reached);
        EXPECT_EQ(p.end(), c.end);
        EXPECT_TRUE(walkable_steps(g.graph, p));
    }
    // The same request towards one target alone costs the same length as inside the set.
    const Path alone = g.find(start, down_the_room);
    EXPECT_NEAR(length_of(g.graph, alone), length_of(g.graph, g.find(start, cases[0].targets)), 1e-6);
}

TEST(PathSearch, AStartOnABlockedNodeOrOffTheGridMovesToTheNearestWalkableOne) {
    Grid g(kRooms);
    struct Case {
        const char* what;
        Vec3 from;
        Vec3 first;
        bool moved;
    };
    const Case cases[] = {
        {"on the wall, nearer the lower room", g.at({3, 4}) + Vec3(0.0f, -0.2f), g.at({3, 3}), true},
        {"on the wall, nearer the upper room", g.at({3, 4}) + Vec3(0.0f, 0.2f), g.at({3, 5}), true},
        {"off the grid", g.at({0, 0}) + Vec3(-3.0f, 0.0f), g.at({0, 0}), true},
        {"inside a node, off its centre", g.at({2, 2}) + Vec3(0.4f, -0.4f), g.at({2, 2}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Path p = g.find(c.from, g.at({0, 6}));
        EXPECT_EQ(p.points.front(), c.first);
        EXPECT_EQ(p.start_moved, c.moved);
        EXPECT_TRUE(p.reached);
        EXPECT_TRUE(walkable_steps(g.graph, p));
    }
}

TEST(PathSearch, NoGridNoWalkableNodeOrNoFiniteStartGivesAnEmptyPath) {
    World world;
    auto& system = world.service<PathfindingSystem>();
    Path p;
    p.points.push_back({1, 2, 3});
    system.find_path({0, 0, 0}, {1, 1, 0}, p);
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(p.target, -1);

    GridGraph& graph = system.add_graph(settings_for({"...", "..."}));
    system.find_path({std::numeric_limits<float>::infinity(), 0, 0}, {0, 0, 0}, p);
    EXPECT_TRUE(p.empty());
    graph.set_all_walkable(false);
    system.find_path({0, 0, 0}, {1, 0, 0}, p);
    EXPECT_TRUE(p.empty());
    EXPECT_FALSE(p.reached);
}

TEST(PathRequests, TheCallbackGetsThePathBeforeTheCallReturnsAndNestedRequestsGetTheirOwn) {
    Grid g(kRooms);
    std::vector<Vec3> outer_before, outer_after, inner;
    int calls = 0;
    g.system.request_path(g.at({0, 0}), g.at({9, 6}), [&](const Path& outer) {
        ++calls;
        outer_before = outer.points;
        g.system.request_path(g.at({9, 6}), g.at({1, 1}), [&](const Path& nested) {
            ++calls;
            inner = nested.points;
        });
        outer_after = outer.points;
    });
    EXPECT_EQ(calls, 2);
    ASSERT_FALSE(outer_before.empty());
    EXPECT_EQ(outer_before.back(), g.at({9, 6}));
    EXPECT_EQ(outer_after, outer_before);
    ASSERT_FALSE(inner.empty());
    EXPECT_EQ(inner.back(), g.at({1, 1}));
}

TEST(PathRequests, ARequestRunsOnTheGridUnderItsStart) {
    World world;
    auto& system = world.service<PathfindingSystem>();
    engine::GridSettings left = settings_for({"....", "...."});
    engine::GridSettings right = left;
    right.center = {100.0f, 0.0f, 0.0f};
    system.add_graph(left);
    GridGraph& second = system.add_graph(right);
    ASSERT_EQ(system.graph(1), &second);
    Path p;
    system.find_path({99.5f, 0.5f, 0.0f}, {101.5f, -0.5f, 0.0f}, p);
    EXPECT_TRUE(p.reached);
    EXPECT_EQ(p.end(), Vec3(101.5f, -0.5f, 0.0f));
    system.find_path({500.0f, 0.0f, 0.0f}, {1.5f, 0.5f, 0.0f}, p);  // under neither: the first grid
    EXPECT_TRUE(p.reached);
    EXPECT_EQ(p.end(), Vec3(1.5f, 0.5f, 0.0f));
    system.remove_graph(second);
    EXPECT_EQ(system.graph_count(), 1u);
    EXPECT_EQ(system.graph(1), nullptr);
}

}  // namespace

// Remembered searches answer exactly what a new search would, through walls
// put up and taken down between requests that repeat, and skip the search
// when they may.
TEST(PathSearch, RememberedSearchesAnswerAsNewOnesAcrossGridChanges) {
    std::mt19937 random(11);
    const int width = 16, depth = 12;
    const Drawing map = random_rooms(random, width, depth, 25);
    Grid fresh(map);
    fresh.system.remember_searches(false);
    Grid remembering(map);
    const auto random_point = [&] {
        return GridPoint{std::uniform_int_distribution<int>(0, width - 1)(random),
                         std::uniform_int_distribution<int>(0, depth - 1)(random)};
    };
    // A few starts and targets asked for again and again, as chasers do.
    std::vector<GridPoint> starts, targets;
    for (int i = 0; i < 5; ++i) {
        starts.push_back(random_point());
        targets.push_back(random_point());
    }
    for (int request = 0; request < 400; ++request) {
        if (request % 25 == 24) {
            const GridPoint wall = random_point();
            const bool open = !fresh.graph.walkable(fresh.graph.node(wall));
            fresh.graph.set_walkable(fresh.graph.node(wall), open);
            remembering.graph.set_walkable(remembering.graph.node(wall), open);
        }
        // Each request four times running.
        const std::size_t turn = static_cast<std::size_t>(request / 4);
        const GridPoint from = starts[turn % 5];
        std::vector<Vec3> to{fresh.at(targets[turn / 5 % 5])};
        if (turn % 3 == 0) to.push_back(fresh.at(targets[turn % 4]));
        SCOPED_TRACE(testing::Message() << "request " << request);
        const Path want = fresh.find(fresh.at(from), to);
        const Path got = remembering.find(remembering.at(from), to);
        EXPECT_EQ(got.points, want.points);
        EXPECT_EQ(got.reached, want.reached);
        EXPECT_EQ(got.target, want.target);
        EXPECT_EQ(got.start_moved, want.start_moved);
    }
    // Only searches that reach a target are remembered; a cut-off target is searched again.
    EXPECT_LT(remembering.system.expanded_nodes(), fresh.system.expanded_nodes() * 3 / 4);
}

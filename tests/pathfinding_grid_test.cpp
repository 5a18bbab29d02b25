// The grid's geometry, its links between nodes and its regions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/pathfinding/grid_graph.h"
#include "tests/pathfinding_support.h"

namespace {

using engine::GridGraph;
using engine::GridPoint;
using engine::GridSettings;
using engine::Vec2;
using engine::Vec3;
using pathfinding_test::centre;
using pathfinding_test::Drawing;
using pathfinding_test::graph_of;

GridGraph four_by_two() {
    GridSettings s;
    s.center = {10.0f, -2.0f, 3.0f};
    s.width = 4;
    s.depth = 2;
    s.node_size = 0.5f;
    return GridGraph(s);
}

TEST(GridGeometry, NodesTileTheRectangleAroundTheCentre) {
    const GridGraph g = four_by_two();
    // The grid spans x 9..11 and y -2.5..-1.5; nodes carry the centre's depth.
    EXPECT_EQ(centre(g, {0, 0}), Vec3(9.25f, -2.25f, 3.0f));
    EXPECT_EQ(centre(g, {3, 1}), Vec3(10.75f, -1.75f, 3.0f));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vec2 point;
        int at;       // node_at
        int nearest;  // nearest_node
    };
    const Case cases[] = {
        {{9.25f, -2.25f}, 0, 0},
        {{9.6f, -1.6f}, g.node({1, 1}), g.node({1, 1})},
        {{9.0f, -2.5f}, 0, 0},                             // the lower left corner belongs to the grid
        {{11.0f, -1.5f}, g.node({3, 1}), g.node({3, 1})},  // so does the upper right one
        {{8.9f, -2.0f}, GridGraph::kNoNode, g.node({0, 1})},
        {{30.0f, 40.0f}, GridGraph::kNoNode, g.node({3, 1})},
        {{1e30f, -1e30f}, GridGraph::kNoNode, g.node({3, 0})},
        {{nan, -2.0f}, GridGraph::kNoNode, GridGraph::kNoNode},
        {{inf, -2.0f}, GridGraph::kNoNode, GridGraph::kNoNode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(g.node_at(c.point), c.at);
        EXPECT_EQ(g.nearest_node(c.point), c.nearest);
    }
}

TEST(GridGeometry, SettingsOutOfRangeAreBroughtIntoRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        GridSettings in;
        int width, depth;
        float node_size, diameter;
        int rows_per_step;
    };
    const auto make = [](int w, int d, float size, float diameter, int rows, Vec3 c = {}) {
        GridSettings s;
        s.width = w;
        s.depth = d;
        s.node_size = size;
        s.obstacle_diameter = diameter;
        s.scan_rows_per_step = rows;
        s.center = c;
        return s;
    };
    const Case cases[] = {
        {make(0, -5, 0.0f, 0.0f, 0), 1, 1, 1.0f, 0.01f, 1},
        {make(5000, 3, -2.0f, 40.0f, -3), GridGraph::kMaxSide, 3, 1.0f, 16.0f, 1},
        {make(3, 3, nan, nan, 2, {nan, 1, 2}), 3, 3, 1.0f, 1.0f, 2},
        {make(5, 3, 1e38f, 0.5f, 2), 5, 3, 1.0f, 0.5f, 2},  // a grid that would span more than a float holds
    };
    for (const Case& c : cases) {
        const GridGraph g(c.in);
        EXPECT_EQ(g.width(), c.width);
        EXPECT_EQ(g.depth(), c.depth);
        EXPECT_EQ(g.node_size(), c.node_size);
        EXPECT_EQ(g.settings().obstacle_diameter, c.diameter);
        EXPECT_EQ(g.settings().scan_rows_per_step, c.rows_per_step);
        EXPECT_TRUE(std::isfinite(g.node_position(0).x));
        for (int n = 0; n < g.node_count(); ++n) ASSERT_TRUE(g.walkable(n));
    }
}

int link_count(const GridGraph& g, GridPoint p) {
    int count = 0;
    for (int k = 0; k < 8; ++k) count += (g.links(g.node(p)) >> k) & 1;
    return count;
}

TEST(GridLinks, DiagonalsNeedBothSideNodesOpen) {
    // clang-format off
    const Drawing map = {
        "....",
        ".#..",
        "....",
        "...#",
    };
    // clang-format on
    GridGraph g = graph_of(map);
    struct Case {
        GridPoint node;
        int links;
    };
    const Case cases[] = {
        {{0, 0}, 3},  // corner: east, north, north-east
        {{0, 2}, 2},  // beside the block and the edge: only north and south
        {{2, 1}, 6},  // the diagonals into both blocks are closed
        {{1, 2}, 0},  // blocked nodes have no links
        {{1, 1}, 5},  // below the block: no north and neither diagonal beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.node.x << ", " << c.node.y);
        EXPECT_EQ(link_count(g, c.node), c.links);
    }
    // Opening the block gives every neighbour its links back at once.
    g.set_walkable(g.node({1, 2}), true);
    EXPECT_EQ(link_count(g, {1, 1}), 8);
    EXPECT_EQ(link_count(g, {0, 2}), 5);
}

TEST(GridRegions, NodesMeetingOnlyAtACornerAreApart) {
    // clang-format off
    const Drawing map = {
        "..#...",
        "..#...",
        "###.##",
        "...#..",
        "...#..",
    };
    // clang-format on
    GridGraph g = graph_of(map);
    const int top_left = g.region(g.node({0, 4}));
    const int top_right = g.region(g.node({5, 4}));
    const int bottom_left = g.region(g.node({0, 0}));
    const int bottom_right = g.region(g.node({5, 0}));
    EXPECT_EQ(top_right, g.region(g.node({3, 2})));  // the gap joins the top right room
    EXPECT_NE(top_left, top_right);
    EXPECT_NE(bottom_left, bottom_right);
    EXPECT_NE(bottom_right, top_right);  // the gap touches the lower right room only at a corner
    EXPECT_EQ(g.region(g.node({2, 4})), GridGraph::kNoRegion);

    g.set_walkable(g.node({3, 1}), true);  // a door between the lower rooms
    EXPECT_EQ(g.region(g.node({0, 0})), g.region(g.node({5, 0})));
    EXPECT_NE(g.region(g.node({0, 0})), g.region(g.node({0, 4})));
}

TEST(GridRegions, NearestWalkableNodeCanBeLimitedToARegion) {
    // clang-format off
    const Drawing map = {
        ".....",
        ".###.",
        ".#.#.",
        ".###.",
        ".....",
    };
    // clang-format on
    GridGraph g = graph_of(map);
    const int ring = g.region(g.node({0, 0}));
    const int cell = g.region(g.node({2, 2}));
    ASSERT_NE(ring, cell);
    const Vec2 on_wall = centre(g, {2, 3}).xy() + Vec2{0.1f, -0.3f};
    EXPECT_EQ(g.nearest_walkable(on_wall), g.node({2, 2}));
    EXPECT_EQ(g.nearest_walkable(on_wall, ring), g.node({2, 4}));
    EXPECT_EQ(g.nearest_walkable(centre(g, {2, 2}).xy(), ring),
              g.node({2, 0}));  // four tie: the lowest number
    EXPECT_EQ(g.nearest_walkable({100.0f, 0.2f}, cell), g.node({2, 2}));
    g.set_all_walkable(false);
    EXPECT_EQ(g.nearest_walkable({0, 0}), GridGraph::kNoNode);
}

}  // namespace

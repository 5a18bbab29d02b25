// The grid files shared with other path-finding libraries: maps drawn top
// row first, queries with rows counted from the top, and what is refused.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/pathfinding/grid_map_file.h"
#include "tests/pathfinding_support.h"

namespace {

using engine::GridFileError;
using engine::GridMap;
using engine::GridPoint;
using engine::GridQuery;
using pathfinding_test::Drawing;

// Wraps the text in a stream, because the reader takes one. A GridFileError passes straight
// through, which lets expect_refused take this function as its reader.
GridMap map_from(const std::string& text) {
    std::istringstream in(text);
    return engine::read_grid_map(in);
}

std::vector<GridQuery> queries_from(const std::string& text) {
    std::istringstream in(text);
    return engine::read_grid_queries(in);
}

// One malformed text and a piece of the message it must cause. The piece is searched for inside
// the whole message, so a case may give just the beginning, such as the line number and the
// offending field.
struct Refusal {
    const char* text;
    const char* says;  // a part of the message
};

// Passes a case only if reading it throws a GridFileError whose message contains the expected
// part. The checks are non-fatal, so after a failed case the remaining ones still run. An
// exception of another type is not caught here and leaves the loop.
template <std::size_t N, class Read>
void expect_refused(const Refusal (&cases)[N], Read read) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            read(c.text);
            // Reached only when the reader accepted the text.
            ADD_FAILURE() << "read";
        } catch (const GridFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// clang-format off
const Drawing kLShape = {
    "#...",  // the top row: y 2
    "#.##",
    "....",  // y 0
};
// clang-format on

TEST(GridMapFile, WritesTheGraphTopRowFirstAndReadsItBack) {
    const engine::GridGraph graph = pathfinding_test::graph_of(kLShape);
    std::ostringstream out;
    engine::write_grid_map(engine::grid_map_of(graph), out);
    // The drawing's '#' comes out as '@', and the first row written is y 2, the top one.
    EXPECT_EQ(out.str(), "type octile\nheight 3\nwidth 4\nmap\n@...\n@.@@\n....\n");

    const GridMap back = map_from(out.str());
    EXPECT_EQ(back.width, 4);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.walkable, engine::grid_map_of(graph).walkable);
    // These two points tell the rows' order: if reading did not turn the rows round again, y 2
    // would hold the fully open bottom row and (0, 2) would be walkable.
    EXPECT_FALSE(back.walkable_at({0, 2}));
    EXPECT_TRUE(back.walkable_at({3, 2}));

    engine::GridGraph painted(pathfinding_test::settings_for(kLShape));
    engine::paint_grid(painted, back);
    // A new graph has all its nodes walkable, so agreement on the blocked nodes can only come from
    // painting.
    for (int n = 0; n < graph.node_count(); ++n) EXPECT_EQ(painted.walkable(n), graph.walkable(n)) << n;
    // The links follow the painted nodes: (1, 1) has only its side neighbours above and below.
    EXPECT_EQ(painted.links(painted.node({1, 1})), 0b1010);
}

TEST(GridMapFile, ReadsEveryTerrainHeadersInAnyOrderAndWindowsLineEnds) {
    const GridMap map = map_from("width 8\r\ntype octile\r\nheight 1\r\nmap\r\n.GS@OTW.\r\n\r\n");
    // Open ground is '.', 'G' and 'S'; '@', 'O', 'T' and 'W' are blocked. The carriage returns
    // must not count as cells, and the blank line after the last row is not taken for a further
    // row.
    const std::vector<std::uint8_t> expected = {1, 1, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(map.walkable, expected);
}

TEST(GridMapFile, RefusesMalformedMapsNamingTheLine) {
    const Refusal cases[] = {
        {"", "line 0: the file ends before its \"map\" line"},
        {"type octile\nheight 2\nwidth 2\n..\n..\n", "line 4: expected"},
        {"type tile\nheight 1\nwidth 1\nmap\n.\n", "line 1: only octile"},
        {"type octile\nwidth 1\nmap\n.\n", "line 3: \"map\" before the type"},
        {"type octile\nheight 0\nwidth 1\nmap\n", "line 2: height \"0\""},
        {"type octile\nheight 1\nwidth 1025\nmap\n",
         "line 3: width \"1025\" is not a whole number from 1 to 1024"},
        {"type octile\nheight 1\nwidth 2x\nmap\n", "line 3: width \"2x\""},
        {"type octile\nheight 1\nwidth 1\ndepth 1\nmap\n.\n", "line 4: unknown header \"depth\""},
        {"type octile\nheight 2\nwidth 3\nmap\n...\n..\n", "line 6: a row of 2 cells, not 3"},
        {"type octile\nheight 2\nwidth 3\nmap\n...\n", "line 5: the map ends after 1 of its 2 rows"},
        {"type octile\nheight 1\nwidth 3\nmap\n.#.\n", "line 5: unknown terrain '#'"},
        {"type octile\nheight 1\nwidth 1\nmap\n.\n.\n", "line 6: more rows than the height of 1"},
    };
    expect_refused(cases, map_from);
}

TEST(GridMapFile, RefusesToPaintAMapOnAGridOfOtherSides) {
    engine::GridGraph graph(pathfinding_test::settings_for(kLShape));
    // The height agrees with the graph's 3 rows, so the width alone, 5 against 4, has to cause the
    // refusal.
    const GridMap wide = map_from("type octile\nheight 3\nwidth 5\nmap\n.....\n.....\n.....\n");
    EXPECT_THROW(engine::paint_grid(graph, wide), std::invalid_argument);
}

TEST(GridQueryFile, CountsRowsFromTheTopInTheFileAndFromTheBottomInMemory) {
    // With 3 rows, file row r becomes y = 3 - 1 - r: the start's row 2 turns into y 0 and the
    // goal's row 0 into y 2. The second query uses spaces instead of tabs and follows a blank
    // line, which is skipped.
    const std::vector<GridQuery> queries =
        queries_from("version 1\n3\tl.map\t4\t3\t0\t2\t3\t0\t3.41421356\n\n0 l.map 4 3 1 1 1 1 0\n");
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0].bucket, 3);
    EXPECT_EQ(queries[0].map, "l.map");
    EXPECT_EQ(queries[0].start, (GridPoint{0, 0}));
    EXPECT_EQ(queries[0].goal, (GridPoint{3, 2}));
    EXPECT_DOUBLE_EQ(queries[0].length, 3.41421356);
    EXPECT_EQ(queries[1].start, (GridPoint{1, 1}));

    std::ostringstream out;
    engine::write_grid_queries(queries, out);
    // Writing turns the rows back to counting from the top, separates all fields with tabs, drops
    // the blank line and gives lengths eight decimals, so the plain 0 becomes 0.00000000.
    EXPECT_EQ(out.str(),
              "version 1\n3\tl.map\t4\t3\t0\t2\t3\t0\t3.41421356\n0\tl.map\t4\t3\t1\t1\t1\t1\t0.00000000\n");
}

TEST(GridQueryFile, RefusesMalformedQueriesNamingTheLine) {
    const Refusal cases[] = {
        {"", "line 0: the file is empty"},
        {"version 2\n", "line 1: expected \"version 1\""},
        {"version 1\n0 m 4 3 0 0 1 1\n", "line 2: expected 9 fields"},
        {"version 1\n-1 m 4 3 0 0 1 1 1.5\n", "line 2: bucket \"-1\""},
        {"version 1\n0 m 4 3 4 0 1 1 1.5\n", "line 2: start (4, 0) is not a cell of the 4 x 3 map"},
        {"version 1\n\n0 m 4 3 0 0 1 3 1.5\n", "line 3: goal (1, 3)"},
        {"version 1\n0 m 4 3 0 0 1 1 nan\n", "line 2: length \"nan\""},
        {"version 1\n0 m 4 3 0 0 1 1 -2\n", "line 2: length \"-2\""},
        {"version 1\n0 m 0 3 0 0 1 1 1\n", "line 2: width \"0\""},
    };
    expect_refused(cases, queries_from);
}

}  // namespace

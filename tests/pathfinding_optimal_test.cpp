// Every query of the shipped benchmark grids is answered with a shortest
// route: as long as a plain Dijkstra over the map's own text finds and as
// the query list says, without entering a blocked node or cutting a corner.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/pathfinding/grid_map_file.h"
#include "engine/pathfinding/pathfinding_system.h"
#include "engine/world/world.h"
#include "tests/pathfinding_support.h"

namespace {

using engine::GridGraph;
using engine::GridPoint;
using engine::Path;
using pathfinding_test::Drawing;

// The grids lie beside the content directory. The macro must not end in a slash: parent_path would
// then only strip the slash and the grids would be looked for inside the content directory.
const std::filesystem::path kGrids =
    std::filesystem::path(QUILLON_CONTENT_DIR).parent_path() / "bench" / "grids";

// The map's rows as a drawing ('#' blocked), read straight from the text
// rather than through the engine's reader.
Drawing drawing_of(const std::filesystem::path& file) {
    // A file that cannot be opened yields no lines and so an empty drawing, which the row count
    // check in SetUp turns into a failure.
    std::ifstream in(file);
    std::string line;
    // Skips the type, height, width and map lines by count, without looking at them.
    for (int header = 0; header < 4; ++header) std::getline(in, line);
    Drawing rows;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // Everything but '.' counts as blocked, so the shipped maps must draw their open ground
        // with '.' alone; the engine's reader would also take 'G' and 'S' as open.
        for (char& c : line) c = c == '.' ? '.' : '#';
        rows.push_back(line);
    }
    return rows;
}

struct Query {
    GridPoint start, goal;  // y up, as in the drawing's helpers
    double length;
};

// Turns the file's rows, counted from the top, into y counted from the bottom: in a map 40 deep,
// row 0 becomes y 39. The depth comes from the caller; the width and height fields are read only
// to get past them.
std::vector<Query> queries_of(const std::filesystem::path& file, int depth) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // version
    std::vector<Query> out;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int bucket, width, height, sx, sy, gx, gy;
        std::string map;
        double length;
        // A line with a missing or unreadable field is dropped without a word. SetUp's minimum of
        // 200 queries keeps a badly misread list from passing as a short one.
        if (fields >> bucket >> map >> width >> height >> sx >> sy >> gx >> gy >> length)
            out.push_back({{sx, depth - 1 - sy}, {gx, depth - 1 - gy}, length});
    }
    return out;
}

// Exactly, from the moves between the path's nodes.
double steps_length(const GridGraph& graph, const Path& path) {
    // Takes each pair of neighbouring points as one move, so it is right only for paths that list
    // every node they pass. Counting moves in double avoids the rounding of float positions, which
    // the 1e-9 comparisons below could not bear. A path of one point or none has length 0.
    double total = 0.0;
    for (std::size_t i = 1; i < path.points.size(); ++i) {
        const GridPoint a = pathfinding_test::point_at(graph, path.points[i - 1]);
        const GridPoint b = pathfinding_test::point_at(graph, path.points[i]);
        total += a.x != b.x && a.y != b.y ? std::sqrt(2.0) : 1.0;
    }
    return total;
}

struct Shipped {
    const char* name;
    int width, depth;
};
// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter instead
// of its raw bytes.
void PrintTo(const Shipped& shipped, std::ostream* out) {
    *out << shipped.name;
}

// Holds the same map twice: as rows read by this file's own code for the reference Dijkstra, and
// as a graph painted through the engine's reader. The world must stay declared before the system,
// whose initializer uses it. The graph belongs to the system; the pointer is null until SetUp has
// added it.
class ShippedGrid : public testing::TestWithParam<Shipped> {
  protected:
    void SetUp() override {
        const std::filesystem::path map_file = kGrids / (std::string(GetParam().name) + ".map");
        rows = drawing_of(map_file);
        // This must come before the width check, since front() on an empty drawing is undefined. A
        // fatal failure in SetUp also keeps the test body from running.
        ASSERT_EQ(static_cast<int>(rows.size()), GetParam().depth);
        ASSERT_EQ(static_cast<int>(rows.front().size()), GetParam().width);
        queries = queries_of(kGrids / (std::string(GetParam().name) + ".map.scen"), GetParam().depth);
        ASSERT_GE(queries.size(), 200u);

        std::ifstream in(map_file);
        const engine::GridMap map = engine::read_grid_map(in);
        engine::GridSettings settings;
        settings.width = map.width;
        settings.depth = map.height;
        // One move is then 0.25 world units, so a length measured between positions would not
        // match the listed one; steps_length counts moves instead.
        settings.node_size = 0.25f;
        graph = &system.add_graph(settings);
        engine::paint_grid(*graph, map);
    }

    engine::Vec3 at(GridPoint p) const { return pathfinding_test::centre(*graph, p); }

    Drawing rows;
    std::vector<Query> queries;
    engine::World world;
    engine::PathfindingSystem& system = world.service<engine::PathfindingSystem>();
    GridGraph* graph = nullptr;
};

TEST_P(ShippedGrid, HasAFifthOfItsNodesBlockedAsTheTextDrawsThem) {
    int blocked = 0;
    for (int y = 0; y < graph->depth(); ++y) {
        for (int x = 0; x < graph->width(); ++x) {
            ASSERT_EQ(graph->walkable(graph->node({x, y})), pathfinding_test::open_in(rows, x, y))
                << x << ", " << y;
            blocked += graph->walkable(graph->node({x, y})) ? 0 : 1;
        }
    }
    // Rounded to the nearest node: 960 nodes give 192 blocked and 6144 give 1229, from 1228.8.
    EXPECT_EQ(blocked, std::lround(0.2 * graph->node_count()));
}

TEST_P(ShippedGrid, AnswersEveryQueryWithAShortestRoute) {
    std::vector<std::string> faults;
    const auto fault = [&](std::size_t i, const std::string& what) {
        // Keeps the first five faults only, so a broken search gives a short report instead of a
        // failure for every query.
        if (faults.size() < 5) faults.push_back("query " + std::to_string(i + 1) + ": " + what);
    };
    Path path;
    for (std::size_t i = 0; i < queries.size(); ++i) {
        const Query& q = queries[i];
        // The distances are indexed with the graph's node numbers, so the helper and the graph
        // must number their nodes alike.
        const double shortest = pathfinding_test::reference_distances(rows, q.start)[graph->node(q.goal)];
        // Listed lengths are decimal text, and eight places, as write_grid_queries gives, can be
        // off by 5e-9. The 1e-9 used for the computed path would be too strict here.
        if (std::abs(shortest - q.length) > 1e-7)
            fault(i, "listed " + std::to_string(q.length) + ", Dijkstra " + std::to_string(shortest));

        system.find_path(at(q.start), at(q.goal), path);
        // The order matters: front() is evaluated only once the path is known to have reached its
        // goal. The same Path object serves all the queries, so find_path has to overwrite what
        // the last one left.
        if (!path.reached || path.points.front() != at(q.start) || path.end() != at(q.goal)) {
            fault(i, "the path does not join its start and goal");
            continue;
        }
        if (const testing::AssertionResult steps = pathfinding_test::walkable_steps(*graph, path); !steps)
            fault(i, steps.message());
        const double length = steps_length(*graph, path);
        if (std::abs(length - shortest) > 1e-9)
            fault(i, "a path of " + std::to_string(length) + ", Dijkstra " + std::to_string(shortest));
    }
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

// A start and the goals of four queries at once: the path goes to the one
// that Dijkstra finds nearest.
TEST_P(ShippedGrid, TakesTheNearestOfSeveralGoals) {
    std::vector<std::string> faults;
    // Spaces the four goals a quarter of the list apart, wrapping at its end: with 200 queries,
    // start 198 takes the goals of 198, 48, 98 and 148.
    const std::size_t n = queries.size(), apart = n / 4;
    Path path;
    for (std::size_t i = 0; i < n; i += 3) {
        // One Dijkstra from the start gives the distance to all four goals.
        const std::vector<double> distance = pathfinding_test::reference_distances(rows, queries[i].start);
        std::vector<engine::Vec3> targets;
        double nearest = -1.0;
        for (std::size_t k = 0; k < 4; ++k) {
            const GridPoint goal = queries[(i + k * apart) % n].goal;
            targets.push_back(at(goal));
            const double d = distance[graph->node(goal)];
            if (nearest < 0.0 || d < nearest) nearest = d;
        }
        system.find_path(at(queries[i].start), targets, path);
        // The target is an index into the list given, checked for being negative before it is
        // used. Two goals equally near may both be chosen, since only the length is compared with
        // the nearest.
        const bool valid = path.reached && path.target >= 0 && path.end() == targets[path.target] &&
                           pathfinding_test::walkable_steps(*graph, path);
        if (!valid || std::abs(steps_length(*graph, path) - nearest) > 1e-9) {
            if (faults.size() < 5) faults.push_back("start of query " + std::to_string(i + 1));
        }
    }
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedGrid,
                         testing::Values(Shipped{"random20_24x40", 24, 40}, Shipped{"random20_64x96", 64, 96},
                                         Shipped{"random20_100x100", 100, 100}),
                         [](const testing::TestParamInfo<Shipped>& shipped) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, which the file names must therefore keep to.
                             return std::string(shipped.param.name);
                         });

}  // namespace

#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/pathfinding/grid_graph.h"

namespace engine {

// The plain-text grid files that grid path-finding benchmarks share, so that
// our grids and routes can be compared with other libraries' on the same data:
//
//   a map    "type octile", "height H", "width W", "map", then H rows of W
//            characters, the top row first: '.', 'G' and 'S' are walkable,
//            '@', 'O', 'T' and 'W' blocked;
//   a list   "version 1", then one query a line: "bucket map width height
//   of       start_x start_y goal_x goal_y length", x the column and y the
//   queries  row counted from the top, length the shortest route in node
//            sizes (sides 1, diagonals sqrt 2, no corner cut).
//
// In memory, rows are this engine's: y counts up from the bottom row, so a
// file drawn as the level is seen reads as its grid.

// A malformed file; the message names the line and what is wrong.
class GridFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct GridMap {
    int width = 0;
    int height = 0;
    // Per node y * width + x, 1 when walkable.
    std::vector<std::uint8_t> walkable;

    bool walkable_at(GridPoint p) const { return walkable[static_cast<std::size_t>(p.y * width + p.x)] != 0; }
};

struct GridQuery {
    int bucket = 0;
    std::string map;  // the map's file name, as written
    int width = 0;
    int height = 0;
    GridPoint start;  // in the engine's rows (y up)
    GridPoint goal;
    double length = 0.0;
};

// Sides larger than GridGraph::kMaxSide are refused, since a graph could not hold them.
GridMap read_grid_map(std::istream& in);
void write_grid_map(const GridMap& map, std::ostream& out);
// The graph's walkability as it stands (after its last scan or changes).
GridMap grid_map_of(const GridGraph& graph);
// Makes every node of `graph` as walkable as the map says; std::invalid_argument
// when their sides differ.
void paint_grid(GridGraph& graph, const GridMap& map);

std::vector<GridQuery> read_grid_queries(std::istream& in);
void write_grid_queries(const std::vector<GridQuery>& queries, std::ostream& out);

}  // namespace engine

// Small grids drawn as text, and checks of paths that do not trust the search.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "engine/pathfinding/grid_graph.h"
#include "engine/pathfinding/path.h"

namespace pathfinding_test {

using engine::GridGraph;
using engine::GridPoint;
using engine::GridSettings;
using Drawing = std::vector<std::string>;

// Rows top first, '#' blocked: the first character of the first row is the
// node at x 0, y depth-1. The grid is centred on the origin.
inline GridSettings settings_for(const Drawing& rows, float node_size = 1.0f) {
    GridSettings s;
    s.width = static_cast<int>(rows.front().size());
    s.depth = static_cast<int>(rows.size());
    s.node_size = node_size;
    return s;
}

inline bool open_in(const Drawing& rows, int x, int y) {
    const int depth = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.front().size());
    return x >= 0 && y >= 0 && x < width && y < depth &&
           rows[static_cast<std::size_t>(depth - 1 - y)][x] != '#';
}

inline void paint(GridGraph& graph, const Drawing& rows) {
    for (int y = 0; y < graph.depth(); ++y) {
        for (int x = 0; x < graph.width(); ++x) graph.set_walkable(graph.node({x, y}), open_in(rows, x, y));
    }
}

inline GridGraph graph_of(const Drawing& rows) {
    GridGraph graph(settings_for(rows));
    paint(graph, rows);
    return graph;
}

inline engine::Vec3 centre(const GridGraph& graph, GridPoint p) {
    return graph.node_position(graph.node(p));
}

inline GridPoint point_at(const GridGraph& graph, engine::Vec3 world) {
    return graph.point_of(graph.node_at(world.xy()));
}

// Every point a node centre, every step one move to a walkable neighbour,
// and a diagonal step only between two walkable side nodes.
inline testing::AssertionResult walkable_steps(const GridGraph& graph, const engine::Path& path) {
    const auto walkable_at = [&](int x, int y) {
        return graph.in_grid({x, y}) && graph.walkable(graph.node({x, y}));
    };
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        const int node = graph.node_at(path.points[i].xy());
        if (node == GridGraph::kNoNode || engine::distance(graph.node_position(node), path.points[i]) > 1e-4f)
            return testing::AssertionFailure() << "point " << i << " is not a node centre";
        const GridPoint p = graph.point_of(node);
        if (!walkable_at(p.x, p.y)) return testing::AssertionFailure() << "point " << i << " is blocked";
        if (i == 0) continue;
        const GridPoint q = point_at(graph, path.points[i - 1]);
        const int dx = p.x - q.x, dy = p.y - q.y;
        if (std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0))
            return testing::AssertionFailure() << "step " << i << " is not a move to a neighbour";
        if (dx != 0 && dy != 0 && (!walkable_at(q.x + dx, q.y) || !walkable_at(q.x, q.y + dy)))
            return testing::AssertionFailure() << "step " << i << " cuts a corner";
    }
    return testing::AssertionSuccess();
}

// In node sizes.
inline double length_of(const GridGraph& graph, const engine::Path& path) {
    double total = 0.0;
    for (std::size_t i = 1; i < path.points.size(); ++i)
        total += engine::distance(path.points[i - 1], path.points[i]);
    return total / graph.node_size();
}

// Shortest distances in node sizes from `start` to every node (numbered
// y * width + x), by a plain Dijkstra over the drawing itself rather than the
// graph's links; -1 where unreachable.
inline std::vector<double> reference_distances(const Drawing& rows, GridPoint start) {
    const int width = static_cast<int>(rows.front().size());
    std::vector<double> best(rows.size() * rows.front().size(), -1.0);
    if (!open_in(rows, start.x, start.y)) return best;
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    std::vector<bool> done(best.size(), false);
    best[static_cast<std::size_t>(start.y * width + start.x)] = 0.0;
    queue.push({0.0, start.y * width + start.x});
    while (!queue.empty()) {
        const auto [d, n] = queue.top();
        queue.pop();
        if (done[static_cast<std::size_t>(n)]) continue;
        done[static_cast<std::size_t>(n)] = true;
        const int x = n % width, y = n / width;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || !open_in(rows, x + dx, y + dy)) continue;
                if (dx != 0 && dy != 0 && (!open_in(rows, x + dx, y) || !open_in(rows, x, y + dy))) continue;
                const double next = d + ((dx != 0 && dy != 0) ? std::sqrt(2.0) : 1.0);
                double& slot = best[static_cast<std::size_t>((y + dy) * width + x + dx)];
                if (slot < 0.0 || next < slot) {
                    slot = next;
                    queue.push({next, (y + dy) * width + x + dx});
                }
            }
        }
    }
    return best;
}

}  // namespace pathfinding_test

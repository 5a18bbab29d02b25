#include "engine/pathfinding/grid_graph.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float finite_or(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

GridSettings in_range(GridSettings s) {
    s.width = std::clamp(s.width, 1, GridGraph::kMaxSide);
    s.depth = std::clamp(s.depth, 1, GridGraph::kMaxSide);
    const float longest = static_cast<float>(std::max(s.width, s.depth));
    if (!(s.node_size > 0.0f) || !std::isfinite(s.node_size * longest)) s.node_size = 1.0f;
    s.center = {finite_or(s.center.x, 0.0f), finite_or(s.center.y, 0.0f), finite_or(s.center.z, 0.0f)};
    s.obstacle_diameter = std::clamp(finite_or(s.obstacle_diameter, 1.0f), 0.01f, 16.0f);
    s.scan_rows_per_step = std::max(1, s.scan_rows_per_step);
    return s;
}

// A coordinate in node units as a node index in [0, count), for any finite value.
int clamped_index(float units, int count) {
    return static_cast<int>(std::clamp(std::floor(units), 0.0f, static_cast<float>(count - 1)));
}

}  // namespace

GridGraph::GridGraph(const GridSettings& settings)
    : settings_(in_range(settings)),
      corner_(settings_.center.xy() -
              Vec2{static_cast<float>(width()), static_cast<float>(depth())} * (0.5f * settings_.node_size)),
      inverse_size_(1.0f / settings_.node_size),
      walkable_(static_cast<std::size_t>(node_count()), 1),
      links_(static_cast<std::size_t>(node_count()), 0),
      blank_row_(static_cast<std::size_t>(width()), 0) {
    update_all_links();
}

bool GridGraph::contains(Vec2 world) const {
    const Vec2 units = units_of(world);
    return units.x >= 0.0f && units.y >= 0.0f && units.x <= static_cast<float>(width()) &&
           units.y <= static_cast<float>(depth());
}

int GridGraph::node_at(Vec2 world) const {
    // One conversion for the test and the node. A point that is not finite
    // fails the comparisons; one on the far edges belongs to the last node.
    const Vec2 units = units_of(world);
    if (!(units.x >= 0.0f && units.y >= 0.0f && units.x <= static_cast<float>(width()) &&
          units.y <= static_cast<float>(depth())))
        return kNoNode;
    // Not negative, so truncation is the floor.
    const int x = std::min(static_cast<int>(units.x), width() - 1);
    const int y = std::min(static_cast<int>(units.y), depth() - 1);
    return y * width() + x;
}

int GridGraph::nearest_node(Vec2 world) const {
    if (!std::isfinite(world.x) || !std::isfinite(world.y)) return kNoNode;
    const Vec2 units = units_of(world);
    return node({clamped_index(units.x, width()), clamped_index(units.y, depth())});
}

void GridGraph::set_walkable(int node, bool walkable) {
    walkable_[node] = walkable ? 1 : 0;
    const GridPoint p = point_of(node);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const GridPoint q{p.x + dx, p.y + dy};
            if (in_grid(q)) update_links(q);
        }
    }
    regions_stale_ = true;
}

void GridGraph::set_all_walkable(bool walkable) {
    std::fill(walkable_.begin(), walkable_.end(), walkable ? 1 : 0);
    update_all_links();
}

namespace {

// The moves out of node x of `row`; `up` and `down` are the rows above and
// below (a row of zeros beyond the grid's edge).
std::uint8_t link_mask(const std::uint8_t* row, const std::uint8_t* up, const std::uint8_t* down, int x,
                       int w) {
    if (row[x] == 0) return 0;
    // Side neighbours first; a diagonal needs the two side nodes it passes between.
    const bool e = x + 1 < w && row[x + 1] != 0;
    const bool west = x > 0 && row[x - 1] != 0;
    const bool n = up[x] != 0;
    const bool s = down[x] != 0;
    const bool ne = e && n && up[x + 1] != 0;
    const bool nw = west && n && up[x - 1] != 0;
    const bool sw = west && s && down[x - 1] != 0;
    const bool se = e && s && down[x + 1] != 0;
    return static_cast<std::uint8_t>(e | n << 1 | west << 2 | s << 3 | ne << 4 | nw << 5 | sw << 6 | se << 7);
}

}  // namespace

void GridGraph::update_links(GridPoint p) {
    ++link_changes_;
    const int w = width();
    const std::uint8_t* row = walkable_.data() + static_cast<std::size_t>(p.y) * w;
    const std::uint8_t* up = p.y + 1 < depth() ? row + w : blank_row_.data();
    const std::uint8_t* down = p.y > 0 ? row - w : blank_row_.data();
    links_[node(p)] = link_mask(row, up, down, p.x, w);
}

void GridGraph::update_all_links() {
    ++link_changes_;
    // The same as update_links on every node, without a branch per neighbour
    // away from the side edges: after a scan the walls lie at random, and
    // mispredicted branches would cost more than all the arithmetic.
    const int w = width();
    for (int y = 0; y < depth(); ++y) {
        const std::uint8_t* row = walkable_.data() + static_cast<std::size_t>(y) * w;
        const std::uint8_t* up = y + 1 < depth() ? row + w : blank_row_.data();
        const std::uint8_t* down = y > 0 ? row - w : blank_row_.data();
        std::uint8_t* out = links_.data() + static_cast<std::size_t>(y) * w;
        out[0] = link_mask(row, up, down, 0, w);
        for (int x = 1; x + 1 < w; ++x) {
            // Walkability is stored as 0 or 1, so & and * stand in for && and ?:.
            const unsigned e = row[x + 1], west = row[x - 1], n = up[x], s = down[x];
            const unsigned mask = e | n << 1 | west << 2 | s << 3 | (e & n & up[x + 1]) << 4 |
                                  (west & n & up[x - 1]) << 5 | (west & s & down[x - 1]) << 6 |
                                  (e & s & down[x + 1]) << 7;
            out[x] = static_cast<std::uint8_t>(mask * row[x]);
        }
        if (w > 1) out[w - 1] = link_mask(row, up, down, w - 1, w);
    }
    regions_stale_ = true;
}

int GridGraph::region(int node) const {
    if (regions_stale_) label_regions();
    return regions_[node];
}

void GridGraph::label_regions() const {
    regions_.assign(walkable_.size(), kNoRegion);
    flood_.resize(walkable_.size());
    const int offsets[4] = {1, width(), -1, -width()};
    int next_region = 0;
    for (int seed = 0; seed < node_count(); ++seed) {
        if (!walkable(seed) || regions_[seed] != kNoRegion) continue;
        // Side-by-side links suffice: a diagonal link needs both side links around it.
        std::size_t head = 0, tail = 0;
        flood_[tail++] = seed;
        regions_[seed] = next_region;
        while (head < tail) {
            const int n = flood_[head++];
            for (int k = 0; k < 4; ++k) {
                if ((links_[n] & (1u << k)) == 0) continue;
                const int m = n + offsets[k];
                if (regions_[m] != kNoRegion) continue;
                regions_[m] = next_region;
                flood_[tail++] = m;
            }
        }
        ++next_region;
    }
    regions_stale_ = false;
}

int GridGraph::nearest_walkable(Vec2 world, int region_wanted) const {
    const int centre_node = nearest_node(world);
    if (centre_node == kNoNode) return kNoNode;
    const GridPoint c = point_of(centre_node);
    const float size = settings_.node_size;
    int best = kNoNode;
    float best_distance = 0.0f;
    const auto consider = [&](int x, int y) {
        if (!in_grid({x, y})) return;
        const int n = node({x, y});
        if (!walkable(n) || (region_wanted != kNoRegion && region(n) != region_wanted)) return;
        const Vec3 p = node_position(n);
        const float dx = p.x - world.x, dy = p.y - world.y;
        const float distance = dx * dx + dy * dy;
        if (best == kNoNode || distance < best_distance || (distance == best_distance && n < best)) {
            best = n;
            best_distance = distance;
        }
    };
    // Rings of growing radius around the nearest node. Every node of ring r
    // lies at least (r - 0.5) node sizes from the point (from its nearest
    // place on the grid, for a point outside), so once that exceeds the best
    // distance found, no later ring can do better.
    const int last_ring = std::max({c.x, width() - 1 - c.x, c.y, depth() - 1 - c.y});
    for (int r = 0; r <= last_ring; ++r) {
        if (best != kNoNode) {
            const float nearest_possible = (static_cast<float>(r) - 0.5f) * size;
            if (nearest_possible * nearest_possible > best_distance) break;
        }
        if (r == 0) {
            consider(c.x, c.y);
            continue;
        }
        for (int x = c.x - r; x <= c.x + r; ++x) {
            consider(x, c.y - r);
            consider(x, c.y + r);
        }
        for (int y = c.y - r + 1; y <= c.y + r - 1; ++y) {
            consider(c.x - r, y);
            consider(c.x + r, y);
        }
    }
    return best;
}

void GridGraph::begin_scan(PhysicsWorld& physics) {
    scan_.begin(physics, settings_);
}

float GridGraph::advance_scan() {
    if (!scan_.running()) return 1.0f;
    if (scan_.advance()) {
        walkable_.swap(scan_.result());
        update_all_links();
        ++scan_count_;
        return 1.0f;
    }
    return scan_progress();
}

float GridGraph::scan_progress() const {
    return scan_.running() ? static_cast<float>(scan_.rows_done()) / static_cast<float>(depth()) : 1.0f;
}

void GridGraph::scan(PhysicsWorld& physics) {
    begin_scan(physics);
    while (!scan_finished()) advance_scan();
}

}  // namespace engine

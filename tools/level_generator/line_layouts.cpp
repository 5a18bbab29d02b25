#include "tools/level_generator/line_layouts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace Quillon::generator {

using engine::json::Json;

namespace {

constexpr double kWall = 0.5;     // a wall's thickness
constexpr double kInset = 0.25;   // a gate's light sits this far inside the wall's end
constexpr double kLeft = -5.375;  // the map's edges
constexpr double kRight = 5.375;
constexpr double kTop = 9.555;

using Gap = std::pair<double, double>;

class Builder {
  public:
    explicit Builder(std::string family) { layout_.family = std::move(family); }

    // Lights are named a, b, c, ... in the order they are made.
    std::string light(LinePoint at) {
        const std::string name(1, static_cast<char>('a' + lights_++));
        layout_.lights.push_back(Json{{"name", name}, {"at", Json::array({rounded(at.x), rounded(at.y)})}});
        return name;
    }
    void rope(const std::string& from, const std::string& to) {
        layout_.ropes.push_back(
            Json{{"name", "rope_" + std::to_string(layout_.ropes.size() + 1)}, {"from", from}, {"to", to}});
    }
    // An upright box from its corners.
    void box(double x0, double y0, double x1, double y1) {
        if (x1 - x0 <= 0.0 || y1 - y0 <= 0.0) return;
        layout_.walls.push_back(Json{{"at", Json::array({rounded((x0 + x1) / 2), rounded((y0 + y1) / 2)})},
                                     {"size", Json::array({rounded(x1 - x0), rounded(y1 - y0)})}});
    }
    void hwall(double y, double x0, double x1) { box(x0, y - kWall / 2, x1, y + kWall / 2); }
    void vwall(double x, double y0, double y1) { box(x - kWall / 2, y0, x + kWall / 2, y1); }
    // A wall along y from x0 to x1 with ropes closing the gaps.
    void hgated(double y, double x0, double x1, std::vector<Gap> gaps) {
        std::sort(gaps.begin(), gaps.end());
        double from = x0;
        for (const auto& [g0, g1] : gaps) {
            hwall(y, from, g0);
            const std::string first = light({g0 - kInset, y});
            rope(first, light({g1 + kInset, y}));
            from = g1;
        }
        hwall(y, from, x1);
    }
    void vgated(double x, double y0, double y1, std::vector<Gap> gaps) {
        std::sort(gaps.begin(), gaps.end());
        double from = y0;
        for (const auto& [g0, g1] : gaps) {
            vwall(x, from, g0);
            const std::string first = light({x, g0 - kInset});
            rope(first, light({x, g1 + kInset}));
            from = g1;
        }
        vwall(x, from, y1);
    }
    // A wall from a to b, turned to lie along it.
    void segment(LinePoint a, LinePoint b) {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        if (length <= 0.0) return;
        layout_.walls.push_back(
            Json{{"at", Json::array({rounded((a.x + b.x) / 2), rounded((a.y + b.y) / 2)})},
                 {"size", Json::array({rounded(length), kWall})},
                 {"rotation", std::round(std::atan2(dy, dx) * 180.0 / std::numbers::pi * 100) / 100}});
    }
    void spares(const std::vector<LinePoint>& places, int count) {
        for (int i = 0; i < count && i < static_cast<int>(places.size()); ++i)
            light(places[static_cast<std::size_t>(i)]);
    }
    LineLayout& layout() { return layout_; }

  private:
    LineLayout layout_;
    int lights_ = 0;
};

int clamp_gates(int gates, int lo, int hi) {
    return std::clamp(gates, lo, hi);
}

// A stone wall across the map, a gate to each room above it, spare lights below.
LineLayout gate_wall(int gates, int spares, std::mt19937_64&) {
    Builder b("gate_wall");
    LineLayout& l = b.layout();
    l.hero = {0, -6};
    if (clamp_gates(gates, 2, 3) == 2) {
        b.hgated(-2, kLeft, kRight, {{-3.5, -2.0}, {2.0, 3.5}});
        b.vwall(0, -1.75, kTop);
        l.rooms = {{},
                   {{{-2.75, 1.75}, {-4.25, 0.25}, {-1.25, 0.5}, {-3.5, 3.25}, {-1.25, 3.0}},
                    {{-2.75, -0.9}},
                    {{-4.5, -1.0}}},
                   {{{2.75, 1.75}, {4.25, 0.25}, {1.25, 0.5}, {1.25, 2.25}}, {{2.75, -0.9}}, {{4.5, -1.0}}}};
        b.spares({{-3.75, -5}, {3.75, -5}, {0, -4.25}}, spares);
        l.hall_rallies = {{-1.5, -4.2}, {1.5, -4.2}};
        return l;
    }
    b.hgated(-2, kLeft, kRight, {{-4.25, -3.0}, {-0.75, 0.75}, {3.0, 4.25}});
    b.vwall(-1.875, -1.75, kTop);
    b.vwall(1.875, -1.75, kTop);
    l.rooms = {{},
               {{{-3.75, 1.5}, {-3.0, 3.25}, {-4.5, 0.25}}, {{-3.625, -1.05}}, {{-4.6, 3.25}}},
               {{{0, 2.0}, {0, 4.0}, {-0.75, 0.25}}, {{0, -1.05}}, {{0.9, 3.5}}},
               {{{3.75, 1.5}, {2.75, 0.0}, {4.5, 0.25}}, {{3.625, -1.05}}, {{4.6, -0.75}}}};
    b.spares({{-4.5, -4.5}, {-1, -4.5}, {4.5, -4.5}, {2.25, -5.75}}, spares);
    l.hall_rallies = {{0.5, -4}, {-2.5, -6.5}};
    return l;
}

// A corridor up the middle with side rooms on either hand, each behind a
// gate in the corridor's wall, and a last room across its top.
LineLayout corridor(int gates, int spares, std::mt19937_64&) {
    Builder b("corridor");
    LineLayout& l = b.layout();
    l.hero = {-2.75, -8.5};
    const int n = clamp_gates(gates, 2, 5);
    // Gates in order of use: left low, right low, the top, left high, right high.
    const bool left_low = true, right_low = true, top = n >= 3, left_high = n >= 4, right_high = n >= 5;
    std::vector<Gap> left, right;
    if (left_low) left.push_back({-4.25, -2.75});
    if (left_high) left.push_back({0.75, 2.25});
    if (right_low) right.push_back({-4.25, -2.75});
    if (right_high) right.push_back({0.75, 2.25});
    b.vgated(-1.25, -6.0, kTop, left);
    b.vgated(1.25, -6.0, kTop, right);
    b.hwall(-6.0, kLeft, -1.0);
    b.hwall(-6.0, 1.0, kRight);
    b.hwall(-1.0, kLeft, -1.5);
    b.hwall(-1.0, 1.5, kRight);
    if (top) b.hgated(3.5, -1.0, 1.0, {{-1.0, 1.0}});
    l.rooms.push_back({});
    l.rooms.push_back({{{-4.0, -2.25}, {-4.0, -4.75}, {-2.75, -5.0}}, {{-2.2, -3.5}}, {{-4.75, -3.5}}});
    l.rooms.push_back({{{4.0, -2.25}, {4.0, -4.75}, {2.75, -5.0}}, {{2.2, -3.5}}, {{4.75, -3.5}}});
    if (top) l.rooms.push_back({{{0, 5.25}, {0, 6.75}}, {{0, 4.35}}, {}});
    if (left_high)
        l.rooms.push_back({{{-3.25, 1.5}, {-4.25, 3.25}, {-2.5, 3.5}, {-4.25, 0.0}}, {{-2.2, 1.5}}, {}});
    if (right_high) l.rooms.push_back({{{4.0, 0.0}, {3.5, 2.0}}, {{2.2, 1.5}}, {}});
    b.spares({{-4.75, -7.25}, {3.5, -8}, {2.0, -7.0}, {0.75, -8.75}}, spares);
    // A gate reached through another room gets a spare light of its own
    // there: a rope laid from it into the hall would cross that room's things.
    if (top) b.light({0, 1.0});
    l.hall_rallies = {{0, -6.6}, {0, -3.5}, {0, 2.4}};
    return l;
}

// A keep in the middle, entered from the west wing; two wings behind a wall
// across the map.
LineLayout keep(int gates, int spares, std::mt19937_64&) {
    Builder b("keep");
    LineLayout& l = b.layout();
    l.hero = {-2.75, -8.25};
    const int n = clamp_gates(gates, 2, 4);
    b.hgated(-4, kLeft, kRight, {{-4.0, -2.5}, {2.5, 4.0}});
    b.vwall(0, -3.75, -1.0);
    b.vwall(0, 3.0, kTop);
    b.hwall(-1.0, -2.0, 2.0);
    b.hwall(3.0, -2.0, 2.0);
    if (n >= 3) {
        b.vgated(-1.75, -1.0, 3.0, {{0.25, 1.75}});
    } else {
        b.vwall(-1.75, -1.0, 3.0);
    }
    if (n >= 4) {
        b.vgated(1.75, -1.0, 3.0, {{0.25, 1.75}});
    } else {
        b.vwall(1.75, -1.0, 3.0);
    }
    l.rooms.push_back({});
    l.rooms.push_back(
        {{{-3.75, -1.75}, {-4.25, 0.75}, {-3.5, 2.75}, {-2.5, 3.5}}, {{-3.25, -3.0}}, {{-4.6, -2.75}}});
    l.rooms.push_back(
        {{{3.5, -1.75}, {4.25, 0.25}, {3.25, 2.0}, {1.0, -2.5}}, {{3.25, -3.0}}, {{4.6, -2.75}}});
    if (n >= 3) l.rooms.push_back({{{0.5, 0.25}, {0.5, 2.0}}, {{-1.0, 1.0}}, {}});
    b.spares({{-4.75, -6.5}, {4.25, -7.5}, {-1.0, -6.0}, {2.0, -6.0}}, spares);
    if (n >= 3) b.light({-2.75, -0.25});
    if (n >= 4) b.light({2.75, -0.25});
    l.hall_rallies = {{0, -5.5}, {2.5, -8.5}};
    return l;
}

// Four rooms in a 2 x 2 grid above a hall; the upper two are entered
// through the lower.
LineLayout grid_rooms(int gates, int spares, std::mt19937_64&) {
    Builder b("grid_rooms");
    LineLayout& l = b.layout();
    l.hero = {2.75, -8.25};
    const int n = clamp_gates(gates, 2, 4);
    b.hgated(-4, kLeft, kRight, {{-3.5, -2.0}, {2.0, 3.5}});
    b.vwall(0, -3.75, kTop);
    if (n >= 3) {
        b.hgated(-0.5, kLeft, -0.25, {{-4.25, -2.75}});
    } else {
        b.hwall(-0.5, kLeft, -0.25);
    }
    if (n >= 4) {
        b.hgated(-0.5, 0.25, kRight, {{2.75, 4.25}});
    } else {
        b.hwall(-0.5, 0.25, kRight);
    }
    l.rooms.push_back({});
    l.rooms.push_back({{{-1.25, -2.0}, {-4.25, -2.75}}, {{-2.75, -3.1}}, {{-1.0, -3.3}}});
    l.rooms.push_back({{{1.25, -2.0}, {4.25, -2.75}}, {{2.75, -3.1}}, {{1.0, -3.3}}});
    if (n >= 3) l.rooms.push_back({{{-1.5, 1.5}, {-3.5, 2.25}, {-2.25, 3.5}}, {{-3.5, 0.45}}, {}});
    if (n >= 4) l.rooms.push_back({{{1.5, 1.25}, {3.5, 2.0}}, {{3.5, 0.45}}, {}});
    b.spares({{-4, -6.5}, {4, -6.5}, {0, -5.5}, {-2.25, -8.5}}, spares);
    if (n >= 3) b.light({-4.75, -1.75});
    if (n >= 4) b.light({4.75, -1.75});
    l.hall_rallies = {{-1.5, -5.5}, {1.5, -5.5}};
    return l;
}

// Bands across the map, the lowest split in two: the way zigzags up from
// the west half through gates at alternate ends.
LineLayout zigzag(int gates, int spares, std::mt19937_64&) {
    Builder b("zigzag");
    LineLayout& l = b.layout();
    l.hero = {-2.75, -8.25};
    const int n = clamp_gates(gates, 2, 4);
    b.hgated(-5, kLeft, kRight, {{-4.25, -2.5}, {2.5, 4.25}});
    b.vwall(0, -4.75, -1.75);
    if (n >= 3) {
        b.hgated(-1.5, kLeft, kRight, {{-2.0, -0.5}});
    } else {
        b.hwall(-1.5, kLeft, kRight);
    }
    if (n >= 4) {
        b.hgated(1.75, kLeft, kRight, {{2.5, 4.0}});
    } else {
        b.hwall(1.75, kLeft, kRight);
    }
    l.rooms.push_back({});
    l.rooms.push_back({{{3.0, -3.25}, {1.5, -2.75}, {4.5, -2.5}}, {{3.375, -4.2}}, {{4.6, -2.3}}});
    l.rooms.push_back({{{-3.0, -3.25}, {-1.25, -3.0}, {-4.5, -3.5}}, {{-3.375, -4.2}}, {{-1.25, -2.1}}});
    if (n >= 3)
        l.rooms.push_back({{{3.5, 0.25}, {0.75, 0.25}, {-3.5, 0.25}}, {{-1.25, -0.7}}, {{4.6, -0.75}}});
    if (n >= 4) l.rooms.push_back({{{-2.75, 3.25}, {0, 3.75}, {1.5, 2.5}}, {{3.25, 2.5}}, {}});
    b.spares({{-1.5, -6.5}, {2.0, -6.75}, {-4.5, -8.5}, {4.5, -8.5}}, spares);
    if (n >= 3) b.light({-4.75, -2.0});
    if (n >= 4) b.light({4.75, 0.75});
    l.hall_rallies = {{0, -6.25}, {2.5, -7.75}};
    return l;
}

// Pens in an open field, each a three-sided fence closed by a rope across
// its mouth: the ropes fence items rather than close gates.
LineLayout pens(int gates, int spares, std::mt19937_64&) {
    Builder b("pens");
    LineLayout& l = b.layout();
    l.hero = {2.75, -8.25};
    const int n = clamp_gates(gates, 2, 4);
    const std::vector<LinePoint> centres = {{-3.0, 1.0}, {3.0, -1.0}, {0, 3.5}, {-3.0, -3.75}};
    l.rooms.push_back({{{3.0, -5.0}, {-0.5, -4.0}, {-3.5, -6.5}}, {}, {}});
    for (int i = 0; i < n; ++i) {
        const LinePoint c = centres[static_cast<std::size_t>(i)];
        b.vwall(c.x - 1.25, c.y - 1.0, c.y + 1.5);
        b.vwall(c.x + 1.25, c.y - 1.0, c.y + 1.5);
        b.hwall(c.y + 1.25, c.x - 1.5, c.x + 1.5);
        const std::string west = b.light({c.x - 1.25, c.y - 0.75});
        b.rope(west, b.light({c.x + 1.25, c.y - 0.75}));
        // A trap lies in front of the mouth, on the way in.
        l.rooms.push_back({{{c.x, c.y + 0.35}}, {{c.x, c.y - 1.75}}, {}});
    }
    b.spares({{-4.5, -8.5}, {4.5, -8.0}, {0, -1.5}, {4.5, -3.75}}, spares);
    l.hall_rallies = {{0, -6}, {-1.0, -2.25}};
    return l;
}

// A wall slanting across the map, its gates on the slant, rooms above.
LineLayout diagonal(int gates, int spares, std::mt19937_64& rng) {
    Builder b("diagonal");
    LineLayout& l = b.layout();
    l.hero = {-2.75, -8.25};
    // Rising to the east or to the west.
    const bool east = rng() % 2 == 0;
    const double y0 = east ? -4.5 : -0.5;
    const double y1 = east ? -0.5 : -4.5;
    const double slope = (y1 - y0) / (kRight - kLeft);
    const auto on_line = [&](double x) { return LinePoint{x, y0 + (x - kLeft) * slope}; };
    const double step = kInset / std::hypot(1.0, slope);  // the inset along x
    const bool three = gates >= 3;
    const std::vector<Gap> gaps = three ? std::vector<Gap>{{-4.25, -3.0}, {-0.75, 0.75}, {3.0, 4.25}}
                                        : std::vector<Gap>{{-3.5, -2.0}, {2.0, 3.5}};
    double from = kLeft;
    for (const auto& [g0, g1] : gaps) {
        b.segment(on_line(from), on_line(g0));
        const std::string low = b.light(on_line(g0 - step));
        b.rope(low, b.light(on_line(g1 + step)));
        from = g1;
    }
    b.segment(on_line(from), on_line(kRight));
    const auto above = [&](double x, double up) { return LinePoint{x, on_line(x).y + up}; };
    std::vector<LineRoom> rooms;
    if (three) {
        for (const double x : {-1.875, 1.875}) b.vwall(x, on_line(x).y, kTop);
        rooms = {{{above(-3.0, 2.25), above(-4.5, 2.5), above(-3.25, 4.0)},
                  {above(-3.625, 0.9)},
                  {above(-4.6, 4.25)}},
                 {{above(0, 2.25), above(0, 4.25), above(-0.75, 5.75)}, {above(0, 0.9)}, {above(1.0, 3.25)}},
                 {{above(2.75, 2.25), above(4.5, 2.0)}, {above(3.625, 0.9)}, {above(4.6, 3.5)}}};
    } else {
        b.vwall(0, on_line(0).y, kTop);
        rooms = {
            {{above(-3.5, 2.0), above(-2.0, 3.5), above(-4.25, 4.5), above(-1.25, 5.5)},
             {above(-2.75, 1.0)},
             {above(-4.6, 1.0)}},
            {{above(2.0, 1.5), above(4.25, 1.75), above(1.0, 3.0)}, {above(2.75, 1.0)}, {above(4.6, 0.9)}}};
    }
    // Only the places clear of the HUD's buttons.
    for (LineRoom& room : rooms) {
        std::erase_if(room.slots, [](const LinePoint& p) { return p.y > (p.x > 0 ? 2.0 : 3.5); });
    }
    l.rooms = {{}};
    l.rooms.insert(l.rooms.end(), rooms.begin(), rooms.end());
    b.spares({{-4, -7}, {4, -6.5}, {-1.5, -8.5}, {1.5, -8.75}}, spares);
    l.hall_rallies = {{-1.5, -5.75}, {1.5, -5.75}};
    return l;
}

using Family = LineLayout (*)(int, int, std::mt19937_64&);

const std::vector<std::pair<std::string, Family>>& families() {
    static const std::vector<std::pair<std::string, Family>> all = {
        {"gate_wall", gate_wall}, {"corridor", corridor}, {"keep", keep},        {"grid_rooms", grid_rooms},
        {"zigzag", zigzag},       {"pens", pens},         {"diagonal", diagonal}};
    return all;
}

}  // namespace

const std::vector<std::string>& line_layout_families() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, make] : families()) out.push_back(name);
        return out;
    }();
    return names;
}

LineLayout line_layout(const std::string& family, int gates, int spares, std::mt19937_64& rng) {
    for (const auto& [name, make] : families()) {
        if (name == family) return make(gates, spares, rng);
    }
    throw std::invalid_argument("unknown layout \"" + family + "\"");
}

}  // namespace Quillon::generator

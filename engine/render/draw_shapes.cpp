/*
 * Builds the window-space shapes that draw items carry, each result depending only on its
 * arguments. Rectangles, tiles and partial fills start in a local space with y up and pass through
 * an Affine to window pixels, while picture v runs downwards, so each path flips v against local
 * y. Radial fills are worked out in the unit square: sweep_of picks the centre and angles,
 * exit_point finds where the bounding rays meet the border, and unit_vertex places the points. The
 * last two functions wrap a pixel rectangle or a text into a complete DrawItem.
 */
#include "engine/render/draw_shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A point of the unit square (s right, t up) placed in the rectangle, with
// the picture's matching uv.
DrawVertex unit_vertex(const Affine& to_window, Vec2 min, Vec2 max, Vec2 st) {
    const Vec2 local{min.x + st.x * (max.x - min.x), min.y + st.y * (max.y - min.y)};
    return {to_window.apply(Vec3(local)).xy(), {st.x, 1.0f - st.y}};
}

// fmod keeps the sign of its argument, so a negative remainder is lifted by a turn: -450 becomes
// -90, then 270.
float wrap_degrees(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

// Where a ray from a point of the unit square leaves it.
Vec2 exit_point(Vec2 from, float degrees) {
    const Vec2 d{std::cos(degrees * kDegreesToRadians), std::sin(degrees * kDegreesToRadians)};
    float t = 1e9f;
    // The nearest wall the ray heads for decides the distance: from the centre at 45 degrees both
    // give about 0.707, hence the corner (1,1). Nearly zero components are skipped, because the
    // cosine of 90 degrees comes out as a tiny non-zero number; if negative, a ray going up from
    // (0,0) would meet the left wall at distance 0 and never leave the corner.
    if (std::abs(d.x) > 1e-6f) t = std::min(t, ((d.x > 0.0f ? 1.0f : 0.0f) - from.x) / d.x);
    if (std::abs(d.y) > 1e-6f) t = std::min(t, ((d.y > 0.0f ? 1.0f : 0.0f) - from.y) / d.y);
    const Vec2 p = from + d * t;
    return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

struct Sweep {
    Vec2 centre;
    float start = 0.0f;  // degrees, counter-clockwise from +x
    float span = 360.0f;
};

Sweep sweep_of(FillMethod method, int origin, bool clockwise) {
    // Any integer is brought into 0 to 3 before it indexes the tables; the added 4 is for
    // negatives, so -1 becomes 3.
    origin = ((origin % 4) + 4) % 4;
    Sweep sweep;
    float low = 0.0f;  // the sweep covers [low, low + span] counter-clockwise
    switch (method) {
        case FillMethod::radial_90: {
            constexpr Vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            constexpr float lows[] = {0.0f, 270.0f, 180.0f, 90.0f};
            sweep.centre = corners[origin];
            low = lows[origin];
            sweep.span = 90.0f;
            break;
        }
        case FillMethod::radial_180: {
            constexpr Vec2 middles[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            constexpr float lows[] = {0.0f, 270.0f, 180.0f, 90.0f};
            sweep.centre = middles[origin];
            low = lows[origin];
            sweep.span = 180.0f;
            break;
        }
        default: {
            // A full turn has no lower bound to start from, so the start is the same both ways
            // round and the caller applies the direction.
            constexpr float starts[] = {270.0f, 0.0f, 90.0f, 180.0f};
            sweep.centre = {0.5f, 0.5f};
            sweep.start = starts[origin];
            sweep.span = 360.0f;
            return sweep;
        }
    }
    // A clockwise sweep starts at the upper end of its range and runs down: the top-left corner
    // covers 270 to 360, so it starts at 360.
    sweep.start = clockwise ? low + sweep.span : low;
    return sweep;
}

}  // namespace

// Swapping the bounds leaves min greater than max on that axis, which rectangle_polygon accepts
// since it only copies them to the corners.
UvRect UvRect::mirrored(bool in_x, bool in_y) const {
    UvRect r = *this;
    if (in_x) std::swap(r.min.x, r.max.x);
    if (in_y) std::swap(r.min.y, r.max.y);
    return r;
}

std::vector<DrawVertex> rectangle_polygon(const Affine& to_window, Vec2 min, Vec2 max, const UvRect& uv) {
    auto at = [&](float x, float y) { return to_window.apply(Vec3(x, y)).xy(); };
    // Corners run lower left, lower right, upper right, upper left in local space; local min.y
    // takes uv.max.y because v grows downwards.
    return {{at(min.x, min.y), {uv.min.x, uv.max.y}},
            {at(max.x, min.y), {uv.max.x, uv.max.y}},
            {at(max.x, max.y), {uv.max.x, uv.min.y}},
            {at(min.x, max.y), {uv.min.x, uv.min.y}}};
}

std::vector<std::vector<DrawVertex>> tile_polygons(const Affine& to_window, Vec2 min, Vec2 max, Vec2 tile,
                                                   bool flip_x, bool flip_y, int max_tiles) {
    std::vector<std::vector<DrawVertex>> tiles;
    // Written as negated comparisons so that NaN sizes are turned away as well as zero and
    // negative ones.
    if (!(tile.x > 0.0f) || !(tile.y > 0.0f) || !(max.x > min.x) || !(max.y > min.y)) return tiles;
    // A tiny remainder from rounding is no tile of its own.
    constexpr float kSliver = 1e-4f;
    for (float y = min.y; y < max.y - kSliver * tile.y; y += tile.y) {
        const float top = std::min(y + tile.y, max.y);
        for (float x = min.x; x < max.x - kSliver * tile.x; x += tile.x) {
            // Tiles are laid row by row from the bottom, so reaching the limit loses the upper
            // rows and the right end of the current one.
            if (static_cast<int>(tiles.size()) >= max_tiles) return tiles;
            const float right = std::min(x + tile.x, max.x);
            // A tile cut short shows the picture's lower-left part, as if it ran on past the edge.
            // Rounding in the running x and y can make a whole tile's share a hair over 1,
            // and a backend may refuse a shape whose picture coordinates leave [0, 1].
            const float shown_x = std::min((right - x) / tile.x, 1.0f);
            const float shown_y = std::min((top - y) / tile.y, 1.0f);
            // The lower part of a picture is the high end of v: a tile cut to half its height
            // shows v from 0.5 to 1.
            const UvRect uv{{0.0f, 1.0f - shown_y}, {shown_x, 1.0f}};
            tiles.push_back(rectangle_polygon(to_window, {x, y}, {right, top}, uv.mirrored(flip_x, flip_y)));
        }
    }
    return tiles;
}

std::vector<DrawVertex> fill_polygon(const Affine& to_window, Vec2 min, Vec2 max, FillMethod method,
                                     int origin, bool clockwise, float amount) {
    // clamp would let NaN through, and the test below would not catch it, so NaN counts as an
    // empty fill.
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return {};
    auto vertex = [&](Vec2 st) { return unit_vertex(to_window, min, max, st); };
    if (method == FillMethod::horizontal || method == FillMethod::vertical) {
        const bool from_far_edge = origin == 1;
        Vec2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
        // The one edge that moves with the amount; the other three stay on the unit square. At
        // 0.25, origin 0 puts the right edge at 0.25, and origin 1 puts the left edge at 0.75.
        float& near =
            method == FillMethod::horizontal ? (from_far_edge ? lo.x : hi.x) : (from_far_edge ? lo.y : hi.y);
        near = from_far_edge ? 1.0f - amount : amount;
        return {vertex(lo), vertex({hi.x, lo.y}), vertex(hi), vertex({lo.x, hi.y})};
    }

    const Sweep sweep = sweep_of(method, origin, clockwise);
    const float span = sweep.span * amount;
    // Degrees travelled from the start in the fill's own direction, so the filtering and sorting
    // below are the same for both directions.
    auto swept = [&](float degrees) {
        return clockwise ? wrap_degrees(sweep.start - degrees) : wrap_degrees(degrees - sweep.start);
    };
    struct Corner {
        float swept;
        Vec2 st;
    };
    std::vector<Corner> corners;
    for (const Vec2 c : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        const Vec2 d = c - sweep.centre;
        // A corner fill is centred on one of these corners, which has no direction from itself and
        // is already the fan's first vertex.
        if (d.length() < 1e-6f) continue;
        const float a = swept(std::atan2(d.y, d.x) / kDegreesToRadians);
        // Corners on the first or last ray are left out because exit_point supplies those
        // vertices.
        if (a > 1e-4f && a < span - 1e-4f) corners.push_back({a, c});
    }
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.swept < b.swept; });

    const float end = clockwise ? sweep.start - span : sweep.start + span;
    // The centre comes first because the polygon is a fan about it. A clockwise 360 fill from the
    // bottom at 0.5 starts at 270 and ends at 90: it gives the centre, (0.5,0), the corners (0,0)
    // and (0,1) at 45 and 135 degrees swept, then (0.5,1), which is the left half.
    std::vector<DrawVertex> fan{vertex(sweep.centre), vertex(exit_point(sweep.centre, sweep.start))};
    for (const Corner& c : corners) fan.push_back(vertex(c.st));
    fan.push_back(vertex(exit_point(sweep.centre, end)));
    return fan;
}

// Measuring the mapped vectors' lengths keeps the size positive and right under rotation or
// mirroring, where coordinate differences would not be.
Vec2 drawn_size(const Affine& to_window, Vec2 local_size) {
    return {to_window.apply_vector({local_size.x, 0.0f}).length(),
            to_window.apply_vector({0.0f, local_size.y}).length()};
}

}  // namespace engine

namespace engine {

DrawItem filled_rectangle(const PixelRect& rect, Color color, DrawLayer layer) {
    DrawItem item;
    item.kind = DrawKind::rectangle;
    item.layer = layer;
    item.color = color;
    // Window pixels grow downwards: the rectangle's "min" corner is its top left.
    const Affine flip{1, 0, 0, -1, rect.position.x, rect.position.y + rect.size.y};
    item.polygon = rectangle_polygon(flip, {0.0f, 0.0f}, rect.size);
    return item;
}

DrawItem text_in_rectangle(const PixelRect& rect, std::string text, Color color, float font_pixels,
                           TextAlignment alignment, DrawLayer layer) {
    DrawItem item;
    item.kind = DrawKind::text;
    item.layer = layer;
    item.color = color;
    item.text.runs.push_back({std::move(text), color});
    item.text.font_pixels = font_pixels;
    item.text.alignment = alignment;
    item.text.box_size = rect.size;
    item.text.wrap = true;
    // Text boxes already have y down from the top left, so a plain shift is enough here, unlike
    // the flip in filled_rectangle.
    item.text.box_to_window = Affine{1, 0, 0, 1, rect.position.x, rect.position.y};
    return item;
}

}  // namespace engine

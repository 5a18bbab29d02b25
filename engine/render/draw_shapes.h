#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/ui/image.h"

namespace engine {

// The part of a picture a shape shows: u from left to right, v from top to bottom.
struct UvRect {
    Vec2 min{0.0f, 0.0f};
    Vec2 max{1.0f, 1.0f};
    UvRect mirrored(bool in_x, bool in_y) const;
};

// A rectangle [min, max] of a local space (y up) mapped to window pixels,
// showing `uv` of the picture (its top at max.y).
std::vector<DrawVertex> rectangle_polygon(const Affine& to_window, Vec2 min, Vec2 max, const UvRect& uv = {});

// The rectangle covered with whole pictures of `tile` size from its
// lower-left corner, the last row and column cut short. An empty list for a
// tile of no size; at most `max_tiles` (the rest is left out).
std::vector<std::vector<DrawVertex>> tile_polygons(const Affine& to_window, Vec2 min, Vec2 max, Vec2 tile,
                                                   bool flip_x = false, bool flip_y = false,
                                                   int max_tiles = 4096);

// The part of the rectangle an image filled to `amount` shows, as one fan
// (empty when nothing shows). Horizontal and vertical fills grow from the
// left/bottom edge (origin 0) or the other (1); radial fills sweep about a
// corner (90: origin 0 bottom left, 1 top left, 2 top right, 3 bottom right),
// an edge's middle (180: 0 bottom, 1 left, 2 top, 3 right) or the centre
// (360: starting downwards, 1 right, 2 up, 3 left), clockwise or not.
std::vector<DrawVertex> fill_polygon(const Affine& to_window, Vec2 min, Vec2 max, FillMethod method,
                                     int origin, bool clockwise, float amount);

// The lengths in window pixels of the local vectors (width, 0) and (0, height).
Vec2 drawn_size(const Affine& to_window, Vec2 local_size);

}  // namespace engine

namespace engine {

// An axis-aligned rectangle of window pixels filled with `color`.
DrawItem filled_rectangle(const PixelRect& rect, Color color, DrawLayer layer);

// One-colour text laid out in a rectangle of window pixels.
DrawItem text_in_rectangle(const PixelRect& rect, std::string text, Color color, float font_pixels,
                           TextAlignment alignment, DrawLayer layer);

}  // namespace engine

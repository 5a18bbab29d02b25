#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/screen_layout.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace engine {

class AdMediation;
class Button;
class World;

// A corner of a drawn shape: window pixels, and where it falls on the
// picture (0,0 its top-left corner, 1,1 its bottom-right).
struct DrawVertex {
    Vec2 position;
    Vec2 uv;
};

// A text to lay out and draw. The backend lays it out in a box of
// `box_size` pixels at `font_pixels` (wrapping lines at the box width when
// `wrap`), aligns the block in the box, and maps box pixels (origin top left,
// y down) to the window through `box_to_window`, which carries any rotation
// or mirroring of the element. A box of zero size is a point: the text is
// centred on it and never wraps.
struct DrawText {
    std::vector<TextRun> runs;  // every run has its colour, alpha included
    float font_pixels = 16.0f;
    TextAlignment alignment = TextAlignment::middle_center;
    Vec2 box_size;
    bool wrap = false;
    Affine box_to_window;
    bool outline = false;  // a dark rim, for texts over the busy world
};

enum class DrawKind {
    sprite,     // `sprite` over `polygon`, multiplied by `color`
    rectangle,  // `polygon` filled with `color`
    text,
};

// What the item belongs to, for tests and for tools that pick by layer.
enum class DrawLayer { world, ui, advert };

struct DrawItem {
    DrawKind kind = DrawKind::rectangle;
    DrawLayer layer = DrawLayer::world;
    ObjectRef source;    // the object it was drawn for (none for the advert overlay)
    std::string sprite;  // sprite name
    // The whole picture's size on screen in window pixels: the size to
    // rasterise it at so that it is sharp (a tile or a fill shows a part).
    Vec2 raster_size;
    // A fan about its first vertex (convex, or star-shaped about that vertex).
    std::vector<DrawVertex> polygon;
    Color color;
    DrawText text;
};

// One frame's picture: bars of `clear` around what the game fills
// (`layout.shown`), that filled with `background` (the camera's), then the
// items in order, clipped to it.
struct DrawList {
    ScreenLayout layout;
    Color clear{0.0f, 0.0f, 0.0f, 1.0f};
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<DrawItem> items;
};

struct DrawOptions {
    Vec2 window_size;                      // drawable pixels
    SafeInsets insets;                     // the window's edges the interface keeps off
    const AdMediation* adverts = nullptr;  // the simulated adverts to show over the game, if any
    const Button* pressed = nullptr;       // drawn pressed (the pointer's button)
};

// What to draw this frame, back to front:
//   1. the world through the main camera: sprite renderers, figures and text
//      labels, farther ones (greater world z) first, then by sorting_order,
//      then in scene order; a figure's parts keep their own order;
//   2. the canvases (see lay_out_ui): images, sliders, figures and texts;
//   3. the simulated advert showing, if any.
// Alphas of fade groups above a thing multiply into its colour. Sprites
// whose native size the SpriteCatalogue does not know are left out.
DrawList build_draw_list(World& world, const DrawOptions& options);

}  // namespace engine

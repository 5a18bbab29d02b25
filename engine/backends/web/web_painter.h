#pragma once

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine {

// Draws a frame's draw list on the page's canvas with the canvas 2D API:
// sprites from their SVG files (rasterised by the browser at the drawn
// size, tinted, faded), filled shapes, and texts laid out here and drawn
// with the page's font (fillText, the outline as a stroke under it).
class WebPainter {
  public:
    // The canvas's drawable pixels, after fitting its backing store to the
    // shown size and the screen's pixel density; `insets` gets the screen's
    // safe-area insets in the same pixels.
    Vec2 prepare_canvas(SafeInsets& insets);
    void paint(const DrawList& list);

  private:
    void text(const DrawText& text);
};

}  // namespace engine

#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// The root of a screen-space UI: its descendants are laid out in canvas
// units over a reference resolution and scaled to the window as a whole.
class Canvas : public ComponentOf<Canvas> {
  public:
    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

    Vec2 reference_resolution = kReferenceResolution;
    // 0 scales by the width ratio, 1 by the height ratio, between them a
    // geometric blend (so a window twice as wide and half as tall keeps scale 1 at 0.5).
    float match_width_or_height = 0.5f;
    // Higher layers draw over lower ones; within a layer, higher orders over lower.
    int sorting_layer = 0;
    int sorting_order = 0;

    // Screen pixels per canvas unit for a window of `screen` pixels.
    float scale_factor(Vec2 screen) const;
    // A screen pixel position (origin lower left) in canvas units from the
    // canvas's lower-left corner, and back.
    Vec2 screen_to_canvas(Vec2 screen_point, Vec2 screen) const;
    Vec2 canvas_to_screen(Vec2 canvas_point, Vec2 screen) const;
    // The canvas's extent in canvas units for a window of `screen` pixels.
    Vec2 canvas_size(Vec2 screen) const;

    template <class V>
    void visit_fields(V& v) {
        v("match_width_or_height", match_width_or_height);
        v("sorting_layer", sorting_layer);
        v("sorting_order", sorting_order);
    }
};

}  // namespace engine

#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Lays out the active children of its object in a grid, row by row from the
// top of the object's RectTransform: `columns` cells of `cell_size` per
// row with the spacing between them, the rows centred across
// the width (with `centre_short_rows`, a row of fewer cells is centred on
// its own, so a hidden cell leaves no hole). Children are placed at their cell's centre when the layout
// starts and every frame after routines and tweens, so cells added or shown
// by code take their place before they are drawn.
class GridLayout : public ComponentOf<GridLayout> {
  public:
    int columns = 3;
    Vec2 cell_size{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    bool centre_short_rows = false;

    template <class V>
    void visit_fields(V& v) {
        v("columns", columns);
        v("cell_width", cell_size.x);
        v("cell_height", cell_size.y);
        v("spacing_x", spacing.x);
        v("spacing_y", spacing.y);
        v("centre_short_rows", centre_short_rows);
    }

    void arrange();

  private:
    void start() override { arrange(); }
    void animate() override { arrange(); }
};

}  // namespace engine

#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Lays out the active children of its object in a grid, row by row from the
// top of the object's RectTransform: `columns` cells of `cell_size` per
// row with the spacing between them, the rows centred across
// the width. Children are placed at their cell's centre when the layout
// starts and every frame after routines and tweens, so cells added or shown
// by code take their place before they are drawn.
class GridLayout : public ComponentOf<GridLayout> {
  public:
    int columns = 3;
    Vec2 cell_size{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};

    template <class V>
    void visit_fields(V& v) {
        v("columns", columns);
        v("cell_width", cell_size.x);
        v("cell_height", cell_size.y);
        v("spacing_x", spacing.x);
        v("spacing_y", spacing.y);
    }

    void arrange();

  private:
    void start() override { arrange(); }
    void animate() override { arrange(); }
};

}  // namespace engine

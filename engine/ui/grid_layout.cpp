/*
 * Places each active child at the centre of its grid cell, counting the shown children first so
 * that a short last row can be centred.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void GridLayout::arrange() {
    // Zero or negative columns count as one, which keeps the division and remainder below valid.
    const int per_row = columns > 0 ? columns : 1;
    const RectTransform defaults;
    const RectTransform* rect = object().get_component<RectTransform>();
    if (rect == nullptr) rect = &defaults;
    int shown = 0;
    for (const ObjectRef& child : transform().children())
        if (child.get() != nullptr && child.get()->active_self()) ++shown;
    // The left edge of a row of `cells` cells, centred across the width.
    const auto left_of = [&](int cells) {
        // Two cells of 100 with spacing 10 make a row of 210; in a rect 300 wide with pivot 0.5
        // its left edge is -150 + 45 = -105.
        const float row_width =
            static_cast<float>(cells) * cell_size.x + static_cast<float>(cells - 1) * spacing.x;
        return -rect->pivot.x * rect->size.x + (rect->size.x - row_width) * 0.5f;
    };
    const float top = (1.0f - rect->pivot.y) * rect->size.y;
    int placed = 0;
    for (const ObjectRef& child : transform().children()) {
        SceneObject* cell = child.get();
        if (cell == nullptr || !cell->active_self()) continue;
        const auto column = static_cast<float>(placed % per_row);
        const int row_index = placed / per_row;
        const auto row = static_cast<float>(row_index);
        // With 5 shown and 3 per row, row 1 holds min(3, 5 - 3) = 2 cells.
        const int in_row = centre_short_rows ? std::min(per_row, shown - row_index * per_row) : per_row;
        const float left = left_of(in_row);
        // Depth is kept; only x and y belong to the grid.
        const float z = cell->transform().local_position().z;
        cell->transform().set_local_position(
            Vec3{left + column * (cell_size.x + spacing.x) + cell_size.x * 0.5f,
                 top - row * (cell_size.y + spacing.y) - cell_size.y * 0.5f, z});
        ++placed;
    }
}

}  // namespace engine

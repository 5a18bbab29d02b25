#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/figures/rig.h"
#include "tools/figure_sheet/sprite_svg.h"

namespace figure_sheet {

// One drawing of the sheet: the rig in a skin at one moment of an animation
// (no animation: the rest pose).
struct SheetCell {
    std::string label;
    const engine::RigAnimation* animation = nullptr;
    float time = 0.0f;
    const engine::RigSkin* skin = nullptr;
};

// The part of figure space every cell shows, in world units.
struct ViewBox {
    engine::Vec2 low;
    engine::Vec2 high;
};

struct SheetOptions {
    float pixels_per_unit = 200.0f;
    std::optional<ViewBox> view;  // none: fitted to every cell's drawing
};

// The sheet as an SVG document: rows of cells, each framed and labelled, with
// the ground line (y = 0) and the figure's origin marked. Parts are the
// sprites themselves, placed on the quads the engine's pose code gives, with
// the part's tint multiplied in and its alpha as opacity.
std::string render_sheet(const engine::Rig& rig, const std::vector<std::vector<SheetCell>>& rows,
                         SpriteFolder& sprites, const SheetOptions& options);

}  // namespace figure_sheet

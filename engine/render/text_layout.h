#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace engine {

// A stretch of one line in one colour, at `x` pixels from the block's left edge.
struct TextSegment {
    std::string text;
    Color color;
    float x = 0.0f;
    float width = 0.0f;
};

struct TextLine {
    std::vector<TextSegment> segments;
    float width = 0.0f;
};

// Lines of text placed in a block; the block placed in its box.
struct TextBlock {
    std::vector<TextLine> lines;
    Vec2 size;    // pixels: the widest line, and the lines' height
    Vec2 offset;  // where the block's top-left corner sits in the box (box pixels, y down)
};

// The width in pixels of a piece of text at the font in use.
using MeasureText = std::function<float(std::string_view utf8)>;

// Breaks runs into lines at "\n" and, when `wrap` and `box.x` > 0, wherever
// the next piece would run past the box width: between words of Latin
// script, and between any two characters of others (Chinese has no spaces).
// A single piece wider than the box stands on a line of its own. Spaces at
// the start of a wrapped line are dropped. Lines are aligned in the block,
// the block in the box by `alignment`; a box of no size is a point the
// block is centred on.
TextBlock lay_out_text(const std::vector<TextRun>& runs, Vec2 box, bool wrap, TextAlignment alignment,
                       float line_height, const MeasureText& measure);

}  // namespace engine

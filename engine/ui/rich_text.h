#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A stretch of text drawn in one colour; none: the Text's own colour.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits rich text into runs. The markup is the colour tag only:
// "<color=#RRGGBB>...</color>", "#RRGGBBAA", "#RGB", or a colour name
// ("<color=yellow>"); tags nest, the innermost colour wins. A tag that is not
// well formed, an unknown colour, an opening tag never closed or a closing
// tag never opened is shown as literal text, as text widgets commonly do.
// Adjacent runs of the same colour are merged; empty runs are dropped.
std::vector<TextRun> parse_rich_text(std::string_view text);

// The text as the player reads it: the runs' texts joined.
std::string strip_rich_text(std::string_view text);

// "#RGB", "#RRGGBB", "#RRGGBBAA" (hex digits in either case) or a colour name
// (black, blue, cyan, gray/grey, green, lime, magenta, orange, purple, red,
// white, yellow, ...); none otherwise.
std::optional<Color> parse_color(std::string_view value);

}  // namespace engine

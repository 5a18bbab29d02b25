#pragma once

#include <string>
#include <vector>

#include "engine/json/record.h"

namespace engine {
class UiPointer;
class World;
}  // namespace engine

namespace Quillon {

// The phone a text's size is judged on: 390 CSS pixels wide, 844 high.
inline constexpr float kPhoneCssWidth = 390.0f;
inline constexpr float kPhoneCssHeight = 844.0f;

// What a player sees at this moment, one trace line per shown object
// (docs/runner.md, "snapshot"): the world through the main camera, back to
// front, then the canvases in drawing order, so a later line is drawn over
// an earlier one. Rectangles are window pixels of `pointer`'s window (the
// frame its presses come in); each line holds what the object shows: its
// sprite, its text with its size (font pixels on the game's screen and CSS
// pixels on the phone) and colour, and for a button whether it answers and
// whether a press at its centre reaches it. Looking changes nothing the
// game does.
std::vector<engine::json::Json> snapshot_lines(engine::World& world, const engine::UiPointer& pointer,
                                               const std::string& label);

}  // namespace Quillon

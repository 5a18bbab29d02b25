#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/synth_recipe.h"

namespace engine {

// The recipe, or what is wrong with it and where, with the file first:
// "sounds/bgm.json: tracks[1].notes: \"H4:1\": unknown note H4".
struct SynthRecipeResult {
    std::optional<SynthRecipe> recipe;
    std::string error;
};

// Reads a sound recipe (the JSON form of docs/sound.md). `file` names the
// text in messages. Unknown members are refused, so a misspelt setting
// cannot quietly fall back to its default.
SynthRecipeResult read_synth_recipe(std::string_view text, std::string_view file);

// A note name's frequency: "A4" is 440 Hz, "C#5" and "Db5" are the same
// key; octaves 0 to 9. None for anything else.
std::optional<float> note_frequency(std::string_view name);

}  // namespace engine

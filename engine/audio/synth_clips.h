#pragma once

#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

class Log;
class Resources;

// Where a clip's recipe lives in the content folder: "sounds/<name>.json".
std::string synth_recipe_path(std::string_view clip_name);

// The clip of that name made from its recipe, with the recipe's length. Its
// samples are synthesised when first asked for, so a device that never plays
// samples never pays for them. None when the content has no recipe for the
// name; a broken recipe is logged as an error naming the file and the field,
// and gives none as well.
AudioClipRef load_synth_clip(const Resources& content, Log& log, std::string_view clip_name);

}  // namespace engine

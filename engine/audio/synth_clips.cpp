#include "engine/audio/synth_clips.h"

#include <memory>

#include "engine/audio/synth_recipe_reader.h"
#include "engine/audio/synth_render.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

std::string synth_recipe_path(std::string_view clip_name) {
    return "sounds/" + std::string(clip_name) + ".json";
}

AudioClipRef load_synth_clip(const Resources& content, Log& log, std::string_view clip_name) {
    const std::string path = synth_recipe_path(clip_name);
    if (!content.exists(path)) return nullptr;
    const std::optional<std::string> text = content.read_text(path);
    if (!text) {
        log.error(path + ": cannot be read");
        return nullptr;
    }
    SynthRecipeResult read = read_synth_recipe(*text, path);
    if (!read.recipe) {
        log.error(read.error);
        return nullptr;
    }
    const double length = read.recipe->length_seconds();
    return std::make_shared<const AudioClip>(
        std::string(clip_name), length, [recipe = std::move(*read.recipe)] { return synthesise(recipe); });
}

}  // namespace engine

#include "engine/audio/synth_clips.h"

#include <memory>

#include "engine/audio/synth_recipe_reader.h"
#include "engine/audio/synth_render.h"
#include "engine/core/content_cache.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

namespace {

// A recipe file as the content cache keeps it: the recipe and the text it
// was read from (the key of its samples), or what is wrong with it.
struct RecipeRead {
    std::string text;
    std::optional<SynthRecipe> recipe;
    std::string error;
};

}  // namespace

std::string synth_recipe_path(std::string_view clip_name) {
    return "sounds/" + std::string(clip_name) + ".json";
}

std::shared_ptr<const AudioSamples> SynthCache::samples(const std::string& recipe_text,
                                                        const SynthRecipe& recipe) {
    std::shared_ptr<Slot> slot;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::shared_ptr<Slot>& entry = slots_[recipe_text];
        if (!entry) entry = std::make_shared<Slot>();
        slot = entry;
    }
    // Rendered outside the cache's lock, so other recipes need not wait.
    std::call_once(slot->once, [&] {
        slot->samples = std::make_shared<const AudioSamples>(synthesise(recipe));
        std::lock_guard<std::mutex> lock(mutex_);
        ++renders_;
    });
    return slot->samples;
}

long SynthCache::renders() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return renders_;
}

AudioClipRef load_synth_clip(const Resources& content, Log& log, std::string_view clip_name) {
    ContentCache own;
    return load_synth_clip(own, content, log, clip_name);
}

AudioClipRef load_synth_clip(ContentCache& cache, const Resources& content, Log& log,
                             std::string_view clip_name) {
    const std::string path = synth_recipe_path(clip_name);
    const std::shared_ptr<const RecipeRead> read =
        cache.parsed<RecipeRead>(content, path, [&path](const std::optional<std::string>& text) {
            RecipeRead made;
            if (!text) {
                made.error = path + ": cannot be read";
                return made;
            }
            SynthRecipeResult result = read_synth_recipe(*text, path);
            made.text = *text;
            made.recipe = std::move(result.recipe);
            made.error = std::move(result.error);
            return made;
        });
    if (!read->recipe) {
        // No recipe at all is no fault: the game has a stand-in.
        if (read->text.empty() && !content.exists(path)) return nullptr;
        log.error(read->error);
        return nullptr;
    }
    // The clip keeps the cache's sound table and the read recipe alive for
    // as long as it may be asked for its samples.
    return std::make_shared<const AudioClip>(
        std::string(clip_name), read->recipe->length_seconds(),
        AudioClip::SharedSamplesMaker([sounds = cache.part<SynthCache>(), read] {
            return sounds->samples(read->text, *read->recipe);
        }));
}

}  // namespace engine

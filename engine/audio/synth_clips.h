#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_recipe.h"

namespace engine {

class ContentCache;
class Log;
class Resources;

// Where a clip's recipe lives in the content folder: "sounds/<name>.json".
std::string synth_recipe_path(std::string_view clip_name);

// The synthesised sounds of a process: each recipe is rendered once, the
// first time a clip made from it is asked for its samples, and every clip
// of the same recipe (in any world, for any audio device) shares those
// samples. A part of the content cache (ContentCache::part), so a world
// handed no shared cache synthesises for itself alone.
class SynthCache {
  public:
    // The samples of `recipe`, read from the text `recipe_text`, which is
    // the key: the synthesiser's output depends on nothing but the recipe
    // (its rate is fixed, its noise seeded by the recipe's notes).
    std::shared_ptr<const AudioSamples> samples(const std::string& recipe_text, const SynthRecipe& recipe);
    // How many recipes were rendered so far.
    long renders() const;

  private:
    struct Slot {
        std::once_flag once;
        std::shared_ptr<const AudioSamples> samples;
    };
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Slot>, std::less<>> slots_;
    long renders_ = 0;
};

// The clip of that name made from its recipe, with the recipe's length. Its
// samples are synthesised when first asked for, so a device that never plays
// samples never pays for them. None when the content has no recipe for the
// name; a broken recipe is logged as an error naming the file and the field,
// and gives none as well.
AudioClipRef load_synth_clip(const Resources& content, Log& log, std::string_view clip_name);
// The same with the recipe parsed, and its samples synthesised, once for
// every world of `cache`.
AudioClipRef load_synth_clip(ContentCache& cache, const Resources& content, Log& log,
                             std::string_view clip_name);

}  // namespace engine

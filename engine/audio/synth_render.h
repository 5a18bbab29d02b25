#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_recipe.h"

namespace engine {

// Plays the recipe's score into samples at kSynthSampleRate: every note on
// its own (oscillator, pitch glide and vibrato, envelope, filters), summed
// with its pan, scaled by the recipe's gain and softly limited into (-1, 1).
// The same recipe always gives the same samples; noise comes from each
// voice's seed.
AudioSamples synthesise(const SynthRecipe& recipe);

}  // namespace engine

#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/audio/synth_recipe_reader.h"
#include "engine/audio/synth_render.h"

namespace synth_test {

// The recipe in `json`; a test that hands in a broken one fails at once.
inline engine::SynthRecipe recipe(const std::string& json) {
    engine::SynthRecipeResult read = engine::read_synth_recipe(json, "test.json");
    if (!read.recipe) {
        ADD_FAILURE() << read.error;
        return {};
    }
    return *read.recipe;
}

inline engine::AudioSamples render(const std::string& json) {
    return engine::synthesise(recipe(json));
}

// A stretch of one channel, by seconds.
struct Window {
    // Spelt out: clang 14 cannot make an aggregate from parentheses.
    explicit Window(const engine::AudioSamples& samples, double start = 0.0, double end = 1e9, int which = 0)
        : sound(samples), from(start), to(end), channel(which) {}

    const engine::AudioSamples& sound;
    double from = 0.0;
    double to = 1e9;
    int channel = 0;

    template <class F>
    void each(F&& visit) const {
        const std::size_t channels = static_cast<std::size_t>(sound.channels);
        const std::size_t frames = sound.samples.size() / channels;
        const auto frame_at = [&](double seconds) {
            return std::min(frames, static_cast<std::size_t>(std::max(0.0, seconds) * sound.sample_rate));
        };
        for (std::size_t f = frame_at(from); f < frame_at(to); ++f) {
            visit(sound.samples[f * channels + static_cast<std::size_t>(channel)]);
        }
    }
    float peak() const {
        float most = 0.0f;
        each([&](float v) { most = std::max(most, std::abs(v)); });
        return most;
    }
    double rms() const {
        double sum = 0.0;
        std::size_t count = 0;
        each([&](float v) {
            sum += static_cast<double>(v) * v;
            ++count;
        });
        return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
    }
    // Upward passes through zero: one a cycle for a periodic wave.
    int rising_crossings() const {
        int count = 0;
        float before = 0.0f;
        bool first = true;
        each([&](float v) {
            if (!first && before < 0.0f && v >= 0.0f) ++count;
            before = v;
            first = false;
        });
        return count;
    }
};

}  // namespace synth_test

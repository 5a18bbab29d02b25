#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// Every synthesised sound is made at this rate.
inline constexpr int kSynthSampleRate = 44100;
// Longer sounds are refused: a typo in a recipe must not ask for gigabytes.
inline constexpr double kSynthMaxSeconds = 120.0;

enum class SynthWave { sine, square, triangle, saw, noise };

// A value that glides exponentially from `from` to `to` over a note's held
// time and keeps `to` through the release (frequencies, filter cut-offs).
struct SynthRamp {
    float from = 440.0f;
    float to = 440.0f;

    float at(float progress) const {
        if (from == to) return from;
        return from * std::pow(to / from, progress);
    }
};

// Attack and decay times and the release in seconds; sustain is a level in [0, 1].
struct SynthEnvelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.05f;
};

// How one note sounds.
struct SynthVoice {
    SynthWave wave = SynthWave::sine;
    SynthRamp frequency;
    float duty = 0.5f;  // square only: the part of a cycle spent high
    SynthEnvelope envelope;
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right; stereo recipes only
    std::optional<SynthRamp> low_pass;
    std::optional<SynthRamp> high_pass;
    float vibrato_rate = 0.0f;   // Hz
    float vibrato_depth = 0.0f;  // semitones either way
    std::uint32_t seed = 1;      // noise only
};

// One note of the finished score: starts `at` seconds in, held for `held`
// seconds, then rings out for the voice's release.
struct SynthNote {
    SynthVoice voice;
    double at = 0.0;
    double held = 0.0;

    // How long the note makes sound: a struck note (no sustain) falls
    // silent once its decay is over, however long it is held.
    double sounding() const {
        const SynthEnvelope& envelope = voice.envelope;
        const double struck = static_cast<double>(envelope.attack) + envelope.decay;
        if (envelope.sustain <= 0.0f && held > struck) return struck;
        return held + envelope.release;
    }
    double end() const { return at + sounding(); }
};

// A whole sound: its notes (loose sounds and sequenced tracks alike, already
// placed in time) and what is done to their sum.
struct SynthRecipe {
    int channels = 1;
    float gain = 1.0f;
    float limit = 0.9f;  // the soft limiter bends peaks above this level
    // A loop keeps exactly `length`; tails that run past the end come back
    // in at the start, so the loop point cannot click.
    bool loop = false;
    std::optional<double> length;  // seconds; none: until the last note has rung out
    std::vector<SynthNote> notes;

    double length_seconds() const {
        if (length) return *length;
        double end = 0.0;
        for (const SynthNote& note : notes) end = note.end() > end ? note.end() : end;
        return end;
    }
};

}  // namespace engine

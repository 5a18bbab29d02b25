#include "engine/audio/synth_render.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace engine {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kSampleSeconds = 1.0f / static_cast<float>(kSynthSampleRate);
// Filter cut-offs and vibrato follow their courses in steps this many
// samples apart, which is inaudible and spares exp() and sin() per sample.
constexpr std::size_t kControlStep = 32;

// Smooths the jump of a square or saw wave so high notes do not alias into
// a harsh buzz (a two-sample polynomial step).
float step_smoothing(double phase, double increment) {
    if (phase < increment) {
        const double t = phase / increment;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

// sin(2 pi phase) for a phase in [0, 1), from a ninth-order polynomial on
// the first quarter wave (error below 4e-6, far under 16-bit resolution):
// std::sin per sample was the renderer's largest cost.
float quarter_wave_sine(double phase) {
    const bool negative = phase >= 0.5;
    double half = negative ? phase - 0.5 : phase;  // [0, 0.5)
    if (half > 0.25) half = 0.5 - half;
    const double x = kTwoPi * half;  // [0, pi / 2]
    const double x2 = x * x;
    const double value =
        x * (1.0 + x2 * (-1.0 / 6 + x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 * (1.0 / 362880)))));
    return static_cast<float>(negative ? -value : value);
}

double wrap_phase(double phase) {
    return phase >= 1.0 ? phase - 1.0 : phase;
}

// Every wave starts at or near zero with the phase, so notes begin cleanly.
class Oscillator {
  public:
    Oscillator(SynthWave wave, float duty, std::uint32_t seed)
        : wave_(wave), duty_(duty), noise_(seed != 0 ? seed : 0x9e3779b9u) {}

    float next(double frequency) {
        const double increment = std::min(frequency / kSynthSampleRate, 0.5);
        float value = 0.0f;
        switch (wave_) {
            case SynthWave::sine:
                value = quarter_wave_sine(phase_);
                break;
            case SynthWave::triangle:
                value = static_cast<float>(1.0 - 4.0 * std::abs(wrap_phase(phase_ + 0.25) - 0.5));
                break;
            case SynthWave::saw: {
                const double shifted = wrap_phase(phase_ + 0.5);
                value = static_cast<float>(2.0 * shifted - 1.0) - step_smoothing(shifted, increment);
                break;
            }
            case SynthWave::square: {
                const double falling = wrap_phase(phase_ + 1.0 - duty_);
                value = (phase_ < duty_ ? 1.0f : -1.0f) + step_smoothing(phase_, increment) -
                        step_smoothing(falling, increment);
                break;
            }
            case SynthWave::noise:
                value = next_noise();
                break;
        }
        phase_ = wrap_phase(phase_ + increment);
        return value;
    }

  private:
    // xorshift32: small, fast and the same on every platform.
    float next_noise() {
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        return static_cast<float>(noise_) / 2147483648.0f - 1.0f;
    }

    SynthWave wave_;
    double duty_;
    std::uint32_t noise_;
    double phase_ = 0.0;
};

// Attack and decay rise and fall from where the level is; decay and release
// fall on a quadratic curve, which sounds like a struck or plucked thing
// rather than a fader.
float envelope_level(const SynthEnvelope& envelope, float time, float held) {
    auto before_release = [&envelope](float t) {
        if (t < envelope.attack) return t / envelope.attack;
        t -= envelope.attack;
        if (t < envelope.decay) {
            const float left = 1.0f - t / envelope.decay;
            return envelope.sustain + (1.0f - envelope.sustain) * left * left;
        }
        return envelope.sustain;
    };
    if (time < held) return before_release(time);
    if (envelope.release <= 0.0f) return 0.0f;
    const float left = 1.0f - (time - held) / envelope.release;
    return left <= 0.0f ? 0.0f : before_release(held) * left * left;
}

float one_pole_coefficient(float cutoff) {
    return 1.0f - static_cast<float>(std::exp(-kTwoPi * cutoff / kSynthSampleRate));
}

std::size_t frames_of(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSynthSampleRate));
}

// Adds one note into `mix` (interleaved, `channels` wide). Frames past the
// end wrap round to the start for loops and are dropped otherwise.
void add_note(const SynthNote& note, std::vector<float>& mix, int channels, bool loop) {
    const SynthVoice& voice = note.voice;
    const std::size_t total = mix.size() / static_cast<std::size_t>(channels);
    if (total == 0) return;
    const std::size_t first = frames_of(note.at);
    const std::size_t count = frames_of(note.sounding());
    const float held = static_cast<float>(note.held);
    const std::size_t held_frames = frames_of(note.held);

    Oscillator oscillator(voice.wave, voice.duty, voice.seed);
    // The pitch glides by a fixed factor a frame, which is the exponential ramp.
    double glide_frequency = voice.frequency.from;
    const double glide_factor = held_frames > 0
                                    ? std::pow(static_cast<double>(voice.frequency.to) / voice.frequency.from,
                                               1.0 / static_cast<double>(held_frames))
                                    : 1.0;
    double vibrato_factor = 1.0;
    float low = 0.0f;
    float high_follower = 0.0f;
    float low_coefficient = 1.0f;
    float high_coefficient = 0.0f;
    const float left_gain = voice.gain * (channels == 2 ? std::min(1.0f, 1.0f - voice.pan) : 1.0f);
    const float right_gain = voice.gain * std::min(1.0f, 1.0f + voice.pan);

    for (std::size_t i = 0; i < count; ++i) {
        std::size_t frame = first + i;
        if (frame >= total) {
            if (!loop) break;
            frame %= total;
        }
        const float time = static_cast<float>(i) * kSampleSeconds;
        if (i % kControlStep == 0) {
            const float progress = held > 0.0f ? std::min(1.0f, time / held) : 1.0f;
            if (voice.low_pass) low_coefficient = one_pole_coefficient(voice.low_pass->at(progress));
            if (voice.high_pass) high_coefficient = one_pole_coefficient(voice.high_pass->at(progress));
            if (voice.vibrato_depth > 0.0f) {
                const double swing = voice.vibrato_depth * std::sin(kTwoPi * voice.vibrato_rate * time);
                vibrato_factor = std::exp2(swing / 12.0);
            }
        }
        const double frequency = (i < held_frames ? glide_frequency : voice.frequency.to) * vibrato_factor;
        glide_frequency *= glide_factor;
        float value = oscillator.next(frequency);
        if (voice.low_pass) {
            low += low_coefficient * (value - low);
            value = low;
        }
        if (voice.high_pass) {
            high_follower += high_coefficient * (value - high_follower);
            value -= high_follower;
        }
        value *= envelope_level(voice.envelope, time, held);
        float* out = &mix[frame * static_cast<std::size_t>(channels)];
        out[0] += value * left_gain;
        if (channels == 2) out[1] += value * right_gain;
    }
}

// Identity below the limit, then a tanh knee that bends louder peaks
// towards full scale and never past it.
float soft_limit(float value, float limit) {
    const float size = std::abs(value);
    if (size <= limit || limit >= 1.0f) return std::clamp(value, -1.0f, 1.0f);
    const float room = 1.0f - limit;
    const float bent = limit + room * std::tanh((size - limit) / room);
    return value < 0.0f ? -bent : bent;
}

}  // namespace

AudioSamples synthesise(const SynthRecipe& recipe) {
    AudioSamples samples;
    samples.sample_rate = kSynthSampleRate;
    samples.channels = recipe.channels == 2 ? 2 : 1;
    const std::size_t frames = frames_of(std::min(recipe.length_seconds(), kSynthMaxSeconds));
    samples.samples.assign(frames * static_cast<std::size_t>(samples.channels), 0.0f);
    for (const SynthNote& note : recipe.notes) add_note(note, samples.samples, samples.channels, recipe.loop);
    for (float& value : samples.samples) value = soft_limit(value * recipe.gain, recipe.limit);
    return samples;
}

}  // namespace engine

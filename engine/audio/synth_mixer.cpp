/*
 * Mixes one music voice and a list of one-shots into a buffer of interleaved floats. The play
 * methods admit only samples that pass playable, and add relies on that. Each mix clears the
 * buffer, lets add sum in every voice and advance its position, drops the voices that have ended,
 * then applies the master volume and the clamp to the sum.
 */
#include "engine/audio/synth_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

SoundMixer::SoundMixer(int sample_rate, int channels)
    : sample_rate_(sample_rate > 0 ? sample_rate : 44100), channels_(channels > 0 ? channels : 1) {}

// At least one whole frame is required, so add never divides by zero channels or wraps a loop over
// zero frames.
bool SoundMixer::playable(const std::shared_ptr<const AudioSamples>& samples) {
    return samples && samples->channels > 0 && samples->sample_rate > 0 &&
           samples->samples.size() >= static_cast<std::size_t>(samples->channels);
}

void SoundMixer::play_one_shot(std::shared_ptr<const AudioSamples> samples, float volume) {
    if (!playable(samples)) return;
    // New voices go to the back, so the front is the oldest.
    if (one_shots_.size() >= kMaxOneShots) one_shots_.erase(one_shots_.begin());
    one_shots_.push_back({std::move(samples), std::max(0.0f, volume), false, 0.0});
}

void SoundMixer::play_music(std::shared_ptr<const AudioSamples> samples, bool loop, float volume) {
    // Cleared before the check, so unplayable samples still silence the old music.
    music_.reset();
    if (playable(samples)) music_ = Voice{std::move(samples), std::max(0.0f, volume), loop, 0.0};
}

void SoundMixer::stop_music() {
    music_.reset();
}

void SoundMixer::set_volume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SoundMixer::mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (music_ && !add(*music_, out)) music_.reset();
    std::erase_if(one_shots_, [&](Voice& voice) { return !add(voice, out); });
    for (float& value : out) value = std::clamp(value * volume_, -1.0f, 1.0f);
}

bool SoundMixer::add(Voice& voice, std::span<float> out) const {
    const AudioSamples& source = *voice.samples;
    const std::size_t source_channels = static_cast<std::size_t>(source.channels);
    const std::size_t source_frames = source.samples.size() / source_channels;
    const std::size_t channels = static_cast<std::size_t>(channels_);
    const std::size_t frames = out.size() / channels;
    // A 22050 Hz source in a 44100 Hz output steps by 0.5, so each source frame spans two output
    // frames.
    const double step = static_cast<double>(source.sample_rate) / sample_rate_;
    // The value of output channel `channel` at source frame `frame`.
    auto sample_at = [&](std::size_t frame, std::size_t channel) {
        const float* at = &source.samples[frame * source_channels];
        if (source_channels == channels) return at[channel];
        if (source_channels == 1) return at[0];
        if (channels == 1) {
            float sum = 0.0f;
            for (std::size_t c = 0; c < source_channels; ++c) sum += at[c];
            return sum / static_cast<float>(source_channels);
        }
        // A stereo source on four outputs repeats as 0, 1, 0, 1.
        return at[channel % source_channels];
    };

    for (std::size_t i = 0; i < frames; ++i) {
        if (voice.position >= static_cast<double>(source_frames)) {
            if (!voice.loop) return false;
            // The remainder keeps the fraction: position 100.5 in 100 frames becomes 0.5, so the
            // loop does not drift.
            voice.position = std::fmod(voice.position, static_cast<double>(source_frames));
        }
        const std::size_t frame = static_cast<std::size_t>(voice.position);
        const float blend = static_cast<float>(voice.position - static_cast<double>(frame));
        std::size_t next = frame + 1;
        // At the last frame a loop blends towards its first frame, while a single play holds its
        // last value.
        if (next >= source_frames) next = voice.loop ? 0 : frame;
        for (std::size_t c = 0; c < channels; ++c) {
            const float here = sample_at(frame, c);
            const float value = blend == 0.0f ? here : here + (sample_at(next, c) - here) * blend;
            out[i * channels + c] += value * voice.volume;
        }
        voice.position += step;
    }
    // A voice that ends exactly with the buffer is dropped now, not on the next call.
    return voice.loop || voice.position < static_cast<double>(source_frames);
}

}  // namespace engine

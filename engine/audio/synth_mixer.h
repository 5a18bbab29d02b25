#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// Mixes sample playback into an output stream: any number of overlapping
// one-shots (up to kMaxOneShots; the oldest gives way) and one music slot
// that may loop. Samples of another channel count are spread or folded to
// the output's, another sample rate is stepped through with linear
// interpolation. The sum is scaled by the master volume and clamped into
// [-1, 1].
//
// Not thread-safe by itself: an audio backend calls mix() from its audio
// thread and everything else under its own lock.
class SoundMixer {
  public:
    static constexpr std::size_t kMaxOneShots = 32;

    SoundMixer(int sample_rate, int channels);

    int sample_rate() const { return sample_rate_; }
    int channels() const { return channels_; }

    // Empty or missing samples play nothing.
    void play_one_shot(std::shared_ptr<const AudioSamples> samples, float volume);
    // Replaces whatever the music slot held.
    void play_music(std::shared_ptr<const AudioSamples> samples, bool loop, float volume);
    void stop_music();
    void set_volume(float volume);
    float volume() const { return volume_; }

    // Fills `out` (interleaved frames of channels() samples) with the next
    // stretch of sound and moves playback on by as many frames.
    void mix(std::span<float> out);

    std::size_t one_shots_playing() const { return one_shots_.size(); }
    bool music_playing() const { return music_.has_value(); }

  private:
    struct Voice {
        std::shared_ptr<const AudioSamples> samples;
        float volume = 1.0f;
        bool loop = false;
        double position = 0.0;  // in source frames
    };

    // Adds the voice into `out`; false once it has played to its end.
    bool add(Voice& voice, std::span<float> out) const;
    static bool playable(const std::shared_ptr<const AudioSamples>& samples);

    int sample_rate_;
    int channels_;
    float volume_ = 1.0f;
    std::vector<Voice> one_shots_;
    std::optional<Voice> music_;
};

}  // namespace engine

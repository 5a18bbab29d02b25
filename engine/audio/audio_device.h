#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/clock.h"

namespace engine {

// When a request is made: the world's frame and its real (unscaled) time.
// Playback runs in real time, like sound in any game engine: the game's time
// scale does not slow or pause it.
struct AudioMoment {
    std::uint64_t frame = 0;
    double real_time = 0.0;

    static AudioMoment of(const Clock& clock) { return {clock.frame(), clock.real_time()}; }
    friend bool operator==(const AudioMoment&, const AudioMoment&) = default;
};

// Where sound goes. One-shots overlap freely and cannot be stopped; there is
// one music slot, and playing music replaces what the slot held. The device
// keeps the slot's bookkeeping itself (which clip, since when, looping) so
// every backend answers is_music_playing the same way; backends only make
// the sound, in the output_* hooks.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    void play_one_shot(const AudioClip& clip, float volume, AudioMoment when);

    // Returns the ticket of this playback (never 0); music_ticket() keeps
    // returning it while this playback holds the slot.
    std::uint64_t play_music(const AudioClip& clip, bool loop, float volume, AudioMoment when);
    void stop_music(AudioMoment when);
    // A looping clip plays until stopped or replaced; a single play until its
    // duration has passed.
    bool is_music_playing(AudioMoment now) const;
    // The ticket of the playback in the slot, playing or finished; 0 once
    // stopped or before any music.
    std::uint64_t music_ticket() const { return music_ticket_; }
    // The name of the clip in the slot; empty when there is none.
    const std::string& music_name() const { return music_name_; }

  protected:
    virtual void output_one_shot(const AudioClip& clip, float volume, AudioMoment when) = 0;
    virtual void output_music(const AudioClip& clip, bool loop, float volume, AudioMoment when) = 0;
    virtual void output_stop_music(AudioMoment when) = 0;

  private:
    std::uint64_t next_ticket_ = 1;
    std::uint64_t music_ticket_ = 0;
    std::string music_name_;
    double music_started_ = 0.0;
    double music_duration_ = 0.0;
    bool music_loops_ = false;
};

// What a HeadlessAudioDevice heard, in order.
struct AudioRequest {
    enum class Kind { one_shot, music, stop_music };
    Kind kind = Kind::one_shot;
    std::string clip;  // empty for stop_music
    float volume = 1.0f;
    bool loop = false;
    AudioMoment when;

    friend bool operator==(const AudioRequest&, const AudioRequest&) = default;
};

// Makes no sound and records every request: tests and the headless runner's
// trace read what was played, when.
class HeadlessAudioDevice : public AudioDevice {
  public:
    const std::vector<AudioRequest>& requests() const { return requests_; }
    // The clip names of the one-shots so far, in order.
    std::vector<std::string> one_shot_names() const;
    void clear_requests() { requests_.clear(); }

  protected:
    void output_one_shot(const AudioClip& clip, float volume, AudioMoment when) override;
    void output_music(const AudioClip& clip, bool loop, float volume, AudioMoment when) override;
    void output_stop_music(AudioMoment when) override;

  private:
    std::vector<AudioRequest> requests_;
};

}  // namespace engine

#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioDevice;

// The engine's sound output on a scene object. One-shots go to the world's
// audio device and overlap whatever is sounding; the source's own clip plays
// in the device's single music slot (play/stop), so the last source to play()
// owns it.
//
// is_playing() is true while the source's own clip is playing or any one-shot
// it started is still sounding. Both are timed by the clip durations against
// the world's real clock (AudioMoment), which the game's time scale does not
// affect, as with sound in any game engine.
class AudioSource : public ComponentOf<AudioSource> {
  public:
    AudioSource() = default;
    // A copy (a clone) takes the settings, not the playback.
    AudioSource(const AudioSource& other);

    AudioClipRef clip;           // what play() plays; none: play() does nothing
    bool loop = false;           // play() repeats the clip until stopped
    bool play_on_awake = false;  // plays the clip whenever the source becomes active and enabled
    float volume = 1.0f;         // multiplies every request of this source

    // Plays `one_shot` once, overlapping; none does nothing.
    void play_one_shot(const AudioClipRef& one_shot, float volume_scale = 1.0f);
    void play();
    // Stops the source's own clip if it still holds the music slot.
    void stop();
    bool is_playing() const;

    // The plain settings; `clip` is an asset reference the content loader binds by name.
    template <class V>
    void visit_fields(V& v) {
        v("loop", loop);
        v("play_on_awake", play_on_awake);
        v("volume", volume);
    }

  private:
    void on_enable() override;
    // A hidden or disabled source falls silent, as in game engines.
    void on_disable() override;
    bool owns_music() const;

    std::uint64_t music_ticket_ = 0;  // 0: has not played its clip, or stopped it
    double one_shots_end_ = 0.0;      // real time when its last one-shot ends
};

}  // namespace engine

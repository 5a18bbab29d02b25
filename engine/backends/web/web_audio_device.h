#pragma once

#include "engine/audio/audio_device.h"

namespace engine {

// Plays the world's sound through the page's Web Audio: each clip's
// synthesised samples become one audio buffer, one-shots overlap, the music
// slot loops. Browsers let a page make sound only after the player's first
// tap; sounds before it are not heard, and music asked for before it starts
// then. It also keeps the requests as the recording device does, so the
// page's trace tells what was played.
class WebAudioDevice : public HeadlessAudioDevice {
  protected:
    void output_one_shot(const AudioClip& clip, float volume, AudioMoment when) override;
    void output_music(const AudioClip& clip, bool loop, float volume, AudioMoment when) override;
    void output_stop_music(AudioMoment when) override;
};

}  // namespace engine

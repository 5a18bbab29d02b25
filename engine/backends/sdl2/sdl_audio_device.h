#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/synth_mixer.h"

namespace engine {

struct SdlAudioCallback;

// Plays the world's sound through SDL: one audio callback runs a SoundMixer
// (overlapping one-shots, the looping music slot, master volume, clamping).
//
// Made by the SDL app only, and handed to the world:
//     WorldOptions options;
//     options.audio = std::make_unique<engine::SdlAudioDevice>();
// open() initialises SDL's audio part if the app has not and opens the
// default output at 44100 Hz stereo; SDL converts for the hardware. The app
// opens it once the first frame is on the screen, which needs no sound:
// what the game plays before that waits in the mixer and starts then.
// Without a usable output the device stays silent (is_open() false,
// open_error() says why) and still answers the music bookkeeping.
class SdlAudioDevice : public AudioDevice {
  public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the output (once; later calls do nothing). False when there is none.
    bool open();
    bool is_open() const { return device_ != 0; }
    const std::string& open_error() const { return open_error_; }
    // SDL's id of the open output (0: none), for the platform to pause it.
    std::uint32_t output_id() const { return device_; }
    // Master volume in [0, 1] over everything the device plays.
    void set_volume(float volume);

  protected:
    void output_one_shot(const AudioClip& clip, float volume, AudioMoment when) override;
    void output_music(const AudioClip& clip, bool loop, float volume, AudioMoment when) override;
    void output_stop_music(AudioMoment when) override;

  private:
    friend struct SdlAudioCallback;

    // Holds SDL's audio lock, so the callback never sees the mixer half changed.
    class Lock {
      public:
        explicit Lock(std::uint32_t device);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        std::uint32_t device_;
    };

    SoundMixer mixer_;
    std::uint32_t device_ = 0;  // 0: no output open
    bool started_audio_ = false;
    std::string open_error_;
    bool tried_ = false;
};

}  // namespace engine

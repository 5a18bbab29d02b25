#include "engine/backends/sdl2/sdl_audio_device.h"

#include <SDL.h>

#include <span>

namespace engine {
namespace {
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
// About 12 ms a buffer: short enough that a click follows the tap at once.
constexpr Uint16 kBufferFrames = 512;
}  // namespace

struct SdlAudioCallback {
    static void SDLCALL fill(void* user, Uint8* stream, int bytes) {
        auto* device = static_cast<SdlAudioDevice*>(user);
        const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(float);
        device->mixer_.mix(std::span<float>(reinterpret_cast<float*>(stream), count));
    }
};

SdlAudioDevice::Lock::Lock(std::uint32_t device) : device_(device) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

SdlAudioDevice::Lock::~Lock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

SdlAudioDevice::SdlAudioDevice() : mixer_(kOutputRate, kOutputChannels) {}

bool SdlAudioDevice::open() {
    if (tried_) return is_open();
    tried_ = true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            open_error_ = std::string("SDL audio could not start: ") + SDL_GetError();
            return false;
        }
        started_audio_ = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kOutputRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioCallback::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        open_error_ = std::string("no sound output: ") + SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for a running callback, so the mixer outlives its last use.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (started_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::set_volume(float volume) {
    Lock lock(device_);
    mixer_.set_volume(volume);
}

// Before open() the mixer takes what is played (no callback runs yet), so
// that the music of the first screen starts with the output.
void SdlAudioDevice::output_one_shot(const AudioClip& clip, float volume, AudioMoment) {
    if ((tried_ && device_ == 0) || !clip.samples()) return;
    Lock lock(device_);
    mixer_.play_one_shot(clip.samples(), volume);
}

void SdlAudioDevice::output_music(const AudioClip& clip, bool loop, float volume, AudioMoment) {
    if (tried_ && device_ == 0) return;
    Lock lock(device_);
    mixer_.play_music(clip.samples(), loop, volume);
}

void SdlAudioDevice::output_stop_music(AudioMoment) {
    if (tried_ && device_ == 0) return;
    Lock lock(device_);
    mixer_.stop_music();
}

}  // namespace engine

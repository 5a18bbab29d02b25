/*
 * Ties one SDL window, its painter and the sound output into the platform the engine runs on.
 * Sound takes two steps: make_audio or use_audio notes the device, and open_audio later opens it
 * and keeps its output id. From then on take_app_requests pauses and resumes that output as the
 * window rests and wakes.
 */
#include "engine/backends/sdl2/sdl_platform.h"

#include <SDL.h>

#include <iostream>

#include "engine/prefs/file_preference_store.h"

namespace engine {

SdlPlatform::SdlPlatform(const Options& options)
    : window_(options.window),
      painter_(window_.renderer(),
               options.atlas ? options.atlas : SpriteAtlasIndex::load(options.atlas_folder),
               options.font_file, log_),
      preference_folder_(options.preference_folder) {}

std::unique_ptr<AudioDevice> SdlPlatform::make_audio() {
    auto speaker = std::make_unique<SdlAudioDevice>();
    audio_ = speaker.get();
    audio_output_ = 0;
    return speaker;
}

void SdlPlatform::use_audio(SdlAudioDevice& device) {
    audio_ = &device;
    audio_output_ = 0;
}

void SdlPlatform::open_audio() {
    if (audio_ == nullptr || audio_output_ != 0) return;
    if (!audio_->open()) {
        std::cerr << "quillon: no sound: " << audio_->open_error() << '\n';
        // Forgetting the device makes later calls return at the top, so the message is not printed
        // again for it.
        audio_ = nullptr;
        return;
    }
    audio_output_ = audio_->output_id();
}

Platform::AppRequests SdlPlatform::take_app_requests() {
    AppRequests requests;
    requests.back = window_.take_back_requests();
    requests.resting = window_.resting();
    // SDL is called only when the resting state has changed, not at each poll.
    if (audio_output_ != 0 && requests.resting != output_paused_) {
        SDL_PauseAudioDevice(audio_output_, requests.resting ? 1 : 0);
        output_paused_ = requests.resting;
    }
    return requests;
}

std::unique_ptr<PreferenceStore> SdlPlatform::make_preferences() {
    FilePreferenceStore::Options prefs;
    prefs.folder = preference_folder_;
    return std::make_unique<FilePreferenceStore>(prefs);
}

std::string SdlPlatform::renderer_name(bool& vsync) const {
    SDL_RendererInfo info{};
    // When the query fails, vsync keeps the value the caller gave it.
    if (SDL_GetRendererInfo(window_.renderer(), &info) != 0) return "unknown";
    vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return info.name;
}

double SdlPlatform::seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::sleep(double seconds) const {
    // Fractions of a millisecond are cut off: 0.0167 s sleeps 16 ms.
    if (seconds > 0.0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

void SdlPlatform::wait_for_event(double seconds) const {
    // Given a null event, SDL leaves what arrived in its queue, so it can still be polled
    // afterwards.
    if (seconds > 0.0) SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0));
}

bool SdlPlatform::start_video() {
    return SdlWindow::start_video();
}

void SdlPlatform::shut_down() {
    SDL_Quit();
}

}  // namespace engine

#include "engine/backends/sdl2/sdl_platform.h"

#include <iostream>

#include "engine/backends/sdl2/sdl_audio_device.h"
#include "engine/prefs/file_preference_store.h"

namespace engine {

SdlPlatform::SdlPlatform(const Options& options)
    : window_(options.window),
      painter_(window_.renderer(), options.sprite_folder, options.font_file, log_),
      preference_folder_(options.preference_folder) {}

std::unique_ptr<AudioDevice> SdlPlatform::make_audio() {
    auto speaker = std::make_unique<SdlAudioDevice>();
    if (!speaker->is_open()) std::cerr << "quillon: no sound: " << speaker->open_error() << '\n';
    return speaker;
}

std::unique_ptr<PreferenceStore> SdlPlatform::make_preferences() {
    FilePreferenceStore::Options prefs;
    prefs.folder = preference_folder_;
    return std::make_unique<FilePreferenceStore>(prefs);
}

}  // namespace engine

#pragma once

#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/prefs/preference_store.h"
#include "frontends/desktop/app_options.h"
#include "game/app/game_app.h"

namespace quillon_app {

// The desktop's game: the adverts in the mode asked for, warnings and errors
// on stderr, started at the start scene or straight in --level. `audio`
// none: the recording headless device; `preferences` none: the store in the
// user's data folder (or --prefs). Throws Quillon::LaunchError when the
// content will not load.
std::unique_ptr<Quillon::GameApp> launch_game(const AppOptions& options,
                                              std::unique_ptr<engine::AudioDevice> audio,
                                              std::unique_ptr<engine::PreferenceStore> preferences = nullptr);

// The preference store the desktop keeps its progress in.
std::unique_ptr<engine::PreferenceStore> desktop_preferences(const AppOptions& options);

}  // namespace quillon_app

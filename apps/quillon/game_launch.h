#pragma once

#include <memory>
#include <stdexcept>

#include "apps/quillon/app_options.h"
#include "engine/audio/audio_device.h"
#include "engine/core/world.h"

namespace quillon_app {

// The content cannot be played: a scene or level that will not load.
class LaunchError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A phone's screen: the game always sees these pixels, the window shows them scaled.
inline constexpr engine::Vec2 kGameScreen{1080.0f, 1920.0f};

// A world that plays the game: the preference store in the user's data
// folder (or --prefs), the adverts in the mode asked for, the game's content
// installed. `audio` none: the recording headless device.
std::unique_ptr<engine::World> make_game_world(const AppOptions& options,
                                               std::unique_ptr<engine::AudioDevice> audio);

// Loads the start scene; with --level, plays one frame of it (the holder
// reads the player record) and goes on to the level, as the chapter list would.
void start_game(engine::World& world, const AppOptions& options);

}  // namespace quillon_app

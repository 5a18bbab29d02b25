/*
 * Builds the desktop game from the parsed options: it fills the world's options, creates the app
 * with a callback that sets up logging and adverts, and then starts a level. Audio and preferences
 * are handed over by the caller and moved into the world's options.
 */
#include "frontends/desktop/game_launch.h"

#include <iostream>

#include "engine/ads/ad_mediation.h"
#include "engine/prefs/file_preference_store.h"

namespace quillon_app {

std::unique_ptr<engine::PreferenceStore> desktop_preferences(const AppOptions& options) {
    engine::FilePreferenceStore::Options prefs;
    if (options.prefs) prefs.folder = *options.prefs;
    return std::make_unique<engine::FilePreferenceStore>(prefs);
}

std::unique_ptr<Quillon::GameApp> launch_game(const AppOptions& options,
                                              std::unique_ptr<engine::AudioDevice> audio,
                                              std::unique_ptr<engine::PreferenceStore> preferences) {
    engine::WorldOptions world_options;
    world_options.seed = options.seed;
    world_options.content_dir = options.content;
    world_options.screen_size = Quillon::kGameScreen;
    world_options.audio = std::move(audio);
    // A store passed in wins, so `options.prefs` counts only when there is none.
    world_options.preferences = preferences ? std::move(preferences) : desktop_preferences(options);
    auto app = std::make_unique<Quillon::GameApp>(std::move(world_options), [&](engine::World& world) {
        world.log().add_sink([](engine::LogLevel level, std::string_view line) {
            // Info lines are dropped to keep stderr to the other levels.
            if (level != engine::LogLevel::Info) std::cerr << "quillon: " << line << '\n';
        });
        auto& adverts = world.service<engine::AdMediation>();
        if (!options.ads.empty()) adverts.use_mode(options.ads);
    });
    // The level file is tested first, so `options.level` is ignored when both are set.
    if (options.level_file) {
        app->start_custom_level(Quillon::read_custom_level_file(*options.level_file),
                                options.level_file->string());
    } else {
        app->start(options.level);
    }
    return app;
}

}  // namespace quillon_app

/*
 * Builds the world the game plays in, then brings it to its first scene or to the level asked for.
 * make_game_world comes first, as start_game needs the installed content to find its scenes. The
 * failures caught or found here leave as LaunchError.
 */
#include "apps/quillon/game_launch.h"

#include <iostream>
#include <stdexcept>

#include "engine/ads/ad_mediation.h"
#include "engine/prefs/file_preference_store.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_files.h"
#include "game/app/script_player.h"
#include "game/content/game_content.h"
#include "game/content/level_scene.h"
#include "game/content/line_level_scene.h"
#include "game/data/holder.h"
#include "game/data/quillon.h"

namespace quillon_app {

namespace {

// A failed build is read from the world's report after the load. The name is compared so that an
// error left by another scene is not taken for this one's.
void load_now(engine::World& world, const std::string& name) {
    world.load_scene_now(name);
    const engine::SceneBuildReport& report = world.service<engine::SceneBuildReport>();
    if (report.scene == name && report.error) throw LaunchError(*report.error);
}

}  // namespace

std::unique_ptr<engine::World> make_game_world(const AppOptions& options,
                                               std::unique_ptr<engine::AudioDevice> audio) {
    engine::WorldOptions world_options;
    world_options.seed = options.seed;
    world_options.content_dir = options.content;
    world_options.screen_size = kGameScreen;
    world_options.audio = std::move(audio);
    engine::FilePreferenceStore::Options prefs;
    if (options.prefs) prefs.folder = *options.prefs;
    world_options.preferences = std::make_unique<engine::FilePreferenceStore>(prefs);
    auto world = std::make_unique<engine::World>(std::move(world_options));
    // Added before the content is installed, so that warnings from the installation are printed
    // too.
    world->log().add_sink([](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Info) std::cerr << "quillon: " << line << '\n';
    });
    auto& adverts = world->service<engine::AdMediation>();
    if (!options.ads.empty()) adverts.use_mode(options.ads);
    try {
        Quillon::install_game_content(*world);
    } catch (const engine::SceneError& e) {
        throw LaunchError(e.what());
    }
    return world;
}

void start_game(engine::World& world, const AppOptions& options) {
    std::string first;
    try {
        first = world.scenes().name_of(0);
    } catch (const std::out_of_range&) {
        throw LaunchError("the build list has no start scene");
    }
    std::string level = options.level;
    // Checked before anything loads, so a mistyped level fails without the start scene being
    // built.
    if (!level.empty() && !world.scenes().resolve(level))
        throw LaunchError("no scene named \"" + level + "\" in the build or levels/");
    load_now(world, first);
    if (level.empty()) return;
    world.run_frame(Quillon::kFrameSeconds);
    int index = 0;
    const bool line_level = Quillon::is_line_level_name(level, &index);
    // The second test runs only when the first fails, so `index` comes from the one that matched.
    // A level matching neither is loaded with the chapter choice and type untouched.
    if (line_level || Quillon::is_default_level_name(level, &index)) {
        Quillon::Quillon::instance().choice_chapter_id = index;
        if (Quillon::Holder* holder = Quillon::Holder::instance.get())
            holder->player_data.chapter_type = line_level ? 1 : 0;
    }
    // Comes last, so the choice and chapter type are already set when the level is built.
    load_now(world, level);
}

}  // namespace quillon_app

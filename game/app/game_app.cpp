/*
 * Makes a world with the game's content installed and brings it to a playable scene for whichever
 * front end drives it. Both ways in, by target or by custom level text, settle what will be loaded
 * before any scene changes, then load the start scene, play one frame of it and load the target on
 * top. Scene errors caught on the way leave as LaunchError, while an unusable preference store has
 * its own exception. Afterwards the front end alternates take_input, frame and picture, which
 * share the one pointer and the resting flag.
 */
#include "game/app/game_app.h"

#include "engine/ads/ad_mediation.h"
#include "engine/core/file_text.h"
#include "engine/core/log.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_files.h"
#include "game/app/back_request.h"
#include "game/content/game_content.h"
#include "game/content/level_scene.h"
#include "game/content/line_level_scene.h"
#include "game/data/custom_level.h"
#include "game/data/holder.h"
#include "game/data/quillon.h"

namespace Quillon {

namespace {

// "map_0_3" is taken as a scene name, while "map_0_3.json" and "levels/map_0_3" are taken as
// paths. Only the text is looked at, never the disk.
bool names_a_file(const std::string& target) {
    return target.ends_with(".json") || target.find('/') != std::string::npos;
}

std::unique_ptr<engine::World> make_world(engine::WorldOptions options,
                                          const std::function<void(engine::World&)>& before_content) {
    auto world = std::make_unique<engine::World>(std::move(options));
    // Asked before the hook and the content run, so an unusable store ends construction with
    // nothing installed.
    if (const std::string why = world->preferences().unusable(); !why.empty())
        throw PreferencesUnusable("the preferences cannot be used: " + why);
    if (before_content) before_content(*world);
    try {
        install_game_content(*world);
    } catch (const engine::SceneError& e) {
        throw LaunchError(e.what());
    }
    return world;
}

}  // namespace

GameApp::GameApp(engine::WorldOptions options, const std::function<void(engine::World&)>& before_content)
    : world_(make_world(std::move(options), before_content)), pointer_(*world_) {
    // world_ is declared before pointer_ in the class, so the world exists when the pointer is
    // bound to it; swapping the two members would break that.
    pointer_.set_window_size(world_->screen_size());
    pointer_.set_adverts(&world_->service<engine::AdMediation>());
}

void GameApp::load_now(const std::string& name, const StartHooks& hooks) {
    world_->load_scene_now(name);
    // A failed build can show up in this report instead of as an exception. The scene name is
    // compared as well, so an error recorded for another scene is not blamed on this one.
    const engine::SceneBuildReport& report = world_->service<engine::SceneBuildReport>();
    if (report.scene == name && report.error) throw LaunchError(*report.error);
    if (hooks.after_load) hooks.after_load();
}

void GameApp::start(const std::string& target, const StartHooks& hooks) {
    if (world_->scenes().size() == 0) throw LaunchError("the build list has no start scene");
    const std::string start_scene = world_->scenes().name_of(0);
    std::string name = target.empty() ? start_scene : target;
    if (names_a_file(name)) {
        const std::filesystem::path path(name);
        // The file's stem becomes the scene name: "levels/map_0_3.json" is added as "map_0_3", and
        // the level-name tests further down see that name, not the path.
        name = path.stem().string();
        try {
            check_level_file(name, path);
        } catch (const engine::SceneError& e) {
            throw LaunchError(e.what());
        }
        add_level_scene(*world_, name, path);
        started_file_ = path;
    } else {
        // A level file that will not build says why in the log.
        std::string why;
        // The sink writes into the local `why`, so it has to be removed before that string goes
        // out of scope. With several error lines the last one is kept.
        const int sink = world_->log().add_sink([&why](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) why = std::string(line);
        });
        const bool found = world_->scenes().resolve(name).has_value();
        world_->log().remove_sink(sink);
        if (!found)
            throw LaunchError(why.empty() ? "no scene named \"" + name + "\" in the build or levels/" : why);
    }
    load_start_scene(hooks);
    // The target was the start scene itself, which is loaded by now; loading it again would start
    // it twice.
    if (name == start_scene) return;
    // What the chapter list does before it loads a level: the level's index
    // and the mode it is played in.
    int level_index = 0;
    const bool line_level = is_line_level_name(name, &level_index);
    if (line_level || is_default_level_name(name, &level_index)) {
        // Index and mode are set only for names of the two level kinds; another scene leaves both
        // as they were. The mode is 1 for a line level and 0 for a default one, and is skipped
        // when there is no holder.
        Quillon::instance().choice_chapter_id = level_index;
        if (Holder* holder = Holder::instance.get()) holder->player_data.chapter_type = line_level ? 1 : 0;
    }
    load_now(name, hooks);
    // Reached only when the load succeeded; after a throw the start scene stays recorded as the
    // one started.
    started_scene_ = name;
}

void GameApp::load_start_scene(const StartHooks& hooks) {
    const std::string start_scene = world_->scenes().name_of(0);
    load_now(start_scene, hooks);
    started_scene_ = start_scene;
    // The hook replaces the app's own frame, so exactly one of the two runs and a caller that
    // counts or traces frames misses none.
    if (hooks.frame) {
        hooks.frame();
    } else {
        frame(kFrameSeconds);
    }
}

void GameApp::start_custom_level(const std::string& text, const std::string& label, const StartHooks& hooks) {
    if (world_->scenes().size() == 0) throw LaunchError("the build list has no start scene");
    bool line_mode = false;
    try {
        // Comes before the start scene is loaded, so a refused text throws while the world's scene
        // is still untouched.
        line_mode = add_custom_level_scene(*world_, text, label);
    } catch (const engine::SceneError& e) {
        throw LaunchError(e.what());
    }
    load_start_scene(hooks);
    // Has to follow the start scene's frame, because the holder loads the player record in it and
    // the custom level's state is laid over that record.
    if (Holder* holder = Holder::instance.get()) begin_custom_level(holder->player_data, line_mode);
    Quillon::instance().choice_chapter_id = 0;
    load_now(kCustomLevelScene, hooks);
    started_scene_ = kCustomLevelScene;
    custom_line_mode_ = line_mode;
}

std::string read_custom_level_file(const std::filesystem::path& path) {
    engine::FileText read = engine::read_file_text(path);
    if (!read.text) throw LaunchError(path.string() + ": " + read.problem);
    return std::move(*read.text);
}

bool GameApp::take_input(engine::Platform& platform) {
    const bool open = platform.pump(pointer_);
    const engine::Platform::AppRequests requests = platform.take_app_requests();
    resting_ = requests.resting;
    // Backs are counted, so two pressed between calls are both carried out, one after the other.
    for (int i = 0; i < requests.back; ++i) press_back(*world_, pointer_);
    return open;
}

engine::DrawList GameApp::picture(engine::Vec2 window) {
    engine::DrawOptions draw;
    draw.window_size = window;
    draw.insets = pointer_.safe_insets();
    draw.adverts = &world_->service<engine::AdMediation>();
    draw.pressed = pointer_.pressed_button();
    return engine::build_draw_list(*world_, draw);
}

}  // namespace Quillon

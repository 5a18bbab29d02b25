#include "game/content/simulation.h"

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "engine/ads/ad_mediation.h"
#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/prefs/file_preference_store.h"
#include "engine/render/ui_pointer.h"
#include "engine/scene/prefab_library.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_files.h"
#include "engine/store/simulated_store.h"
#include "engine/store/store_behaviour.h"
#include "game/app/script_player.h"
#include "game/content/game_content.h"
#include "game/content/level_scene.h"
#include "game/content/level_waiting.h"
#include "game/content/line_level_scene.h"
#include "game/content/sim_services.h"
#include "game/content/sim_trace.h"
#include "game/content/static_entry_points.h"
#include "game/data/holder.h"
#include "game/data/quillon.h"
#include "game/hero/player_controller.h"
#include "game/level/check_point.h"
#include "game/level/game_controller.h"
#include "game/screens/level_progress.h"

namespace Quillon {

using engine::json::Json;

namespace {

// A scene load that failed: the content's fault.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

bool names_a_file(const std::string& target) {
    return target.ends_with(".json") || target.find('/') != std::string::npos;
}

// Every run is a fresh launch of the app: nothing of an earlier run in the
// same process may leak into it through the game's entry points.
void forget_earlier_runs() {
    reset_static_entry_points();
}

class Simulation {
  public:
    Simulation(const SimOptions& options, std::ostream& out) : options_(options), trace_(out) {}

    SimOutcome run(const std::vector<ScriptStep>& steps) {
        forget_earlier_runs();
        make_world();
        load_target();
        player_->play(steps);
        if (options_.solution)
            player_->play(read_script(solution_script(target_solution()), "--solution"), "--solution step");
        if (options_.until) player_->wait_until(*options_.until, "--until");
        write_end();
        return {};
    }

    void write_end() {
        if (!world_) return;
        Json end{{"type", "end"}};
        const GameController* level = GameController::instance.get();
        const PlayerController* hero = level != nullptr ? level->player.get() : nullptr;
        end["power"] = hero != nullptr ? Json(hero->combat_effectiveness) : Json(nullptr);
        end["squad"] = hero != nullptr ? Json(hero->squad_size()) : Json(nullptr);
        const CheckPoint* stand = hero != nullptr ? hero->stand_check_point.get() : nullptr;
        end["stand_point"] = stand != nullptr ? Json(stand->object().name()) : Json(nullptr);
        end["is_win"] = level != nullptr ? Json(level->is_win) : Json(nullptr);
        end["over"] = level != nullptr ? Json(level->over_) : Json(nullptr);
        Holder* holder = Holder::instance.get();
        end["coin"] = holder != nullptr ? Json(holder->player_data.coin) : Json(nullptr);
        end["level"] = holder != nullptr ? Json(mode_level_counter(holder->player_data)) : Json(nullptr);
        services_.observe(*world_, trace_);
        trace_.write(time(), end);
    }

  private:
    double time() const { return world_ ? world_->clock().time() : 0.0; }

    void make_world() {
        std::unique_ptr<engine::PreferenceStore> store;
        std::optional<std::filesystem::path> prefs_folder;
        if (options_.prefs_dir) {
            engine::FilePreferenceStore::Options prefs;
            prefs.folder = *options_.prefs_dir;
            auto file_store = std::make_unique<engine::FilePreferenceStore>(prefs);
            prefs_folder = file_store->file_path().parent_path();
            store = std::move(file_store);
        } else {
            store = std::make_unique<engine::MemoryPreferenceStore>();
        }
        engine::WorldOptions world_options;
        world_options.seed = options_.seed;
        world_options.content_dir = options_.content_dir;
        world_options.preferences = std::make_unique<RecordingPreferenceStore>(
            std::move(store), [this](std::string_view key, std::string_view value) {
                Json stored = Json::parse(value, nullptr, false);
                trace_.write(time(), Json{{"type", "save"},
                                          {"key", key},
                                          {"value", stored.is_discarded() ? Json(value) : stored}});
            });
        world_ = std::make_unique<engine::World>(std::move(world_options));
        // The mediation first reads the process environment, which a run
        // ignores: what that says goes to stderr, not into the trace.
        world_->service<engine::AdMediation>();
        world_->log().add_sink([this](engine::LogLevel level, std::string_view line) {
            const char* names[] = {"info", "warning", "error"};
            trace_.write(time(),
                         Json{{"type", "log"}, {"level", names[static_cast<int>(level)]}, {"line", line}});
            if (level == engine::LogLevel::Error) last_error_ = std::string(line);
        });
        // The analytics file goes beside the preferences, which the world
        // cannot see behind the recording store.
        configure_run_services(*world_, options_.ads, prefs_folder);
        // Like the ad mode, a run's store mode ignores the process environment.
        if (!engine::configure_store_for_run(*world_, options_.store))
            throw RunError("--store: \"" + options_.store + "\" is not a store mode (" +
                           engine::store_mode_list() + ")");
        try {
            install_game_content(*world_);
        } catch (const engine::SceneError& e) {
            throw ContentError(e.what());
        }
        // The run's window is the game's own screen, pixel for pixel.
        pointer_ = std::make_unique<engine::UiPointer>(*world_);
        pointer_->set_window_size(world_->screen_size());
        pointer_->set_adverts(&world_->service<engine::AdMediation>());
        ScriptPlayer::Options play;
        play.max_seconds = options_.max_seconds;
        // A press between frames may already have asked for an advert.
        play.before_frame = [this] { services_.observe(*world_, trace_); };
        play.after_frame = [this] {
            services_.observe(*world_, trace_);
            if (options_.after_frame) options_.after_frame();
        };
        player_ = std::make_unique<ScriptPlayer>(*world_, *pointer_, trace_, std::move(play));
    }

    // Without a target the run is a launch of the app: the start scene (build
    // index 0) and whatever the script presses from there. A target is loaded
    // after the start scene has set up the holder, the dialogs and the adverts.
    void load_target() {
        const std::string start_scene = world_->scenes().size() > 0 ? world_->scenes().name_of(0) : "start";
        std::string name = options_.target.empty() ? start_scene : options_.target;
        if (names_a_file(name)) {
            const std::filesystem::path path(name);
            name = path.stem().string();
            target_file_ = path;
            try {
                check_level_file(name, path);
            } catch (const engine::SceneError& e) {
                throw ContentError(e.what());
            }
            add_level_scene(*world_, name, path);
        } else if (!world_->scenes().resolve(name)) {
            last_error_.clear();
            world_->scenes().resolve(name);
            throw ContentError(last_error_.empty() ? "no scene named \"" + name + "\" in the build or levels/"
                                                   : last_error_);
        }
        load_now(start_scene);
        player_->frame();  // the holder starts and loads (or first writes) the player record
        if (name == start_scene) {
            player_->start_clock();
            return;
        }
        // What the chapter list does before it loads a level: the level's
        // index and the mode it is played in.
        int level_index = 0;
        const bool line_level = is_line_level_name(name, &level_index);
        if (line_level || is_default_level_name(name, &level_index)) {
            Quillon::instance().choice_chapter_id = level_index;
            if (Holder* holder = Holder::instance.get())
                holder->player_data.chapter_type = line_level ? 1 : 0;
        }
        target_scene_ = name;
        load_now(name);
        player_->start_clock();
    }

    // The rope moves that win the line-mode level the run was started on.
    std::vector<RopeMove> target_solution() const {
        if (!is_line_level_name(target_scene_))
            throw RunError("--solution: \"" + target_scene_ + "\" is no line-mode level (map_1_N)");
        try {
            if (target_file_) return read_line_level_file(*target_file_, target_file_->string()).solution;
            const std::string file = level_file_of(target_scene_);
            const std::optional<std::string> text = world_->resources().read_text(file);
            if (!text) throw ContentError(file + ": no such file in the content folder");
            return read_line_level(engine::parse_document(*text, file), file).solution;
        } catch (const engine::SceneError& e) {
            throw ContentError(e.what());
        }
    }

    void load_now(const std::string& name) {
        world_->load_scene_now(name);
        const engine::SceneBuildReport& report = world_->service<engine::SceneBuildReport>();
        if (report.scene == name && report.error) throw ContentError(*report.error);
        player_->observe();
        services_.observe(*world_, trace_);
    }

    const SimOptions& options_;
    TraceWriter trace_;
    ServiceRecordWatcher services_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::UiPointer> pointer_;
    std::unique_ptr<ScriptPlayer> player_;
    std::string last_error_;
    std::string target_scene_;
    std::optional<std::filesystem::path> target_file_;
};

}  // namespace

SimOutcome run_simulation(const SimOptions& options, std::ostream& trace, const std::optional<Json>& script) {
    Simulation simulation(options, trace);
    try {
        std::vector<ScriptStep> steps;
        if (script) {
            steps = read_script(*script, "script");
        } else if (options.script_file) {
            steps = read_script_file(*options.script_file);
        }
        return simulation.run(steps);
    } catch (const ContentError& e) {
        return {kRunBrokenContent, e.what()};
    } catch (const RunError& e) {
        simulation.write_end();
        return {kRunScriptFailed, e.what()};
    }
}

}  // namespace Quillon

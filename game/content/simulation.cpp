/*
 * Carries one headless run from launch to its last trace line. Simulation resets the process-wide
 * game state, builds the platform, the app and the script player, and loads the target; run then
 * plays the steps, the level's own solution if asked for, and the wait for a goal. Saves, log
 * lines, service records and the player's output all go to one shared trace writer. run_simulation
 * does this in one call and turns the exceptions it names into exit statuses, while SimSession
 * launches once and lets its driver feed the steps.
 */
#include "game/content/simulation.h"

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "engine/ads/ad_mediation.h"
#include "engine/backends/headless/headless_platform.h"
#include "engine/core/camera.h"
#include "engine/prefs/file_preference_store.h"
#include "engine/render/ui_pointer.h"
#include "engine/scene/prefab_library.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_files.h"
#include "engine/store/simulated_store.h"
#include "engine/store/store_behaviour.h"
#include "engine/world/world.h"
#include "game/app/game_app.h"
#include "game/app/script_player.h"
#include "game/content/game_content.h"
#include "game/content/level_scene.h"
#include "game/content/level_waiting.h"
#include "game/content/line_level_scene.h"
#include "game/content/sim_random_trace.h"
#include "game/content/sim_services.h"
#include "game/content/sim_trace.h"
#include "game/content/static_entry_points.h"
#include "game/data/design_tables.h"
#include "game/data/holder.h"
#include "game/data/level_progress.h"
#include "game/data/quillon.h"
#include "game/hero/player_controller.h"
#include "game/level/check_point.h"
#include "game/level/game_controller.h"

namespace Quillon {

using engine::json::Json;

namespace {

// Every run is a fresh launch of the app: nothing of an earlier run in the
// same process may leak into it through the game's entry points.
void forget_earlier_runs() {
    // Must come before the new world is built, or it would wipe what the new app has just set up.
    reset_static_entry_points();
}

}  // namespace

class Simulation {
  public:
    Simulation(const SimOptions& options, std::ostream& out) : options_(options), trace_(out) {}

    void launch() {
        forget_earlier_runs();
        make_world();
        load_target();
    }

    SimOutcome run(const std::vector<ScriptStep>& steps) {
        launch();
        player_->play(steps);
        if (options_.solution)
            player_->play(read_script(solution_script(target_solution()), "--solution"), "--solution step");
        if (options_.until) player_->wait_until(*options_.until, "--until");
        write_end();
        return {};
    }

    void write_end() {
        // world_ is set only after GameApp has been constructed, so a run that fails earlier, say
        // while its script is still being read, gets no end line.
        if (!world_) return;
        Json end{{"type", "end"}};
        // Level, hero and check point may each be missing. A missing one gives null rather than
        // dropping its key, so apart from "painted" every end line has the same keys.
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
        if (options_.draw) {
            const engine::PaintCounts& painted = platform_->painted();
            end["painted"] = Json{{"frames", painted.frames},         {"sprites", painted.sprites},
                                  {"rectangles", painted.rectangles}, {"texts", painted.texts},
                                  {"world", painted.world_items},     {"ui", painted.ui_items},
                                  {"advert", painted.advert_items}};
        }
        // A last look, so that what the services did since the previous frame stands before the
        // end line.
        services_.observe(*world_, trace_);
        trace_.write(time(), end);
    }

    ScriptPlayer& player() { return *player_; }
    const ScriptPlayer& player() const { return *player_; }
    engine::World& world() { return *world_; }

  private:
    // Callbacks can write lines while the app is still being built and world_ is null; those lines
    // get time 0.
    double time() const { return world_ ? world_->clock().time() : 0.0; }

    void make_world() {
        engine::HeadlessPlatform::Options surface;
        surface.size = engine::WorldOptions{}.screen_size;
        surface.preference_folder = options_.prefs_dir;
        platform_ = std::make_unique<engine::HeadlessPlatform>(surface);
        std::unique_ptr<engine::PreferenceStore> store = platform_->make_preferences();
        const std::optional<std::filesystem::path> prefs_folder = options_.prefs_dir;
        engine::WorldOptions world_options;
        world_options.seed = options_.seed;
        world_options.content_dir = options_.content_dir;
        world_options.content_cache = options_.content_cache;
        world_options.audio = platform_->make_audio();
        world_options.preferences = std::make_unique<RecordingPreferenceStore>(
            std::move(store), [this](std::string_view key, std::string_view value) {
                // Parsed without exceptions: a stored 12 is traced as the number 12, an object as
                // an object, and text that is no JSON, such as hello, as a plain string.
                Json stored = Json::parse(value, nullptr, false);
                trace_.write(time(), Json{{"type", "save"},
                                          {"key", key},
                                          {"value", stored.is_discarded() ? Json(value) : stored}});
            });
        // The callback works on its world parameter, since world_ stays null until this statement
        // is done.
        app_ = std::make_unique<GameApp>(std::move(world_options), [this,
                                                                    prefs_folder](engine::World& world) {
            if (options_.trace_random) trace_random_happenings(world, trace_);
            // The mediation first reads the process environment, which a run
            // ignores: what that says goes to stderr, not into the trace.
            world.service<engine::AdMediation>();
            world.log().add_sink([this](engine::LogLevel level, std::string_view line) {
                // Indexed by the numeric value of the level, so the order must follow LogLevel: 0
                // info, 1 warning, 2 error.
                const char* names[] = {"info", "warning", "error"};
                trace_.write(
                    time(), Json{{"type", "log"}, {"level", names[static_cast<int>(level)]}, {"line", line}});
            });
            // The analytics file goes beside the preferences, which the world
            // cannot see behind the recording store.
            configure_run_services(world, options_.ads, prefs_folder);
            // Like the ad mode, a run's store mode ignores the process environment.
            if (!engine::configure_store_for_run(world, options_.store))
                throw RunError("--store: \"" + options_.store + "\" is not a store mode (" +
                               engine::store_mode_list() + ")");
        });
        world_ = &app_->world();
        ScriptPlayer::Options play;
        play.max_seconds = options_.max_seconds;
        // A press between frames may already have asked for an advert.
        play.before_frame = [this] { services_.observe(*world_, trace_); };
        // The services are looked at before the caller's hook runs, so by then the frame's records
        // are traced and, with draw on, its picture is presented.
        play.after_frame = [this] {
            services_.observe(*world_, trace_);
            if (options_.draw) platform_->present(app_->picture(platform_->drawable_size()));
            if (options_.after_frame) options_.after_frame();
        };
        // The run's window is the game's own screen, pixel for pixel.
        player_ = std::make_unique<ScriptPlayer>(*world_, app_->pointer(), trace_, std::move(play));
    }

    // Without a target the run is a launch of the app: the start scene (build
    // index 0) and whatever the script presses from there. A target is loaded
    // after the start scene has set up the holder, the dialogs and the adverts.
    void load_target() {
        // Frames played while the app starts go through player_ as well, so they are handled as
        // later ones are.
        GameApp::StartHooks hooks;
        hooks.after_load = [this] {
            player_->observe();
            services_.observe(*world_, trace_);
        };
        // The holder starts and loads (or first writes) the player record.
        hooks.frame = [this] { player_->frame(); };
        if (options_.level_file) {
            app_->start_custom_level(read_custom_level_file(*options_.level_file),
                                     options_.level_file->string(), hooks);
        } else {
            app_->start(options_.target, hooks);
        }
        // Started last, so that the time limit counts play and not the loading.
        player_->start_clock();
    }

    // The rope moves that win the line-mode level the run was started on.
    std::vector<RopeMove> target_solution() const {
        // Picks the source by how the run started: the custom level file, a level file given as
        // target, or a scene of the build read from the content folder. A wrong kind of level is a
        // RunError, broken content a LaunchError, and the two end in different exit statuses.
        const std::string& scene = app_->started_scene();
        if (const std::optional<bool> line = app_->custom_line_mode()) {
            if (!*line)
                throw RunError("--solution: \"" + options_.level_file->string() + "\" is no line-mode level");
            try {
                return read_line_level(engine::parse_document(read_custom_level_file(*options_.level_file),
                                                              options_.level_file->string()),
                                       options_.level_file->string())
                    .solution;
            } catch (const engine::SceneError& e) {
                // run_simulation has no handler for SceneError, so it is passed on as the type
                // that gives kRunBrokenContent.
                throw LaunchError(e.what());
            }
        }
        if (!is_line_level_name(scene))
            throw RunError("--solution: \"" + scene + "\" is no line-mode level (map_1_N)");
        try {
            if (const auto& file = app_->started_file())
                return read_line_level_file(*file, file->string()).solution;
            const std::string file = level_file_of(scene);
            const std::optional<std::string> text = world_->resources().read_text(file);
            if (!text) throw LaunchError(file + ": no such file in the content folder");
            return read_line_level(engine::parse_document(*text, file), file).solution;
        } catch (const engine::SceneError& e) {
            throw LaunchError(e.what());
        }
    }

    // A reference, so the options must outlive this object; SimSession passes its own copy.
    const SimOptions& options_;
    // Declared before the app and the player, whose callbacks write to it, so it is destroyed
    // after them.
    TraceWriter trace_;
    ServiceRecordWatcher services_;
    std::unique_ptr<engine::HeadlessPlatform> platform_;
    std::unique_ptr<GameApp> app_;
    engine::World* world_ = nullptr;  // the app's
    // Built on the app's world and pointer, so it comes after app_ and is destroyed first.
    std::unique_ptr<ScriptPlayer> player_;
};

SimOutcome run_simulation(const SimOptions& options, std::ostream& trace, const std::optional<Json>& script) {
    Simulation simulation(options, trace);
    try {
        std::vector<ScriptStep> steps;
        // A script in memory wins over the file. With neither, the steps stay empty and the run
        // only loads, then does what solution and until ask.
        if (script) {
            steps = read_script(*script, "script");
        } else if (options.script_file) {
            steps = read_script_file(*options.script_file);
        }
        return simulation.run(steps);
    } catch (const LaunchError& e) {
        return {kRunBrokenContent, e.what()};
    } catch (const PreferencesUnusable& e) {
        return {kRunPreferencesUnusable, e.what()};
    } catch (const DesignTableError& e) {
        // The holder reads the tables when the start scene starts.
        return {kRunBrokenContent, e.what()};
    } catch (const RunError& e) {
        // Only this kind of failure writes an end line, which shows the state the script had
        // reached.
        simulation.write_end();
        return {kRunScriptFailed, e.what()};
    }
}

// options_ is declared before simulation_, so Simulation binds to the stored member and not to the
// moved-from argument. If launch throws, the caller gets the exception and no session exists.
SimSession::SimSession(SimOptions options, std::ostream& trace)
    : options_(std::move(options)), simulation_(std::make_unique<Simulation>(options_, trace)) {
    simulation_->launch();
}

// Defined here because deleting through unique_ptr needs the full Simulation, which the header
// only declares.
SimSession::~SimSession() = default;

void SimSession::play(const ScriptStep& step, const std::string& where) {
    simulation_->player().play(step, where);
}

bool SimSession::reached(RunGoal goal) const {
    return simulation_->player().reached(goal);
}

void SimSession::set_stop(std::function<bool()> stop) {
    simulation_->player().set_stop(std::move(stop));
}

bool SimSession::stopped() const {
    return simulation_->player().stopped();
}

// Can be called more than once: each call writes another line with the state of that moment.
void SimSession::write_end() {
    simulation_->write_end();
}

engine::World& SimSession::world() {
    return simulation_->world();
}

}  // namespace Quillon

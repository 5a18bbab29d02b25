#include "game/content/simulation.h"

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "engine/ads/ad_mediation.h"
#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/prefs/file_preference_store.h"
#include "engine/scene/prefab_library.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_files.h"
#include "engine/store/simulated_store.h"
#include "engine/store/store_behaviour.h"
#include "engine/ui/button.h"
#include "game/content/game_content.h"
#include "game/content/level_scene.h"
#include "game/content/level_waiting.h"
#include "game/content/line_level_scene.h"
#include "game/content/sim_random_trace.h"
#include "game/content/sim_services.h"
#include "game/content/sim_trace.h"
#include "game/data/holder.h"
#include "game/data/quillon.h"
#include "game/data/soldier_msg.h"
#include "game/hero/player_controller.h"
#include "game/level/check_point.h"
#include "game/level/game_controller.h"
#include "game/menus/chapter_controller.h"
#include "game/menus/dialog_controller.h"
#include "game/menus/main_menu.h"
#include "game/screens/game_ui_controller.h"
#include "game/screens/guide_controller.h"
#include "game/screens/level_progress.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_events.h"
#include "game/services/banner_scenes.h"
#include "game/services/const_app.h"
#include "game/services/interstitial_scenes.h"
#include "game/services/tools.h"
#include "game/services/vidoe_scenes.h"

namespace Quillon {

using engine::json::Json;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The hero not walking and nothing seen or heard for this long is "idle":
// the level waits for the player.
constexpr int kIdleFrames = 60;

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
    Holder::reset_instance_for_tests();
    Quillon::reset_instance_for_tests();
    soldier_msg::reset_instance_for_tests();
    Tools::reset_instance_for_tests();
    GameUIController::reset_instance_for_tests();
    GuideController::reset_instance_for_tests();
    MainController::reset_instance_for_tests();
    Main::reset_instance_for_tests();
    ChapterController::reset_instance_for_tests();
    DialogController::reset_instance_for_tests();
    AdManager::reset_for_tests();
    vidoeScenes::reset_for_tests();
    interstitialScenes::reset_for_tests();
    bannerScenes::reset_for_tests();
    AnalyticsEvents::reset_for_tests();
    ConstApp::reset_for_tests();
}

class Simulation {
  public:
    Simulation(const SimOptions& options, std::ostream& out) : options_(options), trace_(out) {}

    SimOutcome run(const std::vector<ScriptStep>& steps) {
        forget_earlier_runs();
        make_world();
        load_target();
        for (std::size_t i = 0; i < steps.size(); ++i) play(steps[i], "step " + std::to_string(i));
        if (options_.solution) {
            const std::vector<ScriptStep> solution =
                read_script(solution_script(target_solution()), "--solution");
            for (std::size_t i = 0; i < solution.size(); ++i)
                play(solution[i], "--solution step " + std::to_string(i));
        }
        if (options_.until) wait_until(*options_.until, "--until");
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
        if (options_.trace_random) trace_random_happenings(*world_, trace_);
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
        frame();  // the holder starts and loads (or first writes) the player record
        if (name == start_scene) {
            started_ = world_->clock().time();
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
        started_ = world_->clock().time();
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
        watcher_.observe(*world_, trace_);
        services_.observe(*world_, trace_);
    }

    void frame() {
        // A press between frames may already have asked for an advert.
        services_.observe(*world_, trace_);
        const std::uint64_t before = trace_.play_lines();
        world_->run_frame(kFrame);
        watcher_.observe(*world_, trace_);
        services_.observe(*world_, trace_);
        quiet_frames_ = trace_.play_lines() == before && waiting_for_player() ? quiet_frames_ + 1 : 0;
        if (options_.after_frame) options_.after_frame();
    }

    bool waiting_for_player() const { return level_waits_for_player(*world_); }

    bool reached(RunGoal goal) const {
        switch (goal) {
            case RunGoal::won:
                return watcher_.success_shown();
            case RunGoal::failed:
                return watcher_.failed_shown();
            case RunGoal::idle:
                return quiet_frames_ >= kIdleFrames;
        }
        return false;
    }

    bool out_of_time() const { return world_->clock().time() - started_ >= options_.max_seconds; }

    void wait_until(RunGoal goal, const std::string& where) {
        quiet_frames_ = 0;
        while (!reached(goal)) {
            if (out_of_time()) {
                throw RunError(where + ": " + name_of(goal) + " not reached within " +
                               std::to_string(options_.max_seconds) + " s");
            }
            frame();
        }
    }

    void wait(double seconds) {
        const auto frames = static_cast<long long>(std::llround(seconds / kFrame));
        for (long long i = 0; i < frames && !out_of_time(); ++i) frame();
    }

    engine::SceneObject& shown_object(const std::string& path, const std::string& where) const {
        engine::SceneObject* o =
            path.find('#') == std::string::npos ? world_->find(path) : find_counted(path);
        if (o == nullptr) throw RunError(where + ": no shown object \"" + path + "\"");
        return *o;
    }

    // Clones keep their template's name, so "skinCount/skinItem#3" picks the
    // fourth shown child of that name (counted from 0); a segment without
    // "#N" is the first one.
    engine::SceneObject* find_counted(const std::string& path) const {
        std::vector<std::string> segments;
        for (std::size_t from = 0;;) {
            const std::size_t slash = path.find('/', from);
            segments.push_back(path.substr(from, slash - from));
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        engine::SceneObject* at = nullptr;
        for (const std::string& segment : segments) {
            const std::size_t hash = segment.find('#');
            const std::string name = segment.substr(0, hash);
            int wanted = 0;
            if (hash != std::string::npos) {
                const std::string count = segment.substr(hash + 1);
                if (count.empty() || count.size() > 6 ||
                    count.find_first_not_of("0123456789") != std::string::npos)
                    return nullptr;
                wanted = std::stoi(count);
            }
            std::vector<engine::SceneObject*> candidates;
            if (at == nullptr) {
                for (const engine::ObjectRef& root : world_->roots()) candidates.push_back(root.get());
            } else {
                for (int i = 0; i < at->transform().child_count(); ++i)
                    candidates.push_back(at->transform().child(i));
            }
            engine::SceneObject* found = nullptr;
            for (engine::SceneObject* c : candidates) {
                if (c == nullptr || c->name() != name || !c->active_in_hierarchy()) continue;
                if (wanted-- == 0) {
                    found = c;
                    break;
                }
            }
            if (found == nullptr) return nullptr;
            at = found;
        }
        return at;
    }

    engine::Vec2 screen_point(engine::Vec2 at, const std::string& where) const {
        const engine::Camera* camera = world_->main_camera();
        if (camera == nullptr) throw RunError(where + ": the scene has no camera to touch through");
        return camera->world_to_screen_point({at.x, at.y, 0.0f});
    }

    void tap(engine::Vec2 at, const std::string& where) {
        const engine::Vec2 screen = screen_point(at, where);
        world_->input().press(screen);
        world_->input().release(screen);
        frame();
    }

    // Each point goes through the camera as it stands in that frame.
    void drag(const std::string& from, const std::string& to, const std::string& where) {
        const engine::Vec2 start = shown_object(from, where).transform().position().xy();
        const engine::Vec2 end = shown_object(to, where).transform().position().xy();
        for (const DragFrame& f : drag_frames(start, end)) {
            const engine::Vec2 screen = screen_point(f.at, where);
            switch (f.action) {
                case DragFrame::Action::press:
                    world_->input().press(screen);
                    break;
                case DragFrame::Action::move:
                    world_->input().move(screen);
                    break;
                case DragFrame::Action::release:
                    world_->input().release(screen);
                    break;
            }
            frame();
        }
    }

    void play(const ScriptStep& step, const std::string& where) {
        switch (step.kind) {
            case ScriptStep::Kind::tap_object:
                return tap(shown_object(step.path, where).transform().position().xy(), where);
            case ScriptStep::Kind::tap_point:
                return tap(step.point, where);
            case ScriptStep::Kind::press: {
                auto* button = shown_object(step.path, where).get_component<engine::Button>();
                if (button == nullptr) throw RunError(where + ": \"" + step.path + "\" is no button");
                button->click();
                return frame();
            }
            case ScriptStep::Kind::drag:
                return drag(step.path, step.to_path, where);
            case ScriptStep::Kind::wait:
                return wait(step.seconds);
            case ScriptStep::Kind::wait_until:
                return wait_until(step.goal, where);
        }
    }

    const SimOptions& options_;
    TraceWriter trace_;
    WorldWatcher watcher_;
    ServiceRecordWatcher services_;
    std::unique_ptr<engine::World> world_;
    std::string last_error_;
    std::string target_scene_;
    std::optional<std::filesystem::path> target_file_;
    double started_ = 0.0;
    int quiet_frames_ = 0;
};

Json read_script_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RunError(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    Json script = Json::parse(text.str(), nullptr, false);
    if (script.is_discarded()) throw RunError(path.string() + ": not valid JSON");
    return script;
}

}  // namespace

SimOutcome run_simulation(const SimOptions& options, std::ostream& trace, const std::optional<Json>& script) {
    Simulation simulation(options, trace);
    try {
        std::vector<ScriptStep> steps;
        if (script) {
            steps = read_script(*script, "script");
        } else if (options.script_file) {
            steps = read_script(read_script_file(*options.script_file), options.script_file->string());
        }
        return simulation.run(steps);
    } catch (const ContentError& e) {
        return {kRunBrokenContent, e.what()};
    } catch (const RunError& e) {
        simulation.write_end();
        return {kRunScriptFailed, e.what()};
    }
}

std::string sim_usage() {
    return "usage: quillon-sim [--seed N] [--prefs DIR] [--content DIR] [--ads MODE] [--store MODE] "
           "[--script FILE]\n"
           "                   [--solution] [--until won|failed|idle] [--max-seconds S] [--trace-random] "
           "[SCENE_OR_LEVEL_FILE]\n"
           "Without a scene the run starts at the start scene, as the app does.\n"
           "--solution plays a line-mode level's own solution after the script.\n"
           "--trace-random also traces every figure animation started and every random pick.\n"
           "MODE: one of " +
           ad_mode_list() +
           ", or several joined with +\n"
           "store MODE: one of " +
           engine::store_mode_list() + ", or several joined with +";
}

SimOptions parse_sim_arguments(const std::vector<std::string>& arguments) {
    SimOptions options;
    auto value_of = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= arguments.size()) throw RunError(arguments[i] + " needs a value\n" + sim_usage());
        return arguments[++i];
    };
    auto number = [&](const std::string& flag, const std::string& text) {
        std::size_t used = 0;
        double value = 0.0;
        try {
            value = std::stod(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != text.size() || !(value >= 0.0))
            throw RunError(flag + ": \"" + text + "\" is not a number");
        return value;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--seed") {
            const std::string& text = value_of(i);
            try {
                std::size_t used = 0;
                options.seed = std::stoull(text, &used);
                if (used != text.size()) throw RunError("");
            } catch (const std::exception&) {
                throw RunError("--seed: \"" + text + "\" is not a whole number");
            }
        } else if (a == "--prefs") {
            options.prefs_dir = value_of(i);
        } else if (a == "--content") {
            options.content_dir = value_of(i);
        } else if (a == "--ads") {
            options.ads = value_of(i);
            check_ad_mode(options.ads);
        } else if (a == "--store") {
            options.store = value_of(i);
            engine::StoreBehaviour probe;
            if (!engine::apply_store_mode(options.store, probe))
                throw RunError("--store: \"" + options.store + "\" is not a store mode\n" + sim_usage());
        } else if (a == "--script") {
            options.script_file = value_of(i);
        } else if (a == "--solution") {
            options.solution = true;
        } else if (a == "--trace-random") {
            options.trace_random = true;
        } else if (a == "--until") {
            options.until = run_goal_of(value_of(i), "--until");
        } else if (a == "--max-seconds") {
            options.max_seconds = number(a, value_of(i));
        } else if (a.starts_with("--")) {
            throw RunError("unknown option " + a + "\n" + sim_usage());
        } else if (options.target.empty()) {
            options.target = a;
        } else {
            throw RunError("one scene or level file only\n" + sim_usage());
        }
    }
    return options;
}

}  // namespace Quillon

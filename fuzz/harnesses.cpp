#include "fuzz/harnesses.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/clip_reader.h"
#include "engine/audio/synth_recipe_reader.h"
#include "engine/audio/synth_render.h"
#include "engine/figures/rig_reader.h"
#include "engine/json/parse_text.h"
#include "engine/json/path.h"
#include "engine/scene/prefab_library.h"
#include "engine/scene/scene_error.h"
#include "fuzz/fuzz_support.h"
#include "game/app/command_line.h"
#include "game/content/game_content.h"
#include "game/content/sim_arguments.h"
#include "game/content/sim_script.h"
#include "game/content/tip_script.h"
#if QUILLON_FUZZ_APP
#include "frontends/desktop/app_options.h"
#endif

// The solvers' entry points, compiled from their own main.cpp under these
// names (fuzz/CMakeLists.txt), so that their command lines are read as the
// programs read them.
int quillon_level_solver_main(int argc, char** argv);
int quillon_line_solver_main(int argc, char** argv);
int quillon_level_generator_main(int argc, char** argv);

namespace Quillon::fuzz {

namespace {

using engine::json::Json;

// A run of `seconds` of game time in `scene` ("" or "start": a launch).
SimOutcome play_scene(const std::string& scene, double seconds,
                      const std::optional<std::filesystem::path>& prefs = std::nullopt) {
    SimOptions options;
    options.target = scene == "start" ? "" : scene;
    options.prefs_dir = prefs;
    options.max_seconds = seconds + 0.5;
    return run_quietly(options, Json::array({Json{{"wait", seconds}}}));
}

// The arguments of a command line, one a line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Writes a level file where the runner takes its mode from the name.
std::filesystem::path level_at(const std::string& text, GameType mode) {
    const std::filesystem::path file =
        fresh_folder("level") / (mode == GameType::LINE ? "map_1_0.json" : "map_0_0.json");
    write_text(file, text);
    return file;
}

// The check that goes on past each fault (the level editor's) meets the
// same first fault as the one that stops, and none when that one passes.
void collect_faults(const std::string& text, const std::string& label, GameType mode) {
    Json document;
    try {
        document = engine::parse_document(text, label);
    } catch (const engine::SceneError&) {
        return;
    }
    std::optional<std::string> thrown;
    try {
        if (mode == GameType::LINE) {
            read_line_level(document, label);
        } else {
            read_level(document, label);
        }
    } catch (const engine::SceneError& e) {
        thrown = e.what();
    }
    std::vector<std::string> faults;
    if (mode == GameType::LINE) {
        read_line_level(document, label, faults);
    } else {
        read_level(document, label, faults);
    }
    if (thrown ? faults.empty() || faults.front() != *thrown : !faults.empty()) {
        throw std::logic_error("the check that goes on says \"" + (faults.empty() ? "" : faults.front()) +
                               "\", the one that stops \"" + thrown.value_or("") + "\"");
    }
}

void load_level(Bytes data, GameType mode) {
    const std::filesystem::path file = level_at(text_of(data), mode);
    collect_faults(text_of(data), file.string(), mode);
    try {
        check_level_file(file.stem().string(), file);
    } catch (const engine::SceneError&) {
        return;
    }
    // A level the reader takes is loaded as a launch loads it: checked
    // against the HUD, its scene built, its first frame played.
    SimOptions options;
    options.target = file.string();
    options.max_seconds = 0.0;
    run_quietly(options);
}

// Standard output and error go nowhere while it lives: the command lines
// print their help and faults there.
class QuietStreams {
  public:
    QuietStreams() : out_(std::cout.rdbuf(sink_.rdbuf())), err_(std::cerr.rdbuf(sink_.rdbuf())) {}
    ~QuietStreams() {
        std::cout.rdbuf(out_);
        std::cerr.rdbuf(err_);
    }
    QuietStreams(const QuietStreams&) = delete;
    QuietStreams& operator=(const QuietStreams&) = delete;

  private:
    std::ostringstream sink_;
    std::streambuf* out_;
    std::streambuf* err_;
};

// The working folder is an empty one while it lives, so that a file the
// arguments name by a relative path is none of the project's.
class InEmptyFolder {
  public:
    InEmptyFolder() : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(fresh_folder("cwd"));
    }
    ~InEmptyFolder() { std::filesystem::current_path(before_); }
    InEmptyFolder(const InEmptyFolder&) = delete;
    InEmptyFolder& operator=(const InEmptyFolder&) = delete;

  private:
    std::filesystem::path before_;
};

}  // namespace

void level_default(Bytes data) {
    load_level(data, GameType::DEFAULT);
}

void level_line(Bytes data) {
    load_level(data, GameType::LINE);
}

void scene_document(Bytes data) {
    const NamedInput input = split_named(data);
    const std::string name = input.name == "Main" ? "Main" : "start";
    const ContentPatch patch("scenes/" + name + ".json", input.body);
    play_scene(name, 1.0);
}

void prefab(Bytes data) {
    const NamedInput input = split_named(data);
    const std::string name = shipped_or_first(input.name, "prefabs");
    const ContentPatch patch("prefabs/" + name + ".json", input.body);
    play_scene(playable_scene(input.scene, "map_0_0"), 0.5);
}

void animator_clip(Bytes data) {
    const NamedInput input = split_named(data);
    const std::string name = shipped_or_first(input.name, "animations");
    if (!engine::read_animation_clip(input.body, name).clip) return;
    const ContentPatch patch("animations/" + name + ".json", input.body);
    play_scene(playable_scene(input.scene, "Main"), 1.0);
}

void figure_rig(Bytes data) {
    const NamedInput input = split_named(data);
    const std::string name = shipped_or_first(input.name, "figures");
    const std::string file = "figures/" + name + ".json";
    if (!engine::read_rig(input.body, file, name).ok()) return;
    const ContentPatch patch(file, input.body);
    play_scene(playable_scene(input.scene, "map_0_0"), 1.0);
}

void sound_recipe(Bytes data) {
    const NamedInput input = split_named(data);
    const std::string file = "sounds/" + shipped_or_first(input.name, "sounds") + ".json";
    const engine::SynthRecipeResult read = engine::read_synth_recipe(input.body, file);
    // A recipe the reader takes is played when its sound is first heard.
    if (read.recipe) engine::synthesise(*read.recipe);
}

void design_table(Bytes data) {
    const NamedInput input = split_named(data);
    const ContentPatch patch("tables/" + shipped_or_first(input.name, "tables") + ".json", input.body);
    // The holder reads the tables as the start scene starts; the menu shows them.
    play_scene("Main", 0.5);
}

void settings(Bytes data) {
    const NamedInput input = split_named(data);
    const ContentPatch patch("settings/" + shipped_or_first(input.name, "settings") + ".json", input.body);
    // The mediation starts after 0.3 s and loads its placements 0.5 s later.
    play_scene("Main", 1.5);
}

void preferences(Bytes data) {
    const std::filesystem::path& prefs = fresh_folder("prefs");
    write_text(prefs / "preferences.json", text_of(data));
    play_scene("Main", 0.5, prefs);
    // A relaunch reads what the first run kept (or set aside).
    play_scene("Main", 0.5, prefs);
}

void player_record(Bytes data) {
    const std::filesystem::path& prefs = fresh_folder("prefs");
    // The store holds strings of JSON text: what it can hold is valid UTF-8.
    const Json file{{"PlayerData", text_of(data)}};
    write_text(prefs / "preferences.json", file.dump(-1, ' ', false, Json::error_handler_t::replace));
    play_scene("Main", 0.5, prefs);
    play_scene("Main", 0.5, prefs);
}

void runner_script(Bytes data) {
    const NamedInput input = split_named(data);
    Json script;
    try {
        script = engine::json::parse_text(input.body, "script");
    } catch (const engine::json::ReadError&) {
        return;
    }
    SimOptions options;
    const std::string scene = playable_scene(input.name, "start");
    options.target = scene == "start" ? "" : scene;
    options.max_seconds = 5.0;
    run_quietly(options, script);
}

void sim_command_line(Bytes data) {
    try {
        parse_sim_arguments(lines_of(text_of(data)));
    } catch (const RunError&) {
    } catch (const CommandLineHelp&) {
    }
}

void app_command_line([[maybe_unused]] Bytes data) {
#if QUILLON_FUZZ_APP
    try {
        quillon_app::parse_app_arguments(lines_of(text_of(data)));
    } catch (const CommandLineError&) {
    } catch (const CommandLineHelp&) {
    }
#endif
}

void solver_command_line(Bytes data) {
    const NamedInput input = split_named(data);
    std::vector<std::string> arguments = lines_of(input.body);
    const bool line = input.name == "line-solver";
    const bool generator = input.name == "level-generator";
    arguments.insert(arguments.begin(), generator ? "level-generator"
                                        : line    ? "line-solver"
                                                  : "level-solver");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const InEmptyFolder folder;
    const QuietStreams quiet;
    // The status is the program's own answer, whatever the arguments.
    const int argc = static_cast<int>(arguments.size());
    if (generator) {
        quillon_level_generator_main(argc, argv.data());
    } else if (line) {
        quillon_line_solver_main(argc, argv.data());
    } else {
        quillon_level_solver_main(argc, argv.data());
    }
}

void play_level(Bytes data) {
    const NamedInput input = split_named(data);
    const GameType mode = input.name == "1" ? GameType::LINE : GameType::DEFAULT;
    const std::filesystem::path file = level_at(input.body, mode);
    SimOptions options;
    options.target = file.string();
    options.max_seconds = 8.0;
    std::optional<Json> script;
    try {
        if (mode == GameType::LINE) {
            read_line_level_file(file, file.string());
            options.solution = true;
        } else {
            const LevelFile level = read_level_file(file, file.string());
            script = tap_script(level, level.tips, /*until_won=*/true);
        }
    } catch (const engine::SceneError&) {
        return;
    }
    run_quietly(options, script);
}

const std::vector<Harness>& all_harnesses() {
    static const std::vector<Harness> harnesses = {
        {"level_default", level_default},
        {"level_line", level_line},
        {"scene_document", scene_document},
        {"prefab", prefab},
        {"animator_clip", animator_clip},
        {"figure_rig", figure_rig},
        {"sound_recipe", sound_recipe},
        {"design_table", design_table},
        {"settings", settings},
        {"preferences", preferences},
        {"player_record", player_record},
        {"runner_script", runner_script},
        {"sim_command_line", sim_command_line},
#if QUILLON_FUZZ_APP
        {"app_command_line", app_command_line},
#endif
        {"solver_command_line", solver_command_line},
        {"play_level", play_level},
    };
    return harnesses;
}

}  // namespace Quillon::fuzz

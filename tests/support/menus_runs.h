#pragma once

// Runs of the whole app in the headless runner, from the start scene on:
// the script steps that reach the main menu and win a shipped level, the
// texts and scenes a run showed, and a player record shaped before launch.

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/file_preference_store.h"
#include "game/content/simulation.h"
#include "game/content/tip_script.h"
#include "tests/support/levels_shipped.h"
#include "tests/support/menus_world.h"
#include "tests/support/runner_runs.h"

namespace test_support {

// The title's intro and the start button's entrance, then a press on it.
inline Json enter_main_steps() {
    return Json::parse(R"([{"wait": 2.5}, {"press": "Canvas/start screen/btnStart"}, {"wait": 0.5}])");
}

// Appends `steps` (an array) to `script`.
inline void append(Json& script, const Json& steps) {
    for (const Json& step : steps) script.push_back(step);
}

// The shipped level's tip path, tapped until the level-won screen is up.
inline Json win_level_steps(int index) {
    const Quillon::LevelFile level = shipped_level(index);
    return Quillon::tap_script(level, level.tips, true);
}

// Plays the app from its launch with `script`.
inline PlayedRun run_from_start(const Json& script, Quillon::SimOptions options = {}) {
    options.target.clear();
    std::ostringstream out;
    PlayedRun run;
    run.outcome = Quillon::run_simulation(options, out, script);
    run.trace = out.str();
    run.lines = trace_lines(run.trace);
    return run;
}

inline std::vector<std::string> scenes_of(const PlayedRun& run) {
    std::vector<std::string> out;
    for (const Json& l : lines_of(run.lines, "scene")) out.push_back(l["name"].get<std::string>());
    return out;
}

// A launch of the menus on the preference folder `folder`.
inline std::unique_ptr<MenuWorld> menu_world_on(const std::filesystem::path& folder) {
    engine::FilePreferenceStore::Options prefs;
    prefs.folder = folder;
    return std::make_unique<MenuWorld>(std::make_unique<engine::FilePreferenceStore>(prefs));
}

// Writes a player record into `folder` as an earlier launch would have
// left it: the first-run record, then `shape` applied and saved.
inline void earlier_launch(const std::filesystem::path& folder,
                           const std::function<void(Quillon::PlayerData&)>& shape) {
    auto launch = menu_world_on(folder);
    shape(launch->record());
    launch->record().save();
}

}  // namespace test_support

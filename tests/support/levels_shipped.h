#pragma once

// The shipped default-mode levels (content/levels/map_0_N.json) and their
// play-through in the headless runner: which levels exist, each level's
// file, and a run of a tap order on a level.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/record.h"
#include "game/content/game_content.h"
#include "game/content/level_file.h"
#include "game/content/level_scene.h"
#include "game/content/line_level_file.h"
#include "game/content/line_level_scene.h"
#include "game/content/simulation.h"
#include "game/content/tip_script.h"
#include "tests/support/runner_content.h"
#include "tests/support/runner_runs.h"

namespace test_support {

inline std::filesystem::path shipped_content() {
    return QUILLON_CONTENT_DIR;
}

// The default-mode levels the campaign shipped before it was generated,
// kept as fixtures (tests/data/occupation_rules/map_0_N.json, N from 1 to
// 14): small hand-made maps whose wrong turns and layouts tests rely on,
// each a lesson in one of the rules.
inline std::filesystem::path occupation_fixture_file(int index) {
    return std::filesystem::path(QUILLON_TEST_DATA_DIR) / "occupation_rules" /
           ("map_0_" + std::to_string(index) + ".json");
}

inline std::filesystem::path shipped_level_file(int index) {
    return shipped_content() / Quillon::level_file_of("map_0_" + std::to_string(index));
}

// The indexes N of every content/levels/map_0_N.json, in order.
inline std::vector<int> shipped_level_indexes() {
    return Quillon::level_indexes_in(shipped_content(), Quillon::GameType::DEFAULT);
}

// The indexes N of every content/levels/map_1_N.json, in order.
inline std::vector<int> shipped_line_level_indexes() {
    return Quillon::level_indexes_in(shipped_content(), Quillon::GameType::LINE);
}

inline Quillon::LineLevelFile shipped_line_level(int index) {
    const std::filesystem::path file =
        shipped_content() / Quillon::level_file_of("map_1_" + std::to_string(index));
    return Quillon::read_line_level_file(file, file.string());
}

inline Quillon::LevelFile shipped_level(int index) {
    const std::filesystem::path file = shipped_level_file(index);
    return Quillon::read_level_file(file, file.string());
}

inline Json read_json_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

// Whether the result or no-way screen `name` was ever shown in the run.
inline bool screen_shown(const PlayedRun& run, const std::string& name) {
    for (const Json& l : lines_of(run.lines, "screen"))
        if (l["name"] == name && l["shown"] == true) return true;
    return false;
}

// Plays `taps` on `level`, the run's target, as the tip script taps them.
inline PlayedRun play_taps_on(const Quillon::LevelFile& level, const std::vector<std::string>& taps,
                              bool until_won, const Quillon::SimOptions& options) {
    std::ostringstream out;
    PlayedRun run;
    run.outcome = Quillon::run_simulation(options, out, Quillon::tap_script(level, taps, until_won));
    run.trace = out.str();
    run.lines = trace_lines(run.trace);
    return run;
}

// Plays the shipped level `index` by scene name, as the chapter list would
// load it, tapping `taps` in order.
inline PlayedRun play_shipped_level(int index, const std::vector<std::string>& taps, bool until_won,
                                    Quillon::SimOptions options = {}) {
    options.target = "map_0_" + std::to_string(index);
    return play_taps_on(shipped_level(index), taps, until_won, options);
}

// Plays the rules fixture `index` (occupation_fixture_file) from its file,
// tapping `taps` in order.
inline PlayedRun play_fixture_level(int index, const std::vector<std::string>& taps, bool until_won,
                                    Quillon::SimOptions options = {}) {
    const std::filesystem::path file = occupation_fixture_file(index);
    options.target = file.string();
    return play_taps_on(Quillon::read_level_file(file, file.string()), taps, until_won, options);
}

// A test name for a level index: "map_0_3".
inline std::string level_name(const ::testing::TestParamInfo<int>& info) {
    return "map_0_" + std::to_string(info.param);
}

}  // namespace test_support

#pragma once

// Line-mode scenarios played through the headless runner on small level
// files of the test's own: the two-gate map of line_format_levels.h with
// what stands behind the gates chosen by the test.

#include <map>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "game/content/sim_script.h"
#include "tests/support/line_format_levels.h"
#include "tests/support/runner_content.h"
#include "tests/support/scenario_runs.h"

namespace test_support {

inline Json line_level_with(const char* mission, int power, const Json& items) {
    Json level = two_gate_line_level();
    level["solution"] = Json::parse(R"([["b", "e"]])");
    level["mission"] = mission;
    level["hero"]["power"] = power;
    level["items"] = items;
    return level;
}

inline Json line_item(const char* name, double x, double y, const char* kind, const Json& what) {
    return Json{{"name", name}, {"at", {x, y}}, {kind, what}};
}
inline Json line_enemy(const char* name, double x, double y, int power) {
    return line_item(name, x, y, "enemy", {{"power", power}});
}
inline Json line_captive(const char* name, double x, double y, int power) {
    return line_item(name, x, y, "captive", {{"power", power}});
}
inline Json line_prop(const char* name, double x, double y, const char* type, int amount) {
    return line_item(name, x, y, "prop", {{"type", type}, {"amount", amount}});
}

// The runner's drag from light to light.
inline Json rope_drag(const std::string& from, const std::string& to) {
    return Json{{"drag", Json::array({"map/lights/" + from, "map/lights/" + to})}};
}

// Each move once the level waits for the player, then `last` ("won",
// "failed" or "idle").
inline Json line_moves(const std::vector<std::array<std::string, 2>>& moves, const char* last = "idle") {
    Json script = Json::array();
    for (const auto& [from, to] : moves) {
        script.push_back(Json{{"wait_until", "idle"}});
        script.push_back(rope_drag(from, to));
    }
    script.push_back(Json{{"wait_until", last}});
    return script;
}

// Writes `level` as map_1_<index>.json in `content` and plays it with `script`.
inline PlayedRun play_line_scenario(const ContentFolder& content, const Json& level, const Json& script,
                                    Quillon::SimOptions options = {}, int index = 0) {
    const std::string file = "map_1_" + std::to_string(index) + ".json";
    content.write(file, level);
    return play_target((content.path() / file).string(), script, std::move(options));
}

// The developer log lines that start with `prefix` ("hero: ", "rope: ").
inline std::vector<std::string> log_lines(const PlayedRun& run, const std::string& prefix) {
    std::vector<std::string> out;
    for (const Json& l : lines_of(run.lines, "log")) {
        const std::string line = l["line"];
        if (line.starts_with(prefix)) out.push_back(line);
    }
    return out;
}

// The pop-ups beside the line-mode hero, in order.
inline std::vector<std::string> line_pop_ups(const PlayedRun& run) {
    return texts_at(run, "map/Item/player/pop_up/label");
}

// Where each rope hangs at the end of the run, as the trace last told.
inline std::map<std::string, Json> rope_ends(const PlayedRun& run) {
    std::map<std::string, Json> ends;
    for (const Json& l : lines_of(run.lines, "rope")) ends[l["name"]] = l["ends"];
    return ends;
}

}  // namespace test_support

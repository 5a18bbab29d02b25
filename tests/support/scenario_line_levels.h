#pragma once

// Line-mode scenarios played through the headless runner on small level
// files of the test's own: a stone wall across the map with two gates, each
// closed by a rope (west a-b, east d-c), spare lights e (west) and f (east)
// below, the hero below the wall; what stands behind the gates is the
// test's. Moving b to e opens the west gate, c to f the east one.

#include <map>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "game/content/sim_script.h"
#include "tests/support/runner_content.h"
#include "tests/support/scenario_runs.h"

namespace test_support {

inline Json line_level_with(const char* mission, int power, const Json& items) {
    Json level = Json::parse(R"({
      "hero": {"at": [0, -6]},
      "walls": [
        {"at": [-4.4375, -2], "size": [1.875, 0.5]},
        {"at": [0, -2], "size": [4, 0.5]},
        {"at": [4.4375, -2], "size": [1.875, 0.5]},
        {"at": [0, 3.8], "size": [0.5, 11.5]}
      ],
      "lights": [
        {"name": "a", "at": [-3.75, -2]}, {"name": "b", "at": [-1.75, -2]},
        {"name": "c", "at": [1.75, -2]}, {"name": "d", "at": [3.75, -2]},
        {"name": "e", "at": [-3.75, -5]}, {"name": "f", "at": [3.75, -5]}
      ],
      "ropes": [{"name": "west_gate", "from": "a", "to": "b"}, {"name": "east_gate", "from": "d", "to": "c"}],
      "solution": [["b", "e"]]
    })");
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

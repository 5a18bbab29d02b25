/*
 * Turns a JSON script into a list of typed steps and, going the other way, builds the JSON script
 * that plays a known solution. Reading stops at the first step that does not fit by throwing a
 * RunError naming the file and the step's index, so a caller gets the whole list or none of it. A
 * drag step holds only two object paths; drag_frames takes world points, so both paths have to be
 * resolved before it is called. Nothing here keeps state between calls.
 */
#include "game/content/sim_script.h"

#include <algorithm>
#include <cmath>

namespace Quillon {

namespace {
// A number a world point can be made of (and a float can hold).
bool world_coordinate(const engine::json::Json& value) {
    // The type is tested first, since reading a string as a double would throw. NaN and infinity
    // fail the comparison and are refused as well; the limit is exclusive, so 999999.5 passes and
    // 1000000 does not.
    return value.is_number() && std::fabs(value.get<double>()) < 1e6;
}
}  // namespace

RunGoal run_goal_of(std::string_view name, std::string_view where) {
    if (name == "idle") return RunGoal::idle;
    if (name == "won") return RunGoal::won;
    if (name == "failed") return RunGoal::failed;
    throw RunError(std::string(where) + ": \"" + std::string(name) + "\" is not idle, won or failed");
}

const char* name_of(RunGoal goal) {
    switch (goal) {
        case RunGoal::idle:
            return "idle";
        case RunGoal::won:
            return "won";
        case RunGoal::failed:
            return "failed";
    }
    // Reached only by a value outside the enumerators. Without a default case, a compiler can warn
    // when a new goal is left out of the switch.
    return "?";
}

std::vector<ScriptStep> read_script(const engine::json::Json& script, std::string_view file) {
    const std::string name(file);
    if (!script.is_array()) throw RunError(name + ": a script is a JSON array of steps");
    std::vector<ScriptStep> steps;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const engine::json::Json& s = script[i];
        const std::string where = name + ": step " + std::to_string(i);
        // Exactly one member makes begin() below valid and leaves no doubt which kind is meant: {}
        // and {"tap": "a", "wait": 1} are both refused.
        if (!s.is_object() || s.size() != 1) throw RunError(where + ": a step is an object with one member");
        const std::string kind = s.begin().key();
        const engine::json::Json& value = s.begin().value();
        ScriptStep step;
        // Each branch tests the key and the shape of its value together, so a known key with a
        // wrong value, such as {"wait": -1}, falls through to the same error as an unknown key.
        if (kind == "tap" && value.is_string()) {
            step.kind = ScriptStep::Kind::tap_object;
            step.path = value.get<std::string>();
        } else if (kind == "tap" && value.is_array() && value.size() == 2 && world_coordinate(value[0]) &&
                   world_coordinate(value[1])) {
            step.kind = ScriptStep::Kind::tap_point;
            step.point = {static_cast<float>(value[0].get<double>()),
                          static_cast<float>(value[1].get<double>())};
        } else if (kind == "press" && value.is_string()) {
            step.kind = ScriptStep::Kind::press;
            step.path = value.get<std::string>();
        } else if (kind == "drag" && value.is_array() && value.size() == 2 && value[0].is_string() &&
                   value[1].is_string()) {
            step.kind = ScriptStep::Kind::drag;
            step.path = value[0].get<std::string>();
            step.to_path = value[1].get<std::string>();
        } else if (kind == "wait" && value.is_number() && value.get<double>() >= 0.0 &&
                   std::isfinite(value.get<double>())) {
            step.kind = ScriptStep::Kind::wait;
            step.seconds = value.get<double>();
        } else if (kind == "wait_until" && value.is_string()) {
            step.kind = ScriptStep::Kind::wait_until;
            // A string that is no goal throws from inside run_goal_of, with this step's position
            // in the message.
            step.goal = run_goal_of(value.get<std::string>(), where);
        } else if (kind == "snapshot" && value.is_string()) {
            step.kind = ScriptStep::Kind::snapshot;
            step.path = value.get<std::string>();
        } else {
            throw RunError(where +
                           ": expected {\"tap\": path or [x, y]}, {\"press\": path}, "
                           "{\"drag\": [path, path]}, {\"wait\": seconds}, "
                           "{\"wait_until\": \"idle\" | \"won\" | \"failed\"} or {\"snapshot\": label}");
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

std::vector<DragFrame> drag_frames(engine::Vec2 from, engine::Vec2 to) {
    // A finger covers about a quarter of a unit a frame, and a drag takes a
    // few frames however short, so that the rope is seen to follow.
    constexpr float kStep = 0.25f;
    constexpr int kFewest = 6;
    constexpr int kMost = 120;
    const float distance = (to - from).length();
    // A distance of 3 gives 12 moves, so 14 frames with the press and the release. A distance of 1
    // would give 4 and is raised to 6; 40 would give 160 and is cut to 120, whose moves are then
    // longer than kStep.
    const int moves = std::clamp(static_cast<int>(std::ceil(distance / kStep)), kFewest, kMost);
    std::vector<DragFrame> frames{{DragFrame::Action::press, from}};
    for (int i = 1; i <= moves; ++i) {
        const float share = static_cast<float>(i) / static_cast<float>(moves);
        // The last move takes `to` itself, because the interpolated sum may miss it by a rounding
        // error; the release then happens exactly where the last move ended.
        frames.push_back({DragFrame::Action::move, i == moves ? to : from + (to - from) * share});
    }
    frames.push_back({DragFrame::Action::release, to});
    return frames;
}

engine::json::Json solution_script(const std::vector<std::array<std::string, 2>>& solution) {
    using engine::json::Json;
    Json script = Json::array();
    for (const auto& [from, to] : solution) {
        script.push_back(Json{{"wait_until", "idle"}});
        // The pair A, B becomes {"drag": ["map/lights/A", "map/lights/B"]}, the one-member form
        // read_script accepts. An empty solution leaves only the final wait.
        script.push_back(Json{{"drag", Json::array({"map/lights/" + from, "map/lights/" + to})}});
    }
    script.push_back(Json{{"wait_until", "won"}});
    return script;
}

}  // namespace Quillon

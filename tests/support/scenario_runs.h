#pragma once

// Scenarios played through the headless runner on small level files of the
// test's own: the level written where the runner takes it for the
// default-mode level of a chosen index, the taps a player would make, what
// the trace says was heard, shown and stored, a player record prepared
// before the run, and a look at the running level after every frame.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/content/level_file.h"
#include "game/content/simulation.h"
#include "game/content/tip_script.h"
#include "game/level/game_controller.h"
#include "tests/support/levels_shipped.h"
#include "tests/support/runner_runs.h"

namespace test_support {

// Plays `target`, a scene or level name ("map_0_0") or a level file's path, with `script`.
inline PlayedRun play_target(const std::string& target, const Json& script,
                             Quillon::SimOptions options = {}) {
    options.target = target;
    std::ostringstream out;
    PlayedRun run;
    run.outcome = Quillon::run_simulation(options, out, script);
    run.trace = out.str();
    run.lines = trace_lines(run.trace);
    return run;
}

// Writes `level` as map_0_<index>.json in `content` and plays it with
// `script`; the file's name makes it the default-mode level `index`, which
// the HUD's title, the adverts' cadences and the progress list go by.
inline PlayedRun play_scenario(const ContentFolder& content, const Json& level, const Json& script,
                               Quillon::SimOptions options = {}, int index = 0) {
    const std::string file = "map_0_" + std::to_string(index) + ".json";
    content.write(file, level);
    return play_target((content.path() / file).string(), script, std::move(options));
}

// A checkpoint of a level file, with its thing ({"enemy": {...}}) if any.
inline Json check_point_at(const char* name, int x, int y, const Json& thing = Json::object()) {
    Json point{{"name", name}, {"at", {x, y}}};
    point.update(thing);
    return point;
}

// A road of a level file, with its machine ({"thorn": {...}}) if any.
inline Json road_between(const char* from, const char* to, const Json& machine = Json::object()) {
    Json road{{"from", from}, {"to", to}};
    road.update(machine);
    return road;
}

// The hero (`power`, `soldiers`) on "home" and `spot`, one road east.
inline Json level_from_home(const char* mission, int power, int soldiers, const Json& spot) {
    return Json{{"mission", mission},
                {"hero", {{"start", "home"}, {"power", power}, {"soldiers", soldiers}}},
                {"checkpoints", Json::array({check_point_at("home", -3, -4), spot})},
                {"roads", Json::array({road_between("home", spot["name"].get<std::string>().c_str())})}};
}

// Taps the checkpoints `taps` in order, letting each encounter settle; the
// last tap is followed by the won screen when `until_won`, else by its
// settling time.
inline Json tap_steps(const Json& level, const std::vector<std::string>& taps, bool until_won) {
    return Quillon::tap_script(Quillon::read_level(level, "scenario"), taps, until_won);
}

// `steps` and then `more`.
inline Json followed_by(Json steps, const Json& more) {
    for (const Json& step : more) steps.push_back(step);
    return steps;
}

inline const Json& end_of(const PlayedRun& run) {
    return run.lines.back();
}

inline std::vector<std::string> sounds_heard(const PlayedRun& run) {
    std::vector<std::string> names;
    for (const Json& l : lines_of(run.lines, "sound"))
        if (l.contains("name")) names.push_back(l["name"]);
    return names;
}

inline long times_heard(const PlayedRun& run, const std::string& name) {
    const std::vector<std::string> heard = sounds_heard(run);
    return std::count(heard.begin(), heard.end(), name);
}

// The pop-ups beside the hero, in order.
inline std::vector<std::string> pop_ups(const PlayedRun& run) {
    return texts_at(run, "player/pop_up/label");
}

// The advert lines of one format ("interstitial", "rewarded-video") and happening ("shown").
inline std::vector<Json> adverts_of(const PlayedRun& run, const std::string& format,
                                    const std::string& what) {
    std::vector<Json> out;
    for (const Json& l : run.adverts(what))
        if (l["format"] == format) out.push_back(l);
    return out;
}

// The times at which the screen `name` came up.
inline std::vector<double> times_shown(const PlayedRun& run, const std::string& name) {
    std::vector<double> times;
    for (const Json& l : lines_of(run.lines, "screen"))
        if (l["name"] == name && l["shown"] == true) times.push_back(l["t"]);
    return times;
}

inline long scene_loads(const PlayedRun& run, const std::string& name) {
    const auto scenes = lines_of(run.lines, "scene");
    return std::count_if(scenes.begin(), scenes.end(), [&](const Json& l) { return l["name"] == name; });
}

// Stores in `prefs` the record of a first launch, changed by `change`, as
// a player's earlier play would have left it.
inline void seed_record(const std::filesystem::path& prefs, const std::function<void(Json&)>& change) {
    Quillon::SimOptions first_launch;
    first_launch.prefs_dir = prefs;
    // The first level loaded and left alone: the launch stores the record.
    first_launch.target = "map_0_0";
    std::ostringstream ignored;
    ASSERT_EQ(Quillon::run_simulation(first_launch, ignored).exit_code, Quillon::kRunFinished);
    const std::filesystem::path file = prefs / "preferences.json";
    Json store = read_json_file(file);
    Json record = Json::parse(store.at("PlayerData").get<std::string>());
    change(record);
    store["PlayerData"] = record.dump();
    write_file(file, store.dump());
}

// Calls `look` after every frame with the running level's controller, to
// read what the trace does not tell (how many figures an enemy group shows).
inline std::function<void()> watch_level(std::function<void(const Quillon::GameController&)> look) {
    return [look = std::move(look)] {
        if (const Quillon::GameController* level = Quillon::GameController::instance.get()) look(*level);
    };
}

}  // namespace test_support

// The shipped line-mode levels played through the headless runner: each is
// won by its own solution, and each is a puzzle: another first move with
// the rest of the solution does not win. The set as a whole teaches what the mode has.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/content/game_content.h"
#include "game/content/level_scene.h"
#include "game/content/line_level_scene.h"
#include "game/content/sim_script.h"
#include "game/content/simulation.h"
#include "tests/support/levels_shipped.h"
#include "tests/support/runner_content.h"

namespace {

using test_support::Json;

std::string scene_of(int index) {
    return "map_1_" + std::to_string(index);
}

struct Played {
    Quillon::SimOutcome outcome;
    Json end;
};

Played play(int index, const Json& script) {
    Quillon::SimOptions options;
    options.target = scene_of(index);
    std::ostringstream trace;
    Played played;
    played.outcome = Quillon::run_simulation(options, trace, script);
    played.end = test_support::trace_lines(trace.str()).back();
    return played;
}

// Each move once the level waits for the player; then the time a lost
// fight takes to bring up its screen.
Json moves_then_settle(const std::vector<Quillon::RopeMove>& moves) {
    Json script = Json::array();
    for (const auto& [from, to] : moves) {
        script.push_back(Json{{"wait_until", "idle"}});
        script.push_back(Json{{"drag", Json::array({"map/lights/" + from, "map/lights/" + to})}});
    }
    script.push_back(Json{{"wait_until", "idle"}});
    script.push_back(Json{{"wait", 3.0}});
    script.push_back(Json{{"wait_until", "idle"}});
    return script;
}

class ShippedLineLevel : public testing::TestWithParam<int> {};

TEST_P(ShippedLineLevel, isWonByItsOwnSolution) {
    const Quillon::LineLevelFile level = test_support::shipped_line_level(GetParam());
    const Played run = play(GetParam(), Quillon::solution_script(level.solution));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(run.end["is_win"], true);
    EXPECT_EQ(run.end["over"], true);
}

// Every level is a puzzle: the first move matters. Some other move the
// player can make first (press either end of a rope, let go over an empty
// light), followed by the rest of the solution, does not win. The moves are
// tried in file order until one fails.
TEST_P(ShippedLineLevel, anotherFirstMoveThenTheRestDoesNotWin) {
    const Quillon::LineLevelFile level = test_support::shipped_line_level(GetParam());
    ASSERT_GE(level.solution.size(), 2u) << "a one-move level has no wrong order";
    std::set<std::string> held;
    for (const Quillon::LineLevelRope& rope : level.ropes) held.insert({rope.from, rope.to});
    std::vector<Quillon::RopeMove> tried;
    bool failed = false;
    for (const Quillon::LineLevelRope& rope : level.ropes) {
        for (const std::string& pressed : {rope.from, rope.to}) {
            for (const Quillon::LineLevelLight& light : level.lights) {
                const Quillon::RopeMove first{pressed, light.name};
                if (failed || held.contains(light.name) || first == level.solution.front()) continue;
                std::vector<Quillon::RopeMove> moves = level.solution;
                moves.front() = first;
                const Played run = play(GetParam(), moves_then_settle(moves));
                ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
                tried.push_back(first);
                failed = run.end["is_win"] != true;
            }
        }
    }
    EXPECT_TRUE(failed) << "every other first move of " << Json(tried).dump() << " wins with the rest";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLineLevel,
                         testing::ValuesIn(test_support::shipped_line_level_indexes()),
                         [](const testing::TestParamInfo<int>& level) { return scene_of(level.param); });

// What the set teaches, read from the files: the table lists each level's
// mission, and somewhere in the set are a tutorial, group fights, captives,
// the props and traps (doubling by 3 too), several marshal points, starting
// soldiers, faster and slower chases, powers over 100, a boss and every season.
TEST(ShippedLineLevels, missionTableAgreesAndTheSetCoversTheMode) {
    const Json table = test_support::read_json_file(test_support::shipped_content() / "tables/missions.json");
    const Json& missions = table.at("line_mission_data");
    const std::vector<int> indexes = test_support::shipped_line_level_indexes();
    ASSERT_GE(indexes.size(), 10u);
    ASSERT_EQ(missions.size(), indexes.size());
    std::set<std::string> seen;
    for (int index : indexes) {
        const Quillon::LineLevelFile level = test_support::shipped_line_level(index);
        EXPECT_EQ(missions[static_cast<std::size_t>(index)].get<int>(), Quillon::to_int(level.mission_type))
            << scene_of(index);
        seen.insert("mission " + level.mission);
        seen.insert("season " + level.season);
        if (level.tutorial) seen.insert("tutorial");
        if (!level.marshal_points.empty()) seen.insert("marshal point");
        if (level.marshal_points.size() >= 2) seen.insert("several marshal points");
        if (level.hero.soldiers > 0) seen.insert("starting soldiers");
        if (level.chase_speed > 1.5f) seen.insert("faster chase");
        if (level.chase_speed < 1.5f) seen.insert("slower chase");
        if (level.hero.power >= 100) seen.insert("power over 100");
        int enemies = 0;
        for (const Quillon::LineLevelItem& item : level.items) {
            seen.insert(item.kind());
            if (item.enemy) enemies += item.enemy->count;
            if (item.prop) seen.insert("prop " + item.prop->type);
            if (item.prop && item.prop->type == "DOUBLE" && item.prop->amount == 3) seen.insert("x3");
        }
        // Foes met in one level, as several enemies or as the figures of one group.
        if (enemies >= 2) seen.insert("group fight");
        if (enemies >= 3) seen.insert("group of three");
    }
    EXPECT_TRUE(test_support::shipped_line_level(0).tutorial.has_value())
        << "the first level shows the first rope move";
    for (const char* wanted :
         {"mission FIGHT",     "mission BOSS",  "mission SAVE", "season SPRING",  "season SUMMER",
          "season AUTUMN",     "season WINTER", "tutorial",     "marshal point",  "captive",
          "princess",          "boss",          "group fight",  "group of three", "several marshal points",
          "starting soldiers", "faster chase",  "slower chase", "power over 100", "x3"})
        EXPECT_TRUE(seen.contains(wanted)) << wanted;
    for (const char* kind : {"DOUBLE", "INCREASE", "TRAPINCREASE", "TRAPDOUBLE"})
        EXPECT_TRUE(seen.contains(std::string("prop ") + kind)) << kind;
}

}  // namespace

// What stands on and beside the roads, as a player meets it in the running
// game: a river is crossed only once its switch has lowered the bridge, an
// open thorn trap hurts once per crossing and never once the switch has
// shut it, and archer towers shoot only at a hero on a way they guard.
#include <gtest/gtest.h>

#include "tests/support/scenario_runs.h"

namespace {

using test_support::Json;
using test_support::PlayedRun;

// Left out, the thing is an empty object and the point is a plain place to stand, as home is in
// these levels.
Json point(const char* name, int x, int y, const Json& thing = Json::object()) {
    return test_support::check_point_at(name, x, y, thing);
}

// Left out, the machine is an empty object and the road is crossed without delay or cost;
// otherwise it says what lies across the way, such as a river or thorns.
Json road(const char* from, const char* to, const Json& machine = Json::object()) {
    return test_support::road_between(from, to, machine);
}

// kLever and kPrincess go on a point, kRiver on a road. Their inner objects are empty because the
// key alone says what stands there.
const Json kLever = Json{{"switch", Json::object()}};
const Json kRiver = Json{{"river", Json::object()}};
const Json kPrincess = Json{{"princess", Json::object()}};

// googletest builds a new fixture for each test, so no test sees the content folder another one
// played from.
class ScenarioRoads : public ::testing::Test {
  protected:
    PlayedRun play(const Json& level, const Json& script, Quillon::SimOptions options = {}) {
        return test_support::play_scenario(content, level, script, std::move(options));
    }
    test_support::ContentFolder content;
};

TEST_F(ScenarioRoads, aTapAcrossARaisedBridgeIsIgnored) {
    // The river lies on the only road to the tower, and the lever that would lower its bridge
    // stands on a separate road that this script leaves alone.
    const Json level{{"mission", "SAVE"},
                     {"hero", {{"start", "home"}, {"power", 10}}},
                     {"checkpoints", Json::array({point("home", -3, -4), point("tower", 0, -4, kPrincess),
                                                  point("lever", -3, -1, kLever)})},
                     {"roads", Json::array({road("home", "tower", kRiver), road("home", "lever")})}};
    // Two seconds are ample to catch a wrong move: the next test walks a road of the same length,
    // three units, in 0.6 s.
    const PlayedRun run = play(level, Json::parse(R"([{"wait_until": "idle"}, {"tap": "map/tower"},
                                                      {"wait": 2}])"));
    // An ignored tap does not fail the script, so a finished run proves nothing yet; the missing
    // set-off sound and the unchanged stand point do.
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(test_support::times_heard(run, "战斗开始"), 0) << "the hero did not set off";
    EXPECT_EQ(test_support::end_of(run)["stand_point"], "home");
}

TEST_F(ScenarioRoads, aRiverIsCrossedOnceItsSwitchHasLoweredTheBridge) {
    // The lever stands between home and the tower, so the hero has to stop there before the river
    // road can be tried.
    const Json level{{"mission", "SAVE"},
                     {"hero", {{"start", "home"}, {"power", 10}}},
                     {"checkpoints", Json::array({point("home", -3, -4), point("lever", 0, -4, kLever),
                                                  point("tower", 0, -1, kPrincess)})},
                     {"roads", Json::array({road("home", "lever"), road("lever", "tower", kRiver)})}};
    // The walk to the lever takes 0.6 s and the bridge 1 s more: the first
    // tap on the far side comes while the bridge is still coming down.
    const PlayedRun run = play(level, Json::parse(R"([{"wait_until": "idle"}, {"tap": "map/lever"},
        {"wait": 1.0}, {"tap": "map/tower"}, {"wait_until": "idle"}, {"wait": 1},
        {"tap": "map/tower"}, {"wait_until": "won"}])"));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    const auto sounds = test_support::lines_of(run.lines, "sound");
    std::vector<double> set_offs;
    // A time below zero means not heard yet. If the sound never comes, the difference checked
    // below turns negative and the test fails.
    double lever_taken = -1;
    for (const Json& s : sounds) {
        if (s["name"] == "战斗开始") set_offs.push_back(s["t"]);
        // Only the first such sound counts, because taking the tower may play it again.
        if (s["name"] == "格子胜利" && lever_taken < 0) lever_taken = s["t"];
    }
    // Three taps but two set-offs: the tap 1.0 s after the first falls between the arrival at 0.6
    // s and the bridge being down at 1.6 s. This has to be an ASSERT, since set_offs[1] is read
    // below.
    ASSERT_EQ(set_offs.size(), 2u) << "the tap while the bridge came down was ignored";
    EXPECT_NEAR(lever_taken - set_offs[0], 1.6, 0.1) << "the lever point is taken when the bridge is down";
    EXPECT_GT(set_offs[1], lever_taken);
    EXPECT_EQ(test_support::end_of(run)["stand_point"], "tower");
    EXPECT_EQ(test_support::end_of(run)["is_win"], true);
}

// Two thorn roads lead to the camp, one from the start and one from the
// lever, whose switch shuts both.
Json thorn_level() {
    // Both ways into the camp carry the same trap, so going round by the lever avoids the loss
    // only because the switch has shut it.
    const Json thorn{{"thorn", {{"power", 3}}}};
    return Json{
        {"mission", "FIGHT"},
        {"hero", {{"start", "home"}, {"power", 10}, {"soldiers", 2}}},
        {"checkpoints", Json::array({point("home", -3, -4), point("camp", 0, -4, {{"enemy", {{"power", 1}}}}),
                                     point("lever", -3, -1, kLever)})},
        {"roads",
         Json::array({road("home", "camp", thorn), road("home", "lever"), road("lever", "camp", thorn)})}};
}

// One walk through the thorn level: the points tapped in order, then the power, squad size and
// pop-up texts expected at the end.
struct ThornCase {
    const char* what;
    std::vector<std::string> taps;
    int power;
    int squad;
    std::vector<std::string> pop_ups;
};

// googletest finds this by argument-dependent lookup and prints the case's words in a failure;
// without it the struct would be dumped as raw bytes.
void PrintTo(const ThornCase& c, std::ostream* out) {
    *out << c.what;
}

// In the second case no trap bites: 10 + 1 = 11 power, and the 2 soldiers become 3.
const ThornCase kThornCases[] = {
    // 10 - 3 = 7 beats the camp's 1: 8; a soldier lost to the trap, one gained.
    {"an open trap hurts once on the way", {"camp"}, 8, 2, {"-3", "+1"}},
    {"a trap the switch has shut hurts no more", {"lever", "camp"}, 11, 3, {"+1"}},
};

// Takes play() and the content folder from ScenarioRoads and GetParam() from the interface, which
// TEST_P needs.
class ScenarioThorn : public ScenarioRoads, public ::testing::WithParamInterface<ThornCase> {};

TEST_P(ScenarioThorn, costsPowerOncePerCrossingWhileOpen) {
    const ThornCase& c = GetParam();
    const Json level = thorn_level();
    const PlayedRun run = play(level, test_support::tap_steps(level, c.taps, true));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const Json& end = test_support::end_of(run);
    EXPECT_EQ(end["power"], c.power);
    EXPECT_EQ(end["squad"], c.squad);
    // The whole list is compared in order, so a second "-3", or one coming after the camp's "+1",
    // fails even where the totals would agree.
    EXPECT_EQ(test_support::pop_ups(run), c.pop_ups);
}

// googletest accepts only letters, digits and underscores in a test name and wants each unique, so
// case_name turns the words into one and no two cases may share them.
INSTANTIATE_TEST_SUITE_P(Each, ScenarioThorn, ::testing::ValuesIn(kThornCases),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

// A tower beside the start guards the way to the east camp only.
Json tower_level() {
    const Json weak_camp{{"enemy", {{"power", 1}}}};
    // The two camps are equally weak and equally far from home, so any difference between the two
    // cases comes from the tower, whose guards entry names the two ends of the east road.
    return Json{{"mission", "FIGHT"},
                {"hero", {{"start", "home"}, {"power", 10}, {"soldiers", 2}}},
                {"checkpoints", Json::array({point("home", -3, -4), point("east", 0, -4, weak_camp),
                                             point("north", -3, -1, weak_camp)})},
                {"roads", Json::array({road("home", "east"), road("home", "north")})},
                {"towers", Json::array({Json{{"name", "archers"},
                                             {"at", {-1, -6}},
                                             {"guards", {"home", "east"}},
                                             {"power", 2},
                                             {"archers", 2},
                                             {"soldiers", 1}}})}};
}

struct TowerCase {
    const char* what;
    const char* tap;
    int power;
    int squad;
    std::vector<std::string> pop_ups;
};

void PrintTo(const TowerCase& c, std::ostream* out) {
    *out << c.what;
}

// East: 10 - 2 = 8 beats the camp's 1 and makes 9, with one soldier shot and one gained. North: 10
// + 1 = 11, and the squad grows from 2 to 3.
const TowerCase kTowerCases[] = {
    {"a guarded way costs power and a soldier", "east", 9, 2, {"-2", "+1"}},
    {"an unguarded way costs nothing", "north", 11, 3, {"+1"}},
};

class ScenarioTower : public ScenarioRoads, public ::testing::WithParamInterface<TowerCase> {};

TEST_P(ScenarioTower, shootsOnlyAtAHeroOnAGuardedWay) {
    const TowerCase& c = GetParam();
    const Json level = tower_level();
    // Only one of the two camps is fought, so the script does not wait for a win; it waits for
    // idle, so that the walk and the fight are over before the end state is read.
    const PlayedRun run =
        play(level, test_support::followed_by(test_support::tap_steps(level, {c.tap}, false),
                                              Json::array({Json{{"wait_until", "idle"}}})));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const Json& end = test_support::end_of(run);
    // The tap is also the camp's name, so this proves that the hero arrived and the totals below
    // belong to a finished crossing.
    EXPECT_EQ(end["stand_point"], c.tap);
    EXPECT_EQ(end["power"], c.power);
    EXPECT_EQ(end["squad"], c.squad);
    EXPECT_EQ(test_support::pop_ups(run), c.pop_ups);
}

INSTANTIATE_TEST_SUITE_P(Each, ScenarioTower, ::testing::ValuesIn(kTowerCases),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

}  // namespace

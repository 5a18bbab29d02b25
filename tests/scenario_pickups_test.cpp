// Props and captives as a player meets them in the running game: each prop
// changes the hero's power its own way, with its sound and pop-up, the two
// traps also cost the first soldier, a stake never kills, the lever prop
// opens nothing, and a freed captive adds its power and one soldier while
// the squad has room.
#include <gtest/gtest.h>

#include "tests/support/scenario_runs.h"

namespace {

using test_support::Json;
using test_support::PlayedRun;

// The hero on "home" steps onto "thing"; an enemy further on keeps the
// level going, so the hero stands on the thing once it is taken.
Json pickup_level(int hero_power, int soldiers, const Json& thing) {
    Json level = test_support::level_from_home("FIGHT", hero_power, soldiers,
                                               test_support::check_point_at("thing", 0, -4, thing));
    level["checkpoints"].push_back(test_support::check_point_at("camp", 3, -4, {{"enemy", {{"power", 1}}}}));
    level["roads"].push_back(test_support::road_between("thing", "camp"));
    return level;
}

Json prop(const char* type, int amount) {
    return Json{{"prop", {{"type", type}, {"amount", amount}}}};
}

struct PickupCase {
    const char* what;
    int hero_power;
    int soldiers;
    Json thing;
    int power_after;
    int squad_after;
    const char* pop_up;  // "" when none
    const char* sound;   // "" when none
};

void PrintTo(const PickupCase& c, std::ostream* out) {
    *out << c.what;
}

const PickupCase kPickups[] = {
    {"a chest multiplies the power", 10, 2, prop("DOUBLE", 3), 30, 2, "X3", "解救公主"},
    {"a banner adds to the power", 10, 2, prop("INCREASE", 7), 17, 2, "+7", "解救公主"},
    {"stakes take power and the first soldier", 10, 2, prop("TRAPINCREASE", 4), 6, 1, "-4", "木桩被破坏"},
    {"stakes stronger than the hero leave it standing at 0", 3, 0, prop("TRAPINCREASE", 5), 0, 0, "-5",
     "木桩被破坏"},
    {"a bomb halves the power, rounding down, and takes a soldier", 7, 1, prop("TRAPDOUBLE", 50), 3, 0,
     "-50%", "炸弹爆炸"},
    {"a lever prop changes nothing", 10, 2, prop("MACHINE", 0), 10, 2, "", ""},
    {"a freed captive adds its power and joins", 10, 2, Json{{"captive", {{"power", 3}}}}, 13, 3, "+3",
     "解救公主"},
    {"a freed captive adds no fifth soldier", 10, 4, Json{{"captive", {{"power", 3}}}}, 13, 4, "+3",
     "解救公主"},
};

class ScenarioPickup : public ::testing::TestWithParam<PickupCase> {
  protected:
    test_support::ContentFolder content;
};

TEST_P(ScenarioPickup, changesThePowerAndSquadAsItsKindSays) {
    const PickupCase& c = GetParam();
    const Json level = pickup_level(c.hero_power, c.soldiers, c.thing);
    // After the pickup the hero can go on: the way to the camp lit again.
    const PlayedRun run =
        test_support::play_scenario(content, level, test_support::tap_steps(level, {"thing", "camp"}, false));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    // The camp (power 1) falls to any power above 1, adding 1 and a soldier.
    const bool beats_camp = c.power_after > 1;
    std::vector<std::string> pop_ups;
    if (*c.pop_up != '\0') pop_ups.push_back(c.pop_up);
    if (beats_camp) pop_ups.push_back("+1");
    EXPECT_EQ(test_support::pop_ups(run), pop_ups);
    if (*c.sound != '\0') {
        EXPECT_EQ(test_support::times_heard(run, c.sound), 1) << c.sound;
    }
    EXPECT_EQ(test_support::times_heard(run, "格子胜利"), beats_camp ? 2 : 1)
        << "the thing's checkpoint is taken, then the camp";

    const Json& end = test_support::end_of(run);
    EXPECT_EQ(end["stand_point"], "camp") << "the hero left the thing's checkpoint";
    EXPECT_EQ(end["is_win"], beats_camp);
    EXPECT_EQ(end["power"], beats_camp ? c.power_after + 1 : c.power_after);
    EXPECT_EQ(end["squad"], beats_camp ? std::min(c.squad_after + 1, 4) : 0);
    const std::vector<std::string> label = test_support::texts_at(run, "player/plate/label");
    EXPECT_NE(std::find(label.begin(), label.end(), std::to_string(c.power_after)), label.end())
        << "the label showed the power after the pickup";
}

INSTANTIATE_TEST_SUITE_P(Each, ScenarioPickup, ::testing::ValuesIn(kPickups),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

TEST(ScenarioProps, showTheirAmountsOnTheirLabels) {
    const std::vector<std::pair<Json, std::string>> cases = {
        {prop("DOUBLE", 3), "X3"},
        {prop("TRAPINCREASE", 4), "-4"},
        {prop("TRAPDOUBLE", 50), "-50%"},
        {prop("WEAKEN", 20), "-20"},
    };
    for (const auto& [thing, label] : cases) {
        test_support::ContentFolder content;
        const PlayedRun run = test_support::play_scenario(content, pickup_level(10, 0, thing),
                                                          Json::array({Json{{"wait", 0.5}}}));
        ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
        EXPECT_EQ(test_support::texts_at(run, "map/thing/Prop/prop/plate/label"),
                  std::vector<std::string>{label})
            << thing.dump();
    }
}

}  // namespace

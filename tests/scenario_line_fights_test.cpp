// Line-mode fights played through the runner: enemies reached together are
// fought as one, enemies come before captives, traps on the way cost power
// though the hero never heads for them, and the boss ends the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scenario_line_levels.h"

namespace {

using test_support::Json;
using test_support::line_captive;
using test_support::line_enemy;
using test_support::line_item;
using test_support::line_level_with;
using test_support::line_moves;
using test_support::line_prop;

struct GroupCase {
    const char* what;
    int power;
    bool won;
    // A win adds the summed enemy power to the hero's own, while a draw or a defeat leaves the
    // power as it was.
    int power_after;
    int squad_after;  // the hero starts with 2 soldiers
};

class LineGroupFight : public testing::TestWithParam<GroupCase> {};

// Two enemies (4 and 5) behind the east gate run at the hero together.
TEST_P(LineGroupFight, IsDecidedAgainstTheSummedPower) {
    const GroupCase& c = GetParam();
    // The hero's log numbers these things from 1 in the order of this array, so the raider is 1
    // and the scout is 2. Reordering a level's array changes the numbers expected in the log.
    Json level = line_level_with(
        "FIGHT", c.power, Json::array({line_enemy("raider", 2.75, 2, 4), line_enemy("scout", 2.7, 4.3, 5)}));
    level["hero"]["soldiers"] = 2;
    test_support::ContentFolder content;
    // The second argument of line_moves names the ending to wait for, so it has to follow the
    // expected result of the row.
    const auto run =
        test_support::play_line_scenario(content, level, line_moves({{"c", "f"}}, c.won ? "won" : "failed"));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const std::vector<std::string> hero = test_support::log_lines(run, "hero: ");
    EXPECT_EQ(hero.front(), "hero: targets enemies [1, 2]");
    // The line is searched for anywhere in the log, since only the choice of targets has to come
    // first.
    EXPECT_NE(
        std::find(hero.begin(), hero.end(), "hero: group fight " + std::to_string(c.power) + " against 9"),
        hero.end());
    const Json& end = test_support::end_of(run);
    EXPECT_EQ(end["is_win"], c.won);
    EXPECT_EQ(end["power"], c.power_after);
    EXPECT_EQ(end["squad"], c.squad_after);
}

// The powers sit around the sum 4 + 5 = 9. With 10 the hero wins and ends at 10 + 9 = 19, the
// squad growing from 2 to 4. With 9 it loses but keeps both soldiers, and with 8 it loses them
// too. Against either enemy alone all three powers would win, so the last two rows fail if the
// enemies are fought one by one.
INSTANTIATE_TEST_SUITE_P(LineScenario, LineGroupFight,
                         testing::Values(GroupCase{"win with the sum", 10, true, 19, 4},
                                         GroupCase{"a draw loses", 9, false, 9, 2},
                                         GroupCase{"defeat loses the squad", 8, false, 8, 0}),
                         [](const testing::TestParamInfo<GroupCase>& c) {
                             return test_support::case_name(c.param.what);
                         });

TEST(LineScenario, EnemiesAreTakenBeforeACaptiveNearer) {
    // Both stand at the same x behind the east gate, the captive at y 0.5 and the guard at 4.5, so
    // going by distance alone would pick the captive first.
    const Json level = line_level_with(
        "FIGHT", 10, Json::array({line_enemy("guard", 2.75, 4.5, 4), line_captive("cage", 2.75, 0.5, 3)}));
    test_support::ContentFolder content;
    const auto run = test_support::play_line_scenario(content, level, line_moves({{"c", "f"}}, "won"));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const std::vector<std::string> hero = test_support::log_lines(run, "hero: ");
    ASSERT_GE(hero.size(), 2u);
    EXPECT_EQ(hero[0], "hero: targets enemies [1]");
    // The order of the pop-ups shows the order of the visits: 10 + 4 = 14 after the guard, then 14
    // + 3 = 17 after the captive.
    EXPECT_EQ(test_support::line_pop_ups(run), (std::vector<std::string>{"+4", "+3"}));
    EXPECT_EQ(test_support::end_of(run)["power"], 17);
}

struct TrapRunCase {
    const char* what;
    const char* type;
    // Points of power for TRAPINCREASE, but a percentage of the current power for TRAPDOUBLE.
    int amount;
    const char* pop_up;
    int power_after_captive;
};

class LineTrapOnTheWay : public testing::TestWithParam<TrapRunCase> {};

// The captive behind the west gate waits beyond a narrow gap in an inner
// wall, and the trap fills the gap: the hero never heads for the trap, yet
// pays for crossing it, once.
TEST_P(LineTrapOnTheWay, IsNeverATargetButCostsWhenCrossed) {
    const TrapRunCase& c = GetParam();
    // The guard stays behind the closed east gate and only keeps the level from being won. Its
    // power of 12 would beat the hero's 10, so this test must not open that gate.
    Json level = line_level_with(
        "FIGHT", 10,
        Json::array({line_enemy("guard", 2.75, 2, 12), line_prop("trap", -2.75, 0.5, c.type, c.amount),
                     line_captive("cage", -2.75, 3, 5)}));
    // With "at" as the centre, this wall spans x from -5.375 to -3.25 and the next one from -2.25
    // to -0.25. That leaves a gap 1 wide centred on -2.75, the x of both trap and captive. Move
    // the trap and the gap together, or the hero could pass without touching it.
    level["walls"].push_back(Json{{"at", {-4.3125, 0.5}}, {"size", {2.125, 0.5}}});
    level["walls"].push_back(Json{{"at", {-1.25, 0.5}}, {"size", {2.0, 0.5}}});
    test_support::ContentFolder content;
    const auto run = test_support::play_line_scenario(content, level, line_moves({{"b", "e"}}));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const std::vector<std::string> hero = test_support::log_lines(run, "hero: ");
    ASSERT_FALSE(hero.empty());
    EXPECT_EQ(hero[0], "hero: targets captives and props [3]") << "the captive (3), never the trap (2)";
    // Comparing the whole list proves that the trap is paid for once and before the captive is
    // freed.
    EXPECT_EQ(test_support::line_pop_ups(run), (std::vector<std::string>{c.pop_up, "+5"}));
    EXPECT_EQ(test_support::end_of(run)["power"], c.power_after_captive);
    EXPECT_EQ(test_support::end_of(run)["over"], false);
}

// The trap comes first in both sums: 10 - 2 = 8, then 8 + 5 = 13 for the stake; 10 halved is 5,
// then 5 + 5 = 10 for the bomb.
INSTANTIATE_TEST_SUITE_P(LineScenario, LineTrapOnTheWay,
                         testing::Values(TrapRunCase{"stake", "TRAPINCREASE", 2, "-2", 13},
                                         TrapRunCase{"bomb", "TRAPDOUBLE", 50, "-50%", 10}),
                         [](const testing::TestParamInfo<TrapRunCase>& c) {
                             return test_support::case_name(c.param.what);
                         });

TEST(LineScenario, TheBossBeatenEndsTheLevelWithNoPowerGained) {
    // The two captives are still unfreed when the boss falls, so the run also shows that the level
    // doesn't wait for them. A freed captive would leave a pop-up, and the list below must be
    // empty.
    const Json level = line_level_with(
        "BOSS", 20,
        Json::array({line_item("king", 2.55, 4.5, "boss", {{"power", 10}, {"skin", 0}}),
                     line_captive("cage", -2.75, 2, 3), line_captive("east_cage", 4.25, 1, 3)}));
    test_support::ContentFolder content;
    const auto run = test_support::play_line_scenario(content, level, line_moves({{"c", "f"}}, "won"));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(test_support::log_lines(run, "hero: ")[0], "hero: targets enemies [1]");
    EXPECT_TRUE(test_support::line_pop_ups(run).empty()) << "beating the boss brings no power";
    const Json& end = test_support::end_of(run);
    EXPECT_EQ(end["is_win"], true);
    EXPECT_EQ(end["power"], 20);
}

}  // namespace

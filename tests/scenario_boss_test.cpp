// The boss duel as a player sees it in the running game: the hero swings
// `boss_fight_attack_num` + 1 times, each swing heard, while the meter's two
// numbers run down from the starting powers to what each side keeps; then
// strictly greater power fells the boss. A weakening sword carried to the
// boss first lowers its power by the sword's amount.
#include <gtest/gtest.h>

#include "tests/support/scenario_runs.h"

namespace {

using test_support::Json;
using test_support::PlayedRun;

// The boss on "keep", one road from the hero; with `sword` > 0 a weakening
// sword on "armory", on the way.
Json boss_level(int hero_power, int boss_power, int attack_num, int sword = 0) {
    Json level{{"mission", "BOSS"},
               {"hero",
                {{"start", "home"},
                 {"power", hero_power},
                 {"soldiers", 1},
                 {"boss_fight_attack_num", attack_num},
                 {"delivery_num", 2}}},
               {"checkpoints",
                Json::array({Json{{"name", "home"}, {"at", {-3, -4}}},
                             Json{{"name", "keep"}, {"at", {0, -4}}, {"boss", {{"power", boss_power}}}}})},
               {"roads", Json::array({Json{{"from", "home"}, {"to", "keep"}}})}};
    // The direct road from home to keep stays when the armory is added, so the sword is a detour
    // and the order of the taps decides whether the boss is met weakened. With `sword` at 0 the
    // level has two checkpoints and one road.
    if (sword > 0) {
        level["checkpoints"].push_back(
            Json{{"name", "armory"}, {"at", {-3, -1}}, {"prop", {{"type", "WEAKEN"}, {"amount", sword}}}});
        level["roads"].push_back(Json{{"from", "home"}, {"to", "armory"}});
        level["roads"].push_back(Json{{"from", "armory"}, {"to", "keep"}});
    }
    return level;
}

struct BossRunCase {
    const char* what;
    int hero_power;
    int boss_power;
    int attack_num;
    int sword;
    bool won;
    const char* hero_keeps;  // the meter's numbers at the end of the run
    const char* boss_keeps;
};

void PrintTo(const BossRunCase& c, std::ostream* out) {
    *out << c.what;
}

// What each side keeps is its power less the other's, never below 0: 40 against 30 leaves 10 and
// 0, 20 against 30 leaves 0 and 10. Equal powers leave 0 on both sides and count as a loss. In the
// last case the sword takes 50 down to 30, so a hero of 31 wins with 1 left.
const BossRunCase kDuels[] = {
    {"no extra swings: one swing decides", 40, 30, 0, 0, true, "10", "0"},
    {"two extra swings: three in all", 40, 30, 2, 0, true, "10", "0"},
    {"equal powers lose", 30, 30, 1, 0, false, "0", "0"},
    {"a stronger boss wins", 20, 30, 1, 0, false, "0", "10"},
    {"the sword's strikes tip a boss of 50 for a hero of 31", 31, 50, 1, 20, true, "1", "0"},
};

// Turns the meter's texts into integers so that they can be compared by value; as strings, "9"
// would sort after "10". std::stoi throws on a text that does not start with a number, which fails
// the test.
std::vector<int> numbers(const std::vector<std::string>& texts) {
    std::vector<int> out;
    for (const std::string& t : texts) out.push_back(std::stoi(t));
    return out;
}

class ScenarioBoss : public ::testing::TestWithParam<BossRunCase> {
  protected:
    // GoogleTest builds a new fixture for each case, so no two duels share a content folder.
    test_support::ContentFolder content;
};

TEST_P(ScenarioBoss, swingsTheSetNumberOfTimesWhileTheMeterRunsThenPowerDecides) {
    const BossRunCase& c = GetParam();
    const Json level = boss_level(c.hero_power, c.boss_power, c.attack_num, c.sword);
    // With a sword the hero is sent to the armory before the keep; otherwise the keep is tapped
    // straight away.
    const std::vector<std::string> taps =
        c.sword > 0 ? std::vector<std::string>{"armory", "keep"} : std::vector<std::string>{"keep"};
    // The last argument is true only for a duel to be won. A lost one gets its own closing wait
    // for "failed" instead, since a wait for the win could not be met.
    Json script = test_support::tap_steps(level, taps, c.won);
    if (!c.won) script.push_back(Json{{"wait_until", "failed"}});
    const PlayedRun run = test_support::play_scenario(content, level, script);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    const Json& end = test_support::end_of(run);
    EXPECT_EQ(end["is_win"], c.won);
    EXPECT_EQ(test_support::screen_shown(run, "success"), c.won);
    EXPECT_EQ(test_support::screen_shown(run, "failed"), !c.won);
    EXPECT_EQ(end["squad"], 1) << "the boss takes no soldiers; they die in place";
    EXPECT_EQ(test_support::times_heard(run, "boss吼叫"), 1) << "the boss roars as the level starts";
    EXPECT_EQ(test_support::times_heard(run, "boss战斗开始"), 1);
    EXPECT_EQ(test_support::times_heard(run, "战斗音效"), c.attack_num + 1) << "one per swing";
    EXPECT_EQ(test_support::times_heard(run, "boss倒地"), c.won ? 1 : 0);

    // Without a sword this subtracts 0; in the sword case it is 50 - 20 = 30, the value that both
    // the boss's plate and the start of the meter must show.
    const int boss_fights_with = c.boss_power - c.sword;
    const std::vector<std::string> boss_label =
        test_support::texts_at(run, "map/keep/Enemy/boss/plate/label");
    // Stops the test here when no text was traced, because front() and back() on an empty vector
    // are undefined.
    ASSERT_FALSE(boss_label.empty());
    EXPECT_EQ(boss_label.back(), std::to_string(boss_fights_with));
    if (c.sword > 0) {
        EXPECT_EQ(test_support::times_heard(run, "宝剑道具"), 1);
        EXPECT_EQ(boss_label.front(), std::to_string(c.boss_power)) << "weakened after the strikes";
    }

    const std::vector<int> own = numbers(test_support::texts_at(run, "Canvas/hud/meter/panel/own_com"));
    const std::vector<int> boss = numbers(test_support::texts_at(run, "Canvas/hud/meter/panel/boss_com"));
    // Two values are the least that show a number changing, and they also make the front() and
    // back() calls below valid.
    ASSERT_GE(own.size(), 2u) << "the hero's number runs";
    ASSERT_GE(boss.size(), 2u) << "the boss's number runs";
    EXPECT_EQ(own.front(), c.hero_power);
    EXPECT_EQ(boss.front(), boss_fights_with) << "the meter starts from the lowered power";
    EXPECT_EQ(own.back(), std::stoi(c.hero_keeps));
    EXPECT_EQ(boss.back(), std::stoi(c.boss_keeps));
    // Read backwards the values must never fall, so read forwards they never rise: 40, 25, 10
    // passes, and so does a value that repeats.
    EXPECT_TRUE(std::is_sorted(own.rbegin(), own.rend())) << "the numbers only run down";
    EXPECT_TRUE(std::is_sorted(boss.rbegin(), boss.rend()));
}

INSTANTIATE_TEST_SUITE_P(Each, ScenarioBoss, ::testing::ValuesIn(kDuels),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

}  // namespace

// The in-level tutorial of the first level holds the HUD while it runs: the
// restart, main-menu, tips, skip and remove-ads buttons refuse until its
// last step, and restart and main menu work again once a result screen is
// up, even with the tutorial still running.
#include <gtest/gtest.h>

#include "tests/support/scenario_runs.h"

namespace {

using test_support::Json;
using test_support::PlayedRun;

const char* const kHudButtons[] = {"Canvas/hud/btnRestart", "Canvas/hud/btnMain",
                                   "Canvas/hud/tipsGroup/btnTips", "Canvas/hud/btnSkip",
                                   "Canvas/hud/removeAdGroup/btnRemoveAd"};

// Presses every HUD button, a second apart.
Json press_every_hud_button() {
    Json steps = Json::array();
    for (const char* button : kHudButtons) {
        steps.push_back(Json{{"press", button}});
        steps.push_back(Json{{"wait", 1.0}});
    }
    return steps;
}

TEST(ScenarioTutorial, holdsEveryHudButtonOnTheFirstLevelUntilItsLastStep) {
    const Json script = test_support::followed_by(Json::parse(R"([{"wait": 1}])"), press_every_hud_button());
    const PlayedRun held = test_support::play_target("map_0_0", script);
    ASSERT_EQ(held.outcome.exit_code, Quillon::kRunFinished) << held.outcome.message;
    EXPECT_EQ(test_support::scene_loads(held, "map_0_0"), 1) << "no restart";
    EXPECT_EQ(test_support::scene_loads(held, "Main"), 0) << "no way to the main menu";
    EXPECT_TRUE(test_support::sounds_heard(held).empty()) << "no button answered";
    EXPECT_TRUE(held.adverts("shown").empty()) << "no video for a tip or a skip";
    EXPECT_EQ(test_support::end_of(held)["over"], false);
}

TEST(ScenarioTutorial, letsTheHudRestartTheFirstLevelOnceItsLastStepIsDone) {
    // The tutorial's three steps: the tap on the guard, the won fight, the
    // tap on the sword.
    const Quillon::LevelFile level = test_support::shipped_level(0);
    const Json script = test_support::followed_by(
        Quillon::tap_script(level, {"guard", "sword"}, false),
        Json::parse(R"([{"wait_until": "idle"}, {"press": "Canvas/hud/btnRestart"}, {"wait": 1}])"));
    const PlayedRun run = test_support::play_target("map_0_0", script);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(test_support::scene_loads(run, "map_0_0"), 2) << "the restart reloads the level";
    EXPECT_EQ(test_support::times_heard(run, "重新开始"), 1);
}

// A level whose tutorial has more steps than the level has taps, so it is
// still running when the level ends.
Json level_with_long_tutorial(int hero_power) {
    Json level = test_support::two_fight_level();
    level["hero"]["power"] = hero_power;
    level["tutorial"] = Json{{"hints", Json(std::vector<std::string>(9, "guideTap"))},
                             {"targets", Json(std::vector<std::vector<std::string>>(9, {"pair"}))},
                             {"steps", 9}};
    return level;
}

struct ResultCase {
    const char* what;
    int hero_power;  // 10 wins, 3 loses to the guard
    std::vector<std::string> taps;
    const char* restart_button;
    int restart_sounds;  // the restart sound, which both ways back into the level play
};

void PrintTo(const ResultCase& c, std::ostream* out) {
    *out << c.what;
}

const ResultCase kResults[] = {
    {"the won screen's restart", 10, {"guard", "pair"}, "Canvas/success/panel/restart", 1},
    {"the failed screen's replay", 3, {"guard"}, "Canvas/failed/panel/replay", 1},
};

class ScenarioTutorialResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(ScenarioTutorialResult, restartsOnceAResultScreenIsUp) {
    const ResultCase& c = GetParam();
    const Json level = level_with_long_tutorial(c.hero_power);
    const bool wins = c.hero_power == 10;
    Json script = test_support::tap_steps(level, c.taps, wins);
    if (!wins) script.push_back(Json{{"wait_until", "failed"}});
    script.push_back(Json{{"wait", 1.0}});
    script.push_back(Json{{"press", c.restart_button}});
    script.push_back(Json{{"wait", 1.0}});
    test_support::ContentFolder content;
    const PlayedRun run = test_support::play_scenario(content, level, script);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(test_support::scene_loads(run, "map_0_0"), 2) << "the restart reloads the level";
    EXPECT_EQ(test_support::times_heard(run, "重新开始"), c.restart_sounds);
}

INSTANTIATE_TEST_SUITE_P(Each, ScenarioTutorialResult, ::testing::ValuesIn(kResults),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

}  // namespace

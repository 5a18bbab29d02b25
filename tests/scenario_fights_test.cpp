// The fight rule as a player meets it in the running game: only strictly
// greater power wins; a win over an ordinary enemy adds its power and its
// figures to the squad (never beyond four), a draw and a defeat lose the
// level, and an enemy that wins takes the hero's soldiers into its own
// group (never beyond four figures). A dragon beaten costs its power and
// some soldiers instead.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "game/level/game_map_controller.h"
#include "game/opponents/enemy_default.h"
#include "tests/support/scenario_runs.h"

namespace {

using test_support::Json;
using test_support::PlayedRun;

// The hero on "home" and the opponent `thing` on "foe", one road apart.
Json duel_level(int hero_power, int soldiers, const Json& thing) {
    return test_support::level_from_home("FIGHT", hero_power, soldiers,
                                         test_support::check_point_at("foe", 0, -4, thing));
}

Json enemy(int power, int count) {
    return Json{{"enemy", {{"power", power}, {"count", count}}}};
}

Json dragon(int power, int kill_soldiers) {
    return Json{{"dragon", {{"power", power}, {"kill_soldiers", kill_soldiers}}}};
}

struct FightRunCase {
    const char* what;
    int hero_power;
    int soldiers;
    Json thing;
    bool won;
    int power_after;
    int squad_after;
    const char* pop_up;  // beside the hero after the fight; "" when none
    int enemy_figures;   // shown by the enemy group at the end; -1: not looked at
};

void PrintTo(const FightRunCase& c, std::ostream* out) {
    *out << c.what;
}

const FightRunCase kFights[] = {
    {"a win adds the enemy's power and its figures join the squad", 11, 0, enemy(10, 2), true, 21, 2, "+10",
     -1},
    {"the squad stops growing at four", 11, 2, enemy(10, 3), true, 21, 4, "+10", -1},
    {"equal powers are a draw and a draw loses", 10, 2, enemy(10, 1), false, 10, 2, "", 1},
    {"a stronger enemy takes the hero's soldiers into its group", 5, 3, enemy(9, 1), false, 5, 0, "", 4},
    {"an enemy group never grows beyond four figures", 5, 2, enemy(9, 3), false, 5, 0, "", 4},
    {"an enemy that wins against no soldiers keeps its figures", 5, 0, enemy(9, 2), false, 5, 0, "", 2},
    {"a beaten dragon costs its power and kills soldiers", 20, 2, dragon(8, 1), true, 12, 1, "-8", -1},
    {"a dragon kills no more soldiers than the squad has", 20, 2, dragon(8, 3), true, 12, 0, "-8", -1},
    {"a dragon of equal power is a draw", 8, 1, dragon(8, 1), false, 8, 1, "", -1},
};

class ScenarioFight : public ::testing::TestWithParam<FightRunCase> {
  protected:
    test_support::ContentFolder content;
};

TEST_P(ScenarioFight, isDecidedByStrictlyGreaterPower) {
    const FightRunCase& c = GetParam();
    const Json level = duel_level(c.hero_power, c.soldiers, c.thing);
    Json script = test_support::tap_steps(level, {"foe"}, c.won);
    if (!c.won) script.push_back(Json{{"wait_until", "failed"}});

    int figures = -1;
    Quillon::SimOptions options;
    options.after_frame = test_support::watch_level([&](const Quillon::GameController& running) {
        const engine::SceneObject* group = running.map->object().transform().find("foe/Enemy");
        const engine::SceneObject* first = group != nullptr ? group->transform().child(0) : nullptr;
        const auto* foe = first != nullptr ? first->get_component<Quillon::EnemyDefault>() : nullptr;
        figures = foe != nullptr ? static_cast<int>(foe->animation_player.size()) : -1;
    });
    const PlayedRun run = test_support::play_scenario(content, level, script, options);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    const Json& end = test_support::end_of(run);
    EXPECT_EQ(end["is_win"], c.won);
    EXPECT_EQ(end["over"], true);
    EXPECT_EQ(end["power"], c.power_after);
    EXPECT_EQ(end["squad"], c.squad_after);
    EXPECT_EQ(end["stand_point"], "foe");
    EXPECT_EQ(test_support::screen_shown(run, "success"), c.won);
    EXPECT_EQ(test_support::screen_shown(run, "failed"), !c.won);
    EXPECT_EQ(test_support::texts_at(run, "player/plate/label").back(), std::to_string(c.power_after));
    const std::vector<std::string> pop_ups = test_support::pop_ups(run);
    if (*c.pop_up != '\0') {
        EXPECT_EQ(pop_ups, std::vector<std::string>{c.pop_up});
    } else {
        EXPECT_TRUE(pop_ups.empty()) << "a lost fight changes no power";
    }

    EXPECT_EQ(test_support::times_heard(run, "战斗开始"), 1);
    EXPECT_EQ(test_support::times_heard(run, "战斗音效"), 1);
    EXPECT_EQ(test_support::times_heard(run, "格子胜利"), c.won ? 1 : 0) << "only a win takes the checkpoint";
    EXPECT_EQ(test_support::times_heard(run, "关卡胜利2"), c.won ? 1 : 0);
    EXPECT_EQ(test_support::times_heard(run, "关卡失败"), c.won ? 0 : 1);
    if (c.enemy_figures >= 0) {
        EXPECT_EQ(figures, c.enemy_figures);
    }
}

INSTANTIATE_TEST_SUITE_P(Each, ScenarioFight, ::testing::ValuesIn(kFights),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

TEST(ScenarioDragon, showsItsPowerAsACost) {
    test_support::ContentFolder content;
    const PlayedRun run = test_support::play_scenario(content, duel_level(20, 0, dragon(30, 1)),
                                                      Json::array({Json{{"wait", 0.5}}}));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(test_support::texts_at(run, "map/foe/Enemy/dragon/plate/label"),
              std::vector<std::string>{"- 30"});
}

}  // namespace

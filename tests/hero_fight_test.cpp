// Fights in the default mode: only a strictly greater power wins.

#include <gtest/gtest.h>

#include "tests/support/hero_scene.h"

namespace {

using Quillon::CheckPointType;
using test_support::HeroScene;

enum class Foe { soldiers, dragon };
enum class Outcome { goes_on, level_failed };

struct FightCase {
    const char* name;
    Foe foe;
    int hero_power;
    int enemy_power;
    // The foe decides the meaning: 3 means up to three recruits after beating a group, but up to
    // three soldiers lost to a dragon.
    int show_num_or_kills;  // soldiers gained from a group, or soldiers a dragon kills
    int squad;
    // Beating a group adds its power (11 + 10 = 21), while beating a dragon costs its power (30 -
    // 20 = 10). A draw or defeat leaves the power as it was.
    int power_after;
    // Recruits fill the squad only up to four, so 2 + 3 gives 4. A dragon cannot take more than
    // there are, so 2 - 3 gives 0. A draw changes nothing, but a defeat by a group empties the
    // squad.
    int squad_after;
    Outcome outcome;
};

class HeroFight : public testing::TestWithParam<FightCase> {};

TEST_P(HeroFight, TheFightRuleDecides) {
    const FightCase& c = GetParam();
    HeroScene scene;
    auto& start = scene.add_check_point("A", {0, 0});
    auto& point = scene.add_check_point("E", {4, 0}, CheckPointType::ENEMY);
    scene.add_road("AE", start, point);
    // Stays null in the dragon rows, which skips the takeover check at the end.
    Quillon::EnemyDefault* group = nullptr;
    if (c.foe == Foe::soldiers) {
        group = &scene.add_enemy(point, c.enemy_power, c.show_num_or_kills);
    } else {
        scene.add_dragon(point, c.enemy_power, c.show_num_or_kills);
    }
    scene.add_full_hero(start, c.hero_power);
    scene.add_scene_soldiers(c.squad);
    scene.start();
    // Asserted because the squad counts after the fight mean nothing unless the placed soldiers
    // have joined during start().
    ASSERT_EQ(scene.squad_size(), c.squad);

    scene.tap_and_walk(point);
    // On arrival the fight has only begun, with one swing and one sound. The result is read after
    // the two seconds that follow.
    EXPECT_EQ(scene.hero_animation(), "swing");
    EXPECT_EQ(scene.count_sound(Quillon::Quillon::fight_sound), 1);
    scene.run(2.0f);

    EXPECT_EQ(scene.hero().combat_effectiveness, c.power_after);
    EXPECT_EQ(scene.squad_size(), c.squad_after);
    if (c.outcome == Outcome::goes_on) {
        EXPECT_FALSE(scene.failed());
        EXPECT_EQ(scene.power_label(), std::to_string(c.power_after));
        EXPECT_EQ(scene.hero_animation(), "stand");
        EXPECT_TRUE(point.is_active);
    } else {
        EXPECT_TRUE(scene.failed());
        EXPECT_EQ(scene.hero_animation(), "lie");
        EXPECT_FALSE(point.is_active);
    }
    // Strictly greater leaves out the draw, which also fails the level but lets the hero keep its
    // squad. In the 5 against 9 row, the group's one figure and the three soldiers make 4.
    if (group != nullptr && c.enemy_power > c.hero_power) {
        // The winning group took the hero's soldiers over as figures of its own.
        EXPECT_EQ(group->animation_player.size(), std::min<std::size_t>(4, 1 + c.squad));
    }
}

// The name of each row becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(HeroFights, HeroFight,
                         testing::Values(FightCase{"win_gains_power_and_soldiers_up_to_four", Foe::soldiers,
                                                   11, 10, 3, 2, 21, 4, Outcome::goes_on},
                                         FightCase{"win_with_room_in_the_squad", Foe::soldiers, 11, 10, 2, 0,
                                                   21, 2, Outcome::goes_on},
                                         FightCase{"draw_is_a_defeat_that_keeps_the_squad", Foe::soldiers, 10,
                                                   10, 1, 2, 10, 2, Outcome::level_failed},
                                         FightCase{"defeat_gives_the_squad_to_the_enemy", Foe::soldiers, 5, 9,
                                                   1, 3, 5, 0, Outcome::level_failed},
                                         FightCase{"dragon_costs_power_and_kills_every_soldier", Foe::dragon,
                                                   30, 20, 3, 2, 10, 0, Outcome::goes_on},
                                         FightCase{"dragon_kills_only_its_number", Foe::dragon, 30, 20, 1, 3,
                                                   10, 2, Outcome::goes_on},
                                         FightCase{"dragon_draw", Foe::dragon, 20, 20, 1, 1, 20, 1,
                                                   Outcome::level_failed}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(HeroFightPopUp, ShowsTheGainBesideTheHero) {
    HeroScene scene;
    auto& start = scene.add_check_point("A", {0, 0});
    auto& point = scene.add_check_point("E", {4, 0}, CheckPointType::ENEMY);
    scene.add_road("AE", start, point);
    // A power of 7 is just below the hero's 8, so the fight is won and the label should go from 8
    // to 15 while the pop-up shows only the gain.
    scene.add_enemy(point, 7);
    auto& hero = scene.add_full_hero(start, 8);
    scene.start();

    scene.tap_and_walk(point);
    // Long enough for the fight to be decided, yet short enough that the pop-up is still showing.
    scene.run(0.55f);
    engine::TextLabel& pop_up = *hero.combatEffectivenessHelper->helper;
    EXPECT_TRUE(pop_up.object().active_self());
    EXPECT_EQ(pop_up.text, "+7");
    EXPECT_EQ(scene.power_label(), "15");
    // Waits for the helper's own display time plus a margin, so the test still holds if that time
    // is changed.
    scene.run(hero.combatEffectivenessHelper->shown_seconds + 0.1f);
    EXPECT_FALSE(pop_up.object().active_self());
}

// A FIGHT level of two enemies in a row: A - E1 - E2 - B.
struct FightLevel {
    // Must stay the first member: the checkpoints below are created through it, and members are
    // initialised in the order they are declared.
    HeroScene scene;
    Quillon::CheckPoint& a = scene.add_check_point("A", {0, 0});
    Quillon::CheckPoint& e1 = scene.add_check_point("E1", {4, 0}, CheckPointType::ENEMY);
    Quillon::CheckPoint& e2 = scene.add_check_point("E2", {8, 0}, CheckPointType::ENEMY);
    Quillon::CheckPoint& b = scene.add_check_point("B", {12, 0});

    FightLevel() {
        scene.add_road("A-E1", a, e1);
        scene.add_road("E1-E2", e1, e2);
        scene.add_road("E2-B", e2, b);
        // The powers let the hero win both fights in a row: 10 beats 3 and becomes 13, then 13
        // beats 5 and becomes 18.
        scene.add_enemy(e1, 3);
        scene.add_enemy(e2, 5);
        scene.add_full_hero(a, 10);
        scene.start(Quillon::MissionType::FIGHT);
    }
};

TEST(HeroFightMission, BeatingTheLastEnemyWinsTheLevelOnce) {
    FightLevel level;
    EXPECT_EQ(level.scene.hero().start_point.get(), &level.a);
    EXPECT_TRUE(level.a.flag->active_self());
    // The start point is taken silently.
    EXPECT_EQ(level.scene.count_sound(Quillon::Quillon::success), 0);

    level.scene.tap_and_walk(level.e1);
    level.scene.run(1.0f);
    // One enemy is still standing on E2, so the mission must not count as complete yet.
    EXPECT_FALSE(level.scene.won());
    level.scene.tap_and_walk(level.e2);
    level.scene.run(0.6f);
    EXPECT_TRUE(level.scene.hero().combat_effectiveness == 18);
    // The controller's flag is read soon after the last fight, while the win sound is counted only
    // a second later.
    EXPECT_TRUE(level.scene.world().find("GameController")->get_component<Quillon::GameController>()->is_win);
    level.scene.run(1.0f);
    EXPECT_EQ(level.scene.count_sound(Quillon::Quillon::win), 1);

    // Walking on after the win neither wins again nor says that no way is left.
    level.scene.tap_and_walk(level.b);
    level.scene.run(2.0f);
    EXPECT_EQ(level.scene.count_sound(Quillon::Quillon::win), 1);
    EXPECT_FALSE(level.scene.world().find("hud")->transform().find("no_way")->active_self());
}

}  // namespace

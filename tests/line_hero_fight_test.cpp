// The line mode's group fight: the enemies that the hero heads for run to it
// and are fought as one group once all of them have arrived.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "game/data/holder.h"
#include "tests/support/line_hero_scene.h"

namespace {

using Quillon::MissionType;
using test_support::LineHeroScene;

using test_support::kHeroAt;

// What the two enemies' figures play after the fight.
enum class EnemiesAfter { Gone, Beaten, Idle };

struct GroupFightCase {
    const char* name;
    int power;
    int soldiers;
    int power_after;
    int squad_after;
    bool won;
    EnemiesAfter enemies;
    // Figures of the group of 4 (3 at first) and of the group of 5 (2 at first).
    std::size_t figures_of_four;
    std::size_t figures_of_five;
};

class GroupFight : public testing::TestWithParam<GroupFightCase> {};

// Enemies of 4 (a group of 3) and 5 (a group of 2) against H 10, 9 and 8.
TEST_P(GroupFight, IsDecidedAgainstTheSumOfTheEnemiesPowers) {
    const GroupFightCase& c = GetParam();
    LineHeroScene scene;
    scene.add_hero(kHeroAt, c.power, c.soldiers);
    engine::Ref<Quillon::EnemyDefault> four(&scene.add_enemy({1.0f, 1.0f}, 4, 3));
    engine::Ref<Quillon::EnemyDefault> five(&scene.add_enemy({2.0f, -1.0f}, 5, 2));
    scene.start();

    ASSERT_TRUE(scene.plan());
    EXPECT_TRUE(scene.log().contains("hero: targets enemies [1, 2]"));
    ASSERT_TRUE(scene.run_until([&] { return scene.won() || scene.failed(); }));

    EXPECT_TRUE(scene.log().contains("hero: group fight " + std::to_string(c.power) + " against 9"));
    // One setting off, one fight for both arrivals, and the fanfare of a win.
    EXPECT_EQ(scene.count_sound(Quillon::Quillon::fight), 1);
    EXPECT_EQ(scene.count_sound(Quillon::Quillon::fight_sound), 1);
    EXPECT_EQ(scene.count_sound(Quillon::Quillon::success), c.won ? 1 : 0);
    EXPECT_EQ(scene.won(), c.won);
    EXPECT_EQ(scene.failed(), !c.won);
    EXPECT_TRUE(scene.level().over_);
    EXPECT_EQ(scene.power(), c.power_after);
    EXPECT_EQ(scene.power_label(), std::to_string(c.power_after));
    EXPECT_EQ(scene.squad_size(), c.squad_after);
    if (c.enemies == EnemiesAfter::Gone) {
        EXPECT_FALSE(four);
        EXPECT_FALSE(five);
        return;
    }
    ASSERT_TRUE(four && five);
    EXPECT_EQ(four->animation_player.size(), c.figures_of_four);
    EXPECT_EQ(five->animation_player.size(), c.figures_of_five);
    const Quillon::BaseHelper& names = Quillon::Holder::instance->base_helper;
    const std::vector<std::string>& expected = c.enemies == EnemiesAfter::Beaten
                                                   ? names.enemy_failed_animation_name
                                                   : names.enemy_standby_animation_name;
    for (const Quillon::EnemyDefault* enemy : {four.get(), five.get()}) {
        for (const engine::Ref<engine::Figure>& figure : enemy->animation_player) {
            EXPECT_TRUE(Quillon::is_one_of(std::string(figure->current_animation()), expected))
                << figure->current_animation();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    LineHero, GroupFight,
    testing::Values(
        // 3 soldiers from the first group and 1 from the second fill the squad of 4.
        GroupFightCase{"win", 10, 0, 19, 4, true, EnemiesAfter::Gone, 0, 0},
        // No soldier is lost; both groups play their beaten animation.
        GroupFightCase{"draw", 9, 2, 9, 2, false, EnemiesAfter::Beaten, 3, 2},
        // Each group takes over the squad's 2 soldiers, up to 4 figures; the squad is gone.
        GroupFightCase{"defeat", 8, 2, 8, 0, false, EnemiesAfter::Idle, 4, 4}),
    [](const testing::TestParamInfo<GroupFightCase>& p) { return std::string(p.param.name); });

TEST(LineHeroGroupFight, WaitsForTheLastEnemyToArrive) {
    LineHeroScene scene;
    scene.add_hero(kHeroAt, 10);
    engine::Ref<Quillon::EnemyDefault> near(&scene.add_enemy({-1.5f, 0.125f}, 4));
    engine::Ref<Quillon::EnemyDefault> far(&scene.add_enemy({4.5f, 2.5f}, 5));
    scene.start();
    ASSERT_TRUE(scene.plan());

    ASSERT_TRUE(scene.run_until([&] { return !near->go_to_target; }, 5.0f));
    // The hero stopped where the first enemy met it and attacks; the other
    // one is still on its way, and attack loops pass without a verdict.
    EXPECT_EQ(scene.hero_speed(), 0.0f);
    EXPECT_TRUE(scene.hero().fight_in_line);
    ASSERT_TRUE(far->go_to_target);
    scene.run(1.5f);
    ASSERT_TRUE(far->go_to_target);
    EXPECT_FALSE(scene.log().contains("hero: group fight"));
    EXPECT_EQ(scene.power(), 10);
    ASSERT_TRUE(static_cast<bool>(near));

    ASSERT_TRUE(scene.run_until([&] { return !far || !far->go_to_target; }, 10.0f));
    ASSERT_TRUE(scene.run_until([&] { return scene.won(); }));
    EXPECT_EQ(scene.power(), 19);
    EXPECT_FALSE(near);
    EXPECT_FALSE(far);
}

// The beaten are addressed as the objects that stood at their "Item" indexes
// when the route was planned, whatever leaves "Item" before them.
struct BeatenCase {
    const char* name;
    bool boss_at_3;
};

class LineHeroBeaten : public testing::TestWithParam<BeatenCase> {};

TEST_P(LineHeroBeaten, EnemiesAtIndexesThreeAndFive) {
    const bool boss_at_3 = GetParam().boss_at_3;
    LineHeroScene scene(boss_at_3 ? MissionType::BOSS : MissionType::FIGHT);
    Quillon::bossFightHelper& meter = scene.add_boss_meter();
    scene.add_hero(kHeroAt, 20);
    // Captives at 1, 2, 4 and 6, away from the fight.
    std::vector<engine::Ref<Quillon::OwnUnitHelper>> captives;
    captives.emplace_back(&scene.add_captive({-4.5f, 2.5f}, 1));
    captives.emplace_back(&scene.add_captive({-4.5f, -2.5f}, 1));
    engine::ObjectRef third;
    if (boss_at_3) {
        third = &scene.add_boss({1.0f, 0.125f}, 6).object();
    } else {
        third = &scene.add_enemy({1.0f, 0.125f}, 6).object();
    }
    captives.emplace_back(&scene.add_captive({4.5f, 2.5f}, 1));
    engine::Ref<Quillon::EnemyDefault> fifth(&scene.add_enemy({1.5f, -1.0f}, 7, 2));
    captives.emplace_back(&scene.add_captive({4.5f, -2.5f}, 1));
    scene.start();

    ASSERT_TRUE(scene.plan());
    ASSERT_TRUE(scene.log().contains("hero: targets enemies [3, 5]"));
    if (boss_at_3) {
        // The meter starts from the hero's power and the boss's.
        EXPECT_EQ(meter.own_com->text, "20");
        EXPECT_EQ(meter.boss_com->text, "6");
    }
    ASSERT_TRUE(scene.run_until([&] { return scene.log().contains("hero: group fight"); }));
    EXPECT_TRUE(scene.log().contains("hero: group fight 20 against 13"));

    EXPECT_FALSE(fifth);
    for (const auto& captive : captives) EXPECT_TRUE(static_cast<bool>(captive));
    // Soldiers come from the ordinary enemies only: 1 and 2, or 2.
    EXPECT_EQ(scene.squad_size(), boss_at_3 ? 2 : 3);
    if (!boss_at_3) {
        EXPECT_FALSE(third);
        EXPECT_EQ(scene.power(), 33);
        // The captives are next.
        EXPECT_TRUE(scene.log().contains("hero: targets captives and props [1, 2, 3, 4]"));
        EXPECT_FALSE(scene.level().is_win);
        return;
    }
    // The boss falls where it stands; beating it brings no power, ends the
    // level and wins it although captives are left.
    ASSERT_TRUE(static_cast<bool>(third));
    EXPECT_EQ(third->transform().parent(), &scene.items());
    const auto* boss = third->get_component<Quillon::EnemyBossDefault>();
    // The meter took over the numbers when the fight began.
    EXPECT_FALSE(scene.hero().combat_text->transform().parent()->active_self());
    EXPECT_FALSE(boss->combat_text->transform().parent()->active_self());
    EXPECT_EQ(boss->animation_player->animation_name(), "die");
    EXPECT_TRUE(scene.level().over_);
    EXPECT_EQ(scene.power(), 20);
    EXPECT_EQ(scene.power_label(), "20");
    ASSERT_TRUE(scene.run_until([&] { return scene.won(); }));
    // The boss's fall, once played through, is logged.
    ASSERT_TRUE(scene.run_until([&] { return scene.logged("win"); }, 2.0f));
    EXPECT_FALSE(scene.log().contains("hero: targets captives"));
    for (const auto& captive : captives) EXPECT_TRUE(static_cast<bool>(captive));
}

INSTANTIATE_TEST_SUITE_P(LineHero, LineHeroBeaten,
                         testing::Values(BeatenCase{"two_enemies", false},
                                         BeatenCase{"boss_and_enemy", true}),
                         [](const testing::TestParamInfo<BeatenCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace

// The boss duel and the weakening sword.

#include <gtest/gtest.h>

#include "tests/support/hero_scene.h"

namespace {

using Quillon::CheckPointType;
using test_support::HeroScene;

// A - B, the boss on B; optionally a sword on W, joined to both.
struct BossLevel {
    HeroScene scene;
    Quillon::CheckPoint& a = scene.add_check_point("A", {0, 0});
    Quillon::CheckPoint& b = scene.add_check_point("B", {4, 0}, CheckPointType::ENEMY);
    Quillon::EnemyBossDefault& boss;
    Quillon::PlayerController& hero;

    BossLevel(int hero_power, int boss_power, int extra_swings, int sword = 0, int strikes = 3)
        : boss(scene.add_boss(b, boss_power)), hero(scene.add_full_hero(a, hero_power)) {
        scene.add_road("AB", a, b);
        if (sword > 0) {
            auto& w = scene.add_check_point("W", {0, 4}, CheckPointType::PROPS);
            scene.add_prop(w, Quillon::PropType::WEAKEN, sword);
            scene.add_road("AW", a, w);
            scene.add_road("WB", w, b);
        }
        hero.boss_fight_attack_num = extra_swings;
        hero.delivery_num = strikes;
        scene.add_scene_soldiers(2);
        scene.add_hud_with_meter();
        scene.start(Quillon::MissionType::BOSS);
    }

    Quillon::CheckPoint& sword_point() {
        return *scene.world().find("map/W")->get_component<Quillon::CheckPoint>();
    }

    // Walks to the boss and plays until the duel has begun.
    void walk_into_the_duel() {
        const engine::Vec3 at = b.transform().position();
        scene.tap(at.xy());
        ASSERT_TRUE(test_support::run_until(
            scene.world(), [this] { return scene.count_sound(Quillon::Quillon::fight_sound) == 1; }, 5.0f));
    }
};

struct DuelCase {
    const char* name;
    int hero_power;
    int boss_power;
    int extra_swings;
    bool hero_wins;
};

class HeroBossDuel : public testing::TestWithParam<DuelCase> {};

TEST_P(HeroBossDuel, SwingsTheSetNumberOfTimesThenTheRuleDecides) {
    const DuelCase& c = GetParam();
    BossLevel level(c.hero_power, c.boss_power, c.extra_swings);
    level.walk_into_the_duel();
    // Face to face, one unit apart, the hero on the side it came from.
    EXPECT_NEAR(level.scene.hero_position().x, 3.5f, 1e-3f);
    EXPECT_NEAR(level.boss.transform().position().x, 4.5f, 1e-3f);
    EXPECT_TRUE(level.scene.hero_faces_positive_x());
    EXPECT_EQ(level.scene.hero_animation(), "swing");

    // Each swing lasts 0.5 s; the last one ends the duel.
    level.scene.run(0.5f * static_cast<float>(c.extra_swings) + 0.25f);
    EXPECT_EQ(level.scene.count_sound(Quillon::Quillon::fight_sound), 1 + c.extra_swings);
    EXPECT_EQ(level.scene.count_sound(Quillon::Quillon::boss_ground), 0);
    EXPECT_FALSE(level.scene.won() || level.scene.failed());
    level.scene.run(0.5f);
    EXPECT_EQ(level.scene.count_sound(Quillon::Quillon::fight_sound), 1 + c.extra_swings);
    EXPECT_EQ(level.scene.count_sound(Quillon::Quillon::boss_ground), c.hero_wins ? 1 : 0);

    // A fallen soldier lies still 2.3 s after it fell.
    level.scene.run(2.5f);
    EXPECT_EQ(level.scene.won(), c.hero_wins);
    EXPECT_EQ(level.scene.failed(), !c.hero_wins);
    if (!c.hero_wins) {
        // The soldiers fall where they stand and stay with the hero.
        EXPECT_EQ(level.scene.squad_size(), 2);
        for (Quillon::PlayerSoldier* s : level.scene.squad()) {
            EXPECT_EQ(s->animation_player->current_animation(), "s_lie");
        }
        EXPECT_EQ(level.scene.hero_animation(), "lie");
    }
}

INSTANTIATE_TEST_SUITE_P(HeroBoss, HeroBossDuel,
                         testing::Values(DuelCase{"one_swing", 60, 50, 0, true},
                                         DuelCase{"three_swings", 60, 50, 2, true},
                                         DuelCase{"draw", 50, 50, 1, false},
                                         DuelCase{"defeat", 40, 50, 1, false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(HeroBossSword, ThreeStrikesWeakenTheBossAndTheHeroLandsBack) {
    BossLevel level(31, 50, 0, 20, 3);
    Quillon::CheckPoint& w = level.sword_point();
    level.scene.tap_and_walk(w);
    EXPECT_EQ(level.scene.count_sound(Quillon::Quillon::bao), 1);

    // A 0.3 s leap, then strikes of 0.25 s: after two strikes the boss is whole.
    level.scene.run(0.3f + 0.5f + 0.1f);
    EXPECT_EQ(level.boss.combat_effectiveness, 50);
    EXPECT_NEAR(level.scene.hero_position().x, 3.5f, 1e-3f);
    level.scene.run(0.25f);
    EXPECT_EQ(level.boss.combat_effectiveness, 30);
    level.scene.run(0.5f);
    const engine::Vec3 back = level.scene.hero_position();
    EXPECT_NEAR(back.x, 0.0f, 1e-3f);
    EXPECT_NEAR(back.y, 4.0f, 1e-3f);
    EXPECT_TRUE(w.is_active);
    EXPECT_EQ(level.boss.combat_text->text, "30");

    // 31 against the weakened 30 wins.
    level.walk_into_the_duel();
    level.scene.run(3.0f);
    EXPECT_TRUE(level.scene.won());
}

TEST(HeroBossSword, AStrikeCountBelowOneStillEndsAfterOneStrike) {
    BossLevel level(31, 50, 0, 20, 0);
    level.scene.tap_and_walk(level.sword_point());
    level.scene.run(0.3f + 0.25f + 0.3f + 0.2f);
    EXPECT_EQ(level.boss.combat_effectiveness, 30);
    EXPECT_NEAR(level.scene.hero_position().y, 4.0f, 1e-3f);
    EXPECT_TRUE(level.sword_point().is_active);
}

}  // namespace

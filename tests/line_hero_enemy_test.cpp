// The enemies' part of the line mode: the chase to the hero and the fight
// that the hero's touch starts.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "tests/support/line_hero_scene.h"

namespace {

using test_support::LineHeroScene;

using test_support::kHeroAt;

bool faces_positive_x(const engine::Figure& figure) {
    return figure.transform().local_scale().x > 0.0f;
}

struct ChaseCase {
    const char* name;
    bool boss;
    // The figure's facing while it runs towards smaller x, and while it
    // fights the hero standing at smaller x (the boss's figure is drawn
    // facing the other way).
    bool positive_x;
};

class LineHeroChase : public testing::TestWithParam<ChaseCase> {};

TEST_P(LineHeroChase, RunsToTheHeroThenStopsAndAttacksFacingIt) {
    const ChaseCase& c = GetParam();
    LineHeroScene scene(c.boss ? Quillon::MissionType::BOSS : Quillon::MissionType::FIGHT);
    scene.add_hero(kHeroAt, 30);
    Quillon::BaseEnemy* enemy = nullptr;
    engine::Figure* figure = nullptr;
    if (c.boss) {
        auto& boss = scene.add_boss({3.0f, 0.125f}, 4);
        enemy = &boss;
        figure = boss.animation_player.get();
    } else {
        auto& group = scene.add_enemy({3.0f, 0.125f}, 4);
        enemy = &group;
        figure = group.animation_player.front().get();
    }
    const engine::Ref<Quillon::BaseEnemy> alive(enemy);
    auto* follower = enemy->object().get_component<engine::PathFollower>();
    scene.start();
    const Quillon::BaseHelper& names = Quillon::Holder::instance->base_helper;

    ASSERT_TRUE(scene.plan());
    ASSERT_TRUE(enemy->go_to_target);
    const float start_x = enemy->transform().position().x;
    scene.run(0.5f);
    EXPECT_LT(enemy->transform().position().x, start_x - 0.5f);
    EXPECT_EQ(faces_positive_x(*figure), c.positive_x);
    EXPECT_TRUE(
        Quillon::is_one_of(std::string(figure->current_animation()),
                           c.boss ? names.walk_boss_run_animation_name : names.enemy_run_animation_name));

    ASSERT_TRUE(scene.run_until([&] { return !enemy->go_to_target; }, 5.0f));
    EXPECT_EQ(follower->max_speed(), 0.0f);
    EXPECT_FALSE(enemy->standby);
    EXPECT_EQ(faces_positive_x(*figure), c.positive_x);
    EXPECT_TRUE(Quillon::is_one_of(
        std::string(figure->current_animation()),
        c.boss ? names.walk_boss_attack_animation_name : names.enemy_attack_animation_name));
    EXPECT_TRUE(scene.hero().fight_in_line);
    // The hero faces the enemy, at greater x.
    EXPECT_GT(scene.hero().animation_player->transform().local_scale().x, 0.0f);

    // It stays where it met the hero.
    const engine::Vec3 met = enemy->transform().position();
    scene.run(0.3f);
    ASSERT_TRUE(alive);
    EXPECT_EQ(enemy->transform().position(), met);
}

INSTANTIATE_TEST_SUITE_P(LineHero, LineHeroChase,
                         testing::Values(ChaseCase{"enemy", false, false}, ChaseCase{"boss", true, true}),
                         [](const testing::TestParamInfo<ChaseCase>& p) {
                             return std::string(p.param.name);
                         });

// Figures turn by their movement, which the followers make at physics steps,
// fewer than frames: a runner must face its way in every frame, not turn
// round in the frames without a step.
TEST(LineHeroEnemy, RunnersFaceTheirWayInEveryFrame) {
    {
        LineHeroScene scene;
        scene.add_hero(kHeroAt, 10);
        engine::Ref<Quillon::OwnUnitHelper> captive(&scene.add_captive({1.0f, 0.125f}, 3));
        scene.start();
        ASSERT_TRUE(scene.plan());
        const engine::Figure& hero = *scene.hero().animation_player;
        int frames = 0;
        while (scene.hero().check_fx_with_line && frames < 300) {
            scene.world().run_frame(test_support::kFrame);
            ++frames;
            ASSERT_TRUE(faces_positive_x(hero)) << "hero, frame " << frames;
        }
        EXPECT_GT(frames, 30);
    }
    {
        // The hero stands at greater x; the enemy runs right.
        LineHeroScene scene;
        scene.add_hero({3.0f, 0.125f}, 10);
        auto& enemy = scene.add_enemy({-3.0f, 0.125f}, 4);
        scene.start();
        ASSERT_TRUE(scene.plan());
        scene.run(0.1f);
        const engine::Figure& figure = *enemy.animation_player.front();
        int frames = 0;
        while (enemy.go_to_target && frames < 300) {
            ASSERT_TRUE(faces_positive_x(figure)) << "enemy, frame " << frames;
            scene.world().run_frame(test_support::kFrame);
            ++frames;
        }
        EXPECT_GT(frames, 30);
    }
}

// Only an enemy that the hero sent for arrives: one that merely touches the
// hero starts no fight, which would wait for arrivals that never come.
TEST(LineHeroEnemy, AnEnemyNotSentForStartsNoFightOnTouch) {
    LineHeroScene scene;
    scene.add_hero(kHeroAt, 10);
    auto& enemy = scene.add_enemy({kHeroAt.x + 0.5f, kHeroAt.y}, 4);
    scene.start();
    scene.run(0.5f);
    EXPECT_FALSE(scene.hero().fight_in_line);
    EXPECT_EQ(scene.hero().line_fight_num, 0);
    EXPECT_TRUE(enemy.standby);
}

// In the default mode the enemy's box is off and nothing chases.
TEST(LineHeroEnemy, DoesNotChaseInTheDefaultMode) {
    LineHeroScene scene;
    scene.add_hero(kHeroAt, 10);
    auto& enemy = scene.add_enemy({0.0f, 0.125f}, 4);
    scene.start(Quillon::GameType::DEFAULT);
    enemy.go_fight(scene.hero().object().ref());
    scene.run(0.5f);
    EXPECT_EQ(enemy.transform().position().xy(), (engine::Vec2{0.0f, 0.125f}));
    EXPECT_FALSE(enemy.m_box->enabled());
}

}  // namespace

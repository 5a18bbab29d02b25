// The line mode's route planning: what the hero can reach, what it heads
// for, and the marshal points when nothing is left to go to.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "tests/support/line_hero_scene.h"

namespace {

using Quillon::PropType;
using test_support::LineHeroScene;

using test_support::kHeroAt;

// A wall over the grid's whole height at x in [1, 2]: the node column left
// of it is centred on x = 0.875, everything right of it is cut off.
void wall_off_the_right(LineHeroScene& scene) {
    scene.add_wall({1.0f, -3.0f}, {2.0f, 3.0f});
}

struct ReachCase {
    const char* name;
    float target_x;  // inside the wall, so the path ends 0.875 short of it
    bool reachable;
};

class LineHeroReach : public testing::TestWithParam<ReachCase> {};

TEST_P(LineHeroReach, CountsATargetWhosePathEndsLessThanHalfAUnitAway) {
    LineHeroScene scene;
    scene.add_hero(kHeroAt, 10);
    scene.add_captive({GetParam().target_x, 0.125f}, 3);
    wall_off_the_right(scene);
    scene.start();

    EXPECT_EQ(scene.plan(), GetParam().reachable);
    EXPECT_EQ(scene.log().contains("hero: targets captives and props [1]"), GetParam().reachable);
    EXPECT_EQ(scene.log().contains("hero: nothing reachable"), !GetParam().reachable);
    // Probing alone never moves the hero.
    if (!GetParam().reachable) {
        scene.run(0.5f);
        EXPECT_EQ(scene.hero_position().xy(), kHeroAt);
    }
}

INSTANTIATE_TEST_SUITE_P(LineHero, LineHeroReach,
                         testing::Values(ReachCase{"path_ends_0_49_away", 1.365f, true},
                                         ReachCase{"path_ends_0_5_away", 1.375f, false}),
                         [](const testing::TestParamInfo<ReachCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(LineHeroPlanning, HeadsForTheEnemiesBeforeACaptive) {
    LineHeroScene scene;
    scene.add_hero(kHeroAt, 10);
    engine::Ref<Quillon::OwnUnitHelper> captive(&scene.add_captive({-4.5f, 2.5f}, 3));
    engine::Ref<Quillon::EnemyDefault> enemy(&scene.add_enemy({2.0f, 0.125f}, 4));
    scene.start();

    ASSERT_TRUE(scene.plan());
    EXPECT_TRUE(scene.log().contains("hero: targets enemies [2]"));
    EXPECT_TRUE(scene.hero().path_target[1].empty());
    EXPECT_TRUE(enemy->go_to_target);
    EXPECT_EQ(scene.hero_speed(), 2.0f);
    EXPECT_TRUE(Quillon::is_one_of(scene.hero_animation(),
                                   Quillon::Holder::instance->base_helper.player_run_animation_name));

    // The captive waits for the planning after the fight.
    ASSERT_TRUE(scene.run_until([&] { return !enemy; }));
    EXPECT_TRUE(scene.log().contains("hero: targets captives and props [1]"));
    ASSERT_TRUE(scene.run_until([&] { return !captive; }));
    EXPECT_EQ(scene.power(), 10 + 4 + 3);
}

TEST(LineHeroPlanning, NeverWalksToATrap) {
    LineHeroScene scene;
    scene.add_hero(kHeroAt, 10);
    scene.add_prop({0.0f, 0.125f}, PropType::TRAPINCREASE, 3);
    scene.start();

    EXPECT_FALSE(scene.plan());
    EXPECT_TRUE(scene.log().contains("hero: nothing reachable"));
    scene.run(1.0f);
    EXPECT_EQ(scene.hero_position().xy(), kHeroAt);
    EXPECT_EQ(scene.power(), 10);
}

// After freeing the one captive it can reach, the hero walks to a marshal
// point and stops there, the tutorial moves on, and the player may move
// ropes again.
TEST(LineHeroPlanning, WalksToAMarshalPointWhenNothingIsReachable) {
    LineHeroScene scene;
    Quillon::GuideController& guide = scene.add_guide(3);
    scene.add_hero(kHeroAt, 10);
    engine::Ref<Quillon::OwnUnitHelper> captive(&scene.add_captive({-1.0f, 0.125f}, 3));
    scene.add_captive({3.0f, 0.125f}, 3);
    engine::SceneObject& point = scene.add_marshal_point({-1.0f, -2.0f});
    wall_off_the_right(scene);
    scene.start();
    scene.level().can_touch = false;  // as the rope input leaves it

    ASSERT_TRUE(scene.plan());
    ASSERT_TRUE(scene.run_until([&] { return scene.log().contains("hero: to a marshal point"); }));
    EXPECT_FALSE(captive);
    EXPECT_TRUE(scene.log().contains("hero: nothing reachable"));
    EXPECT_FALSE(scene.level().can_touch);
    EXPECT_TRUE(point.get_component<engine::BoxCollider>()->enabled());

    EXPECT_EQ(guide.guide_step, 0);
    ASSERT_TRUE(scene.run_until([&] { return scene.level().can_touch; }, 10.0f));
    EXPECT_EQ(guide.guide_step, 1);
    EXPECT_TRUE(scene.hero().standby);
    EXPECT_EQ(scene.hero_speed(), 0.0f);
    EXPECT_LT((scene.hero_position().xy() - point.transform().position().xy()).length(), 0.6f);
    const engine::Vec3 stopped = scene.hero_position();
    scene.run(1.0f);
    EXPECT_EQ(scene.hero_position(), stopped);
    EXPECT_FALSE(scene.won());
}

// A bomb that went off on a walk has left "Item", and every child after it
// has moved up one index: the next planning goes by what stands at each
// index then, so the enemy that now stands at the bomb's old index is fought.
TEST(LineHeroPlanning, GoesByWhatStandsAtEachIndexAfterABombWentOff) {
    LineHeroScene scene;
    scene.add_hero(kHeroAt, 10);
    engine::Ref<Quillon::Props> bomb(&scene.add_prop({-1.625f, -1.125f}, PropType::TRAPDOUBLE, 50));
    engine::Ref<Quillon::EnemyDefault> enemy(&scene.add_enemy({3.0f, 0.125f}, 4));
    engine::Ref<Quillon::OwnUnitHelper> captive(&scene.add_captive({-1.625f, 0.125f}, 3));
    scene.add_marshal_point({-1.625f, -2.375f});
    wall_off_the_right(scene);
    scene.start();

    // To the captive, then down to the marshal point over the bomb.
    ASSERT_TRUE(scene.plan());
    ASSERT_TRUE(scene.run_until([&] { return scene.level().can_touch && !bomb; }));
    EXPECT_FALSE(captive);
    EXPECT_EQ(scene.power(), 6);

    // The player opens the wall.
    scene.world().destroy_immediate(*scene.child("walls").transform().child(0));
    scene.world().service<engine::PathfindingSystem>().scan();
    ASSERT_TRUE(scene.plan());
    EXPECT_TRUE(scene.log().contains("hero: targets enemies [1]"));
    EXPECT_TRUE(enemy->go_to_target);
    ASSERT_TRUE(scene.run_until([&] { return scene.won(); }));
    EXPECT_EQ(scene.power(), 10);
}

}  // namespace

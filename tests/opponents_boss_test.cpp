// The boss: its look and label, its checkpoint, the approach moves that take
// it aside and then next to the hero, and its reactions to the hero.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/opponents_builders.h"

namespace {

using Quillon::EnemyBossDefault;
using test_support::kScale;
using test_support::OpponentScene;
using test_support::playing;

// The sign of the figure's x scale is its direction: positive faces smaller x, negative faces
// larger x.
float facing(const EnemyBossDefault& boss) {
    return boss.animation_player->transform().local_scale().x;
}

// The look number 1 selects the "red" skin. One frame must pass before the label, the animation
// and the level's boss_point can be read.
TEST(OpponentsBoss, WearsTheSkinOfItsLookShowsItsPowerAndRegistersItsCheckpoint) {
    OpponentScene scene;
    EnemyBossDefault& boss = test_support::add_boss(scene, 80, 1);
    scene.frame();
    EXPECT_EQ(boss.animation_player->skin(), "red");
    EXPECT_EQ(boss.combat_text->text, "80");
    EXPECT_EQ(playing(*boss.animation_player), "boss_idle");
    EXPECT_TRUE(boss.standby);
    ASSERT_TRUE(scene.level->boss_point);
    EXPECT_EQ(scene.level->boss_point->object().name(), "boss_point");
    // The boss's own box is off in this mode, once its first frame has run.
    EXPECT_FALSE(boss.m_box->enabled());
}

// The hierarchy is built by hand because the parents matter here: in the line mode a boss under
// "Item" must leave the level's boss_point empty.
TEST(OpponentsBoss, UnderTheLineModeItemsItHasNoCheckpoint) {
    OpponentScene scene(Quillon::GameType::LINE);
    engine::SceneObject& map = scene.object("map");
    engine::SceneObject& items = scene.object("Item", &map);
    engine::SceneObject& object = scene.object("boss", &items);
    auto& boss = object.add_component<EnemyBossDefault>();
    boss.is_boss = true;
    boss.animation_player = &scene.figure(object);
    scene.frame();
    EXPECT_FALSE(scene.level->boss_point);
}

TEST(OpponentsBoss, StepsAsideAtTheHerosSpeedThenStandsIdle) {
    struct Case {
        bool to_left;
        float target_x;
        bool go_left;
        float face;
    };
    // The names and the direction of travel differ: go_to_left ends at x = 1 with boss_go_left
    // false, and go_to_right ends at x = -1 with it true. The boss faces the way it moves in both
    // cases.
    for (const Case& c : {Case{true, 1.0f, false, -kScale}, Case{false, -1.0f, true, kScale}}) {
        SCOPED_TRACE(c.to_left ? "go_to_left" : "go_to_right");
        OpponentScene scene;
        // The step takes its speed from the hero, so a hero with a known speed has to be in the
        // scene.
        scene.hero({0.0f, 0.0f, -7.0f}, 100).moving_speed = 2.0f;
        EnemyBossDefault& boss = test_support::add_boss(scene, 80);
        scene.frame();

        if (c.to_left) {
            boss.go_to_left();
        } else {
            boss.go_to_right();
        }
        EXPECT_EQ(boss.boss_go_left, c.go_left);
        EXPECT_FLOAT_EQ(facing(boss), c.face);
        EXPECT_EQ(playing(*boss.animation_player), "boss_run");
        EXPECT_FALSE(boss.standby);

        // One unit at speed 2: half a second, linear.
        scene.frames(0.25f);
        EXPECT_NEAR(boss.transform().local_position().x, c.target_x / 2.0f, 0.03f);
        // Brings the total to 0.55 s, past the 0.5 s the step takes, so the boss must have stopped
        // exactly on its target and be idle again.
        scene.frames(0.3f);
        const engine::Vec3 settled = boss.transform().local_position();
        EXPECT_FLOAT_EQ(settled.x, c.target_x);
        EXPECT_FLOAT_EQ(settled.z, -6.0f);
        EXPECT_EQ(playing(*boss.animation_player), "boss_idle");
        EXPECT_TRUE(boss.standby);
    }
}

// The outcome depends on where the boss stood, not on the point handed over: from x = 1 it settles
// at 0.5, from x = -1 at -0.5, with y and z unchanged.
TEST(OpponentsBoss, SettlesHalfAUnitOnTheSideItSteppedToWhateverTheGround) {
    for (float stepped_to : {1.0f, -1.0f}) {
        SCOPED_TRACE(stepped_to);
        OpponentScene scene;
        EnemyBossDefault& boss = test_support::add_boss(scene, 80);
        scene.frame();
        boss.transform().set_local_position({stepped_to, 0.0f, -6.0f});
        // A point far from the boss on purpose: if any of its coordinates were used, the final
        // position would show it.
        boss.go_to_ground({-40.0f, 12.0f, -7.0f}, 0.4f);
        // From x = 1 the boss runs towards smaller x, which is the positive scale; from x = -1 it
        // is the reverse.
        EXPECT_FLOAT_EQ(facing(boss), stepped_to > 0 ? kScale : -kScale);
        EXPECT_EQ(playing(*boss.animation_player), "boss_run");
        scene.frames(0.5f);
        EXPECT_EQ(boss.transform().local_position(), (engine::Vec3{stepped_to / 2.0f, 0.0f, -6.0f}));
    }
}

TEST(OpponentsBoss, WeakenedBossShowsItsLoweredPowerAndIdles) {
    OpponentScene scene;
    EnemyBossDefault& boss = test_support::add_boss(scene, 50);
    scene.frame();
    boss.look_at_player();
    EXPECT_FLOAT_EQ(facing(boss), kScale) << "faces the hero on its smaller-x side";
    EXPECT_EQ(playing(*boss.animation_player), "boss_hit");
    // Long enough for an idle boss to have had chances to turn; while it is being struck, the
    // direction must hold.
    scene.frames(3.0f);
    EXPECT_FLOAT_EQ(facing(boss), kScale) << "a boss being struck does not turn at random";

    // The argument is taken off the power and does not replace it: 50 - 30 = 20, in the field as
    // well as on the label.
    boss.delivery_me(30);
    EXPECT_EQ(boss.combat_effectiveness, 20);
    EXPECT_EQ(boss.combat_text->text, "20");
    EXPECT_EQ(playing(*boss.animation_player), "boss_idle");
    EXPECT_TRUE(boss.standby);
}

TEST(OpponentsBoss, IdleBossTurnsAtRandomUntilItAttacks) {
    OpponentScene scene;
    EnemyBossDefault& boss = test_support::add_boss(scene, 50);
    scene.frame();
    bool left = false, right = false;
    // The turns are random, so the test samples once a second for 20 seconds and asks only that
    // both directions were seen.
    for (int second = 0; second < 20; ++second) {
        scene.frames(1.0f);
        left = left || facing(boss) < 0;
        right = right || facing(boss) > 0;
    }
    EXPECT_TRUE(left && right);

    boss.active_attack_mode();
    EXPECT_EQ(playing(*boss.animation_player), "boss_attack");
    EXPECT_TRUE(boss.animation_player->track(0)->loop);
    // Either direction may be the current one, so it is remembered and compared after 4 seconds,
    // when no further turn may have happened.
    const float attacking = facing(boss);
    scene.frames(4.0f);
    EXPECT_FLOAT_EQ(facing(boss), attacking);
}

TEST(OpponentsBoss, BeatenOrDrawnBossFallsAndStaysWinningBossIdles) {
    OpponentScene scene;
    EnemyBossDefault& boss = test_support::add_boss(scene, 50);
    scene.frame();
    // A checked reference, so that the end of the test can tell a boss that stayed from one that
    // was destroyed.
    const engine::Ref<EnemyBossDefault> handle(&boss);

    // This call leaves the boss standing and ready, as the winner; fight_draw and we_failed are
    // the ones that bring it down.
    boss.fight_failed();
    EXPECT_EQ(playing(*boss.animation_player), "boss_idle");
    EXPECT_TRUE(boss.standby);

    boss.fight_draw();
    EXPECT_EQ(playing(*boss.animation_player), "boss_die");
    // The fall plays once, so the boss stays down instead of falling over and over.
    EXPECT_FALSE(boss.animation_player->track(0)->loop);

    boss.we_failed();
    EXPECT_TRUE(boss.we_have_failed);
    scene.frames(2.0f);
    ASSERT_TRUE(handle) << "the beaten boss stays on the map";
    EXPECT_EQ(playing(*boss.animation_player), "boss_die");
}

}  // namespace

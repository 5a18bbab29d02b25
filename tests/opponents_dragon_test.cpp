// The dragon: its costly label, its entrance, its facing, and what beating it
// costs the hero.
#include <gtest/gtest.h>

#include <string>

#include "support/opponents_builders.h"

namespace {

using Quillon::EnemyDragon;
using test_support::kScale;
using test_support::OpponentScene;
using test_support::playing;

// Both start facings are run in a fresh scene, so a fixed default could not pass both. For the
// dragon a positive x scale means facing left.
TEST(OpponentsDragon, LabelSaysWhatItCostsAndTheStartFacingIsTheScenes) {
    for (bool face_to_left : {true, false}) {
        OpponentScene scene;
        EnemyDragon& dragon = test_support::add_dragon(scene, 30, 1, face_to_left);
        scene.frame();
        EXPECT_EQ(dragon.combat_text->text, "- 30");
        EXPECT_FLOAT_EQ(dragon.animation_player->transform().local_scale().x,
                        face_to_left ? kScale : -kScale);
        EXPECT_FALSE(dragon.m_box->enabled());
    }
}

TEST(OpponentsDragon, EntersOnceThenHoversWithoutTurning) {
    OpponentScene scene;
    EnemyDragon& dragon = test_support::add_dragon(scene, 30, 1, true);
    scene.frame();
    EXPECT_EQ(playing(*dragon.animation_player), "dragon_show");
    EXPECT_FALSE(dragon.animation_player->track(0)->loop);
    // By 0.6 s the one-shot entrance has ended and the looping hover has replaced it without
    // another call from the test.
    scene.frames(0.6f);
    EXPECT_EQ(playing(*dragon.animation_player), "dragon_hover");
    EXPECT_TRUE(dragon.animation_player->track(0)->loop);
    // Five idle seconds would give a turning routine time to flip the scale. An ordinary enemy
    // figure does turn while idle, the dragon must not.
    scene.frames(5.0f);
    EXPECT_EQ(playing(*dragon.animation_player), "dragon_hover");
    EXPECT_FLOAT_EQ(dragon.animation_player->transform().local_scale().x, kScale);

    dragon.active_attack_mode();
    EXPECT_EQ(playing(*dragon.animation_player), "dragon_attack");
    EXPECT_TRUE(dragon.animation_player->track(0)->loop);
}

TEST(OpponentsDragon, BeatenDragonIsStillThereThisFrameOnly) {
    OpponentScene scene;
    EnemyDragon& dragon = test_support::add_dragon(scene, 30, 1, true);
    scene.frame();
    // The Ref tests false once the dragon is destroyed, so it can be checked after the frame, when
    // the plain reference would dangle. we_failed sets the flag at once but leaves the removal to
    // the coming frame.
    const engine::Ref<EnemyDragon> handle(&dragon);
    dragon.we_failed();
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->we_have_failed);
    scene.frame();
    EXPECT_FALSE(handle);
}

// The hero stands on the dragon's checkpoint and its attack has just ended.
struct DragonFight {
    // The order matters: hero, squad and dragon must exist first, and 0.7 s lets the entrance
    // finish before the fight. player_attack_finished then settles the outcome inside the
    // constructor, so a test can read the results straight away.
    DragonFight(int hero_power, int soldiers, int dragon_power, int kills) {
        hero = &scene.hero({3.0f, 0.0f, -7.0f}, hero_power);
        scene.squad(soldiers);
        dragon = &test_support::add_dragon(scene, dragon_power, kills, true);
        scene.frames(0.7f);
        // The checkpoint sits two parents above the dragon. The hero has to be standing on it
        // before its attack ends, as that is how the fight finds its opponent.
        hero->stand_check_point =
            dragon->transform().parent()->transform().parent()->get_component<Quillon::CheckPoint>();
        hero->player_attack_finished();
    }
    OpponentScene scene;
    Quillon::PlayerController* hero = nullptr;
    EnemyDragon* dragon = nullptr;
};

// The hero loses the dragon's power and up to `kills` soldiers. 30 against 20 leaves 10, and 3
// kills empty a squad of 2 rather than going below zero; 30 against 5 with 1 kill leaves 25 and 2
// soldiers.
TEST(OpponentsDragon, BeatingItCostsTheHeroItsPowerAndSoldiers) {
    struct Case {
        int hero, soldiers, dragon, kills;
        int power_after, soldiers_after;
    };
    for (const Case& c : {Case{30, 2, 20, 3, 10, 0}, Case{30, 3, 5, 1, 25, 2}, Case{21, 0, 20, 2, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.hero) + " against a dragon of " + std::to_string(c.dragon));
        DragonFight fight(c.hero, c.soldiers, c.dragon, c.kills);
        EXPECT_EQ(fight.hero->combat_effectiveness, c.power_after);
        EXPECT_EQ(fight.scene.squad_size(), c.soldiers_after);
        EXPECT_EQ(fight.hero->combat_text->text, std::to_string(c.power_after));
        // The beaten dragon still exists here, because its removal waits for the next frame, so
        // taking the handle after the fight is valid.
        const engine::Ref<EnemyDragon> dragon(fight.dragon);
        fight.scene.frame();
        EXPECT_FALSE(dragon) << "a beaten dragon leaves the map";
    }
}

// The hero needs strictly more power to win. At 20 against 20 nothing is subtracted and the dragon
// is not marked as beaten, although it plays its death animation.
TEST(OpponentsDragon, EqualPowersMakeTheDragonDieAndTheHeroLose) {
    DragonFight fight(20, 1, 20, 1);
    EXPECT_EQ(playing(*fight.dragon->animation_player), "dragon_die");
    EXPECT_FALSE(fight.dragon->we_have_failed);
    EXPECT_EQ(playing(*fight.hero->animation_player), "hero_failed");
    EXPECT_EQ(fight.hero->combat_effectiveness, 20);
}

}  // namespace

// Captive units: the soldier's label, the princess's wait, and the rescue
// celebration that wins the level exactly once.
#include <gtest/gtest.h>

#include <string>

#include "support/opponents_builders.h"

namespace {

using Quillon::OwnUnitHelper;
using Quillon::OwnUnitType;
using test_support::OpponentScene;
using test_support::playing;

TEST(OpponentsCaptive, CaptiveSoldierShowsWhatItAddsAndWaits) {
    OpponentScene scene;
    OwnUnitHelper& unit = test_support::add_captive(scene, OwnUnitType::SOLDIER, 12);
    scene.frame();
    // The label shows the unit's power with a plus sign, as the amount the hero gains.
    EXPECT_EQ(unit.text->text, "+12");
    EXPECT_TRUE(unit.text->transform().parent()->active_self());
    EXPECT_EQ(playing(*unit.animation_player), "captive");
    EXPECT_TRUE(unit.animation_player->track(0)->loop);
    // In the default mode the unit's box is switched off by the first frame; the line mode, tested
    // below, leaves it on.
    EXPECT_FALSE(unit.m_box->enabled());
}

TEST(OpponentsCaptive, PrincessWaitsWithoutALabel) {
    OpponentScene scene;
    OwnUnitHelper& unit = test_support::add_captive(scene, OwnUnitType::PRINCESS, 0);
    scene.frame();
    // The label's parent is hidden, so the whole label goes and not just its text.
    EXPECT_FALSE(unit.text->transform().parent()->active_self());
    EXPECT_EQ(playing(*unit.animation_player), "princess_wait");
}

TEST(OpponentsCaptive, LineModeLeavesTheTriggerOn) {
    OpponentScene scene(Quillon::GameType::LINE);
    OwnUnitHelper& unit = test_support::add_captive(scene, OwnUnitType::SOLDIER, 3);
    scene.frame();
    EXPECT_TRUE(unit.m_box->enabled());
}

TEST(OpponentsCaptive, RescuedPrincessCelebratesAndWinsTheLevelOnce) {
    OpponentScene scene;
    scene.level->mission_type = Quillon::MissionType::SAVE;
    Quillon::PlayerController& hero = scene.hero({1.0f, 0.0f, -7.0f}, 10);
    OwnUnitHelper& princess = test_support::add_captive(scene, OwnUnitType::PRINCESS, 0);
    // The checkpoint sits two levels above the princess, on the parent of her parent.
    Quillon::CheckPoint& point =
        *princess.transform().parent()->transform().parent()->get_component<Quillon::CheckPoint>();
    engine::SceneObject& flag = scene.object("flag", &point.object());
    // Starts hidden, so that seeing it active later proves the rescue step ran.
    flag.set_active(false);
    point.flag = &flag;
    scene.frame();
    // Must be set before the celebration starts, because the hero's part of the rescue acts on the
    // checkpoint he stands on.
    hero.stand_check_point = &point;

    princess.celebrate_save_my_ass();
    EXPECT_EQ(playing(*princess.animation_player), "princess_saved");
    EXPECT_TRUE(princess.animation_player->track(0)->loop);
    EXPECT_TRUE(flag.active_self()) << "the hero's rescue step occupies her checkpoint at once";
    EXPECT_FALSE(scene.level->is_win) << "the level is won after her first pass";

    // Just long enough for the first pass of the looping animation to end, which is the moment
    // that wins the level.
    scene.frames(0.85f);
    EXPECT_TRUE(princess.is_save_me);
    EXPECT_TRUE(scene.level->is_win);

    // Later passes of the loop must not celebrate again.
    scene.level->is_win = false;
    // With is_win cleared by hand, another celebration in these 3 seconds of further passes would
    // set it again and be noticed.
    scene.frames(3.0f);
    EXPECT_FALSE(scene.level->is_win);
    EXPECT_EQ(playing(*princess.animation_player), "princess_saved");
}

}  // namespace

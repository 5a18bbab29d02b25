// The in-level tutorial's steps and how it blocks the HUD while it runs.
#include <gtest/gtest.h>

#include "support/screens_scene.h"

namespace {

using test_support::ScreensOptions;
using test_support::ScreensScene;

// Lets the hint clip of the current step allow the next advance, as its event would.
void allow(ScreensScene& scene) {
    // In occupation mode one call allows one advance, so tests repeat it before every step they
    // want accepted.
    scene.tutorial().object().send_message("active_touch");
}

TEST(ScreensGuide, StartShowsTheFirstHintAndItsTexts) {
    ScreensScene scene({.tutorial = true});
    scene.start();
    // The running tutorial can be reached through this static reference, and the tests below use
    // it to tell whether the tutorial still counts as running.
    EXPECT_EQ(Quillon::GuideController::instance.get(), &scene.tutorial());
    EXPECT_EQ(scene.tutorial_hints().current_state(), "hint0");
    EXPECT_EQ(scene.tutorial().tiled->text, "点击这里");
    EXPECT_FALSE(scene.tutorial().can_touch) << "occupation mode waits for the hint to allow a touch";
}

TEST(ScreensGuide, ThreeAcceptedAdvancesEndTheTutorialAndFreeTheTipsButton) {
    ScreensScene scene({.tutorial = true});
    scene.start();
    scene.hud().show_tips();
    EXPECT_EQ(scene.ads().video_requests, 0) << "blocked while the tutorial runs";

    // Two advances lead from hint0 to hint1 and hint2. The third, after the loop, has no further
    // hint and ends the tutorial.
    for (int step = 1; step <= 2; ++step) {
        allow(scene);
        scene.tutorial().on_guide_step_add();
        EXPECT_EQ(scene.tutorial().guide_step, step);
        EXPECT_EQ(scene.tutorial_hints().current_state(), "hint" + std::to_string(step));
        scene.world().run_frame(test_support::kFrame);
    }
    EXPECT_EQ(scene.tutorial().tiled->text, "点击这里") << "later steps keep the first texts";
    allow(scene);
    // Taken before the last advance, because scene.tutorial() should not be asked for an object
    // that is about to be destroyed. The reference turns empty when its object goes.
    const engine::ObjectRef guide = scene.tutorial().object().ref();
    scene.tutorial().on_guide_step_add();
    // The static reference is already empty before another frame runs, while the object itself is
    // checked after one.
    EXPECT_FALSE(Quillon::GuideController::instance);
    scene.world().run_frame(test_support::kFrame);
    EXPECT_FALSE(guide) << "remove_self destroys the tutorial";

    // The same call that was blocked at the start now asks for a video, which shows that the end
    // of the tutorial lifted the block.
    scene.hud().show_tips();
    EXPECT_EQ(scene.ads().video_requests, 1);
}

TEST(ScreensGuide, TwoQuickTapsInOccupationModeAdvanceOnlyOnce) {
    ScreensScene scene({.tutorial = true});
    scene.start();
    allow(scene);
    scene.tutorial().on_guide_step_add();
    // The first tap used up the permission given by allow, so this one must change nothing: the
    // step stays at 1 and the log notes the refused touch.
    scene.tutorial().on_guide_step_add();
    EXPECT_EQ(scene.tutorial().guide_step, 1);
    EXPECT_TRUE(scene.log().contains("touchFalse"));
}

TEST(ScreensGuide, LineModeAdvancesWithoutWaitingForTheHint) {
    ScreensScene scene({.chapter_type = 1, .game_type = Quillon::GameType::LINE, .tutorial = true});
    scene.start();
    // No allow before either call, unlike the occupation mode tests, and both advances count.
    scene.tutorial().on_guide_step_add();
    scene.tutorial().on_guide_step_add();
    EXPECT_EQ(scene.tutorial().guide_step, 2);
}

TEST(ScreensGuide, NonAutoTutorialClosesOnTheFirstAdvanceWithoutTheHandAndKeepsTheHudBlocked) {
    ScreensScene scene({.tutorial = true});
    // Set before start, so the tutorial runs as non-auto from its first step.
    scene.tutorial().auto_ = false;
    scene.start();
    allow(scene);
    // The argument is the hand flag. Without it a non-auto tutorial hides itself instead of moving
    // on, so the step stays at 0.
    scene.tutorial().on_guide_step_add(false);
    EXPECT_FALSE(scene.tutorial().object().active_self());
    EXPECT_FALSE(scene.tutorial_hints().enabled());
    EXPECT_EQ(scene.tutorial().guide_step, 0);
    scene.tutorial().on_guide_step_add(false);
    EXPECT_EQ(scene.tutorial().guide_step, 0) << "closed for good";
    EXPECT_FALSE(scene.tutorial().object().active_self());
    // Hidden is not the same as ended: the object is inactive but still registered, and that keeps
    // the skip button below from asking for a video.
    EXPECT_TRUE(Quillon::GuideController::instance);
    scene.hud().on_click_skip();
    EXPECT_EQ(scene.ads().video_requests, 0);
}

TEST(ScreensGuide, HandFlagAdvancesANonAutoTutorial) {
    ScreensScene scene({.tutorial = true});
    scene.tutorial().auto_ = false;
    scene.start();
    allow(scene);
    // The same setup as the test before, with the flag true: the step advances and the object
    // stays active.
    scene.tutorial().on_guide_step_add(true);
    EXPECT_EQ(scene.tutorial().guide_step, 1);
    EXPECT_TRUE(scene.tutorial().object().active_self());
}

TEST(ScreensGuide, RunningTutorialBlocksTipsSkipRemoveAdsAndRestartUntilAResultScreenIsUp) {
    ScreensScene scene({.won_screen_active = false, .tutorial = true});
    scene.start();
    scene.hud().show_tips();
    scene.hud().on_click_skip();
    scene.hud().on_click_remove_ad();
    scene.hud().on_click_restart();
    scene.hud().on_click_main();
    // Time for delayed effects to show. The remove-ads panel and scene loads appear some frames
    // after a click, so checking at once would prove little.
    scene.run(0.5f);
    EXPECT_EQ(scene.ads().video_requests, 0);
    EXPECT_TRUE(scene.sounds().empty());
    EXPECT_FALSE(scene.shown("removeADTips/panel"));
    EXPECT_EQ(scene.run_state().restart_num, 0);
    EXPECT_TRUE(scene.loaded_scenes().empty());

    scene.hud().show_failed();
    // With the tutorial hidden by the failed screen, the restart that was ignored above now counts
    // and loads chapter type 0, level 3.
    EXPECT_FALSE(scene.tutorial().object().active_self()) << "the result screens hide the tutorial";
    scene.hud().on_click_restart();
    EXPECT_EQ(scene.run_state().restart_num, 1);
    scene.run(0.1f);
    EXPECT_EQ(scene.loaded_scenes(), (std::vector<std::string>{"map_0_3"}));
}

TEST(ScreensGuide, WonScreenHidesTheTutorial) {
    ScreensScene scene({.tutorial = true});
    scene.start();
    scene.hud().show_success();
    EXPECT_FALSE(scene.tutorial().object().active_self());
}

}  // namespace

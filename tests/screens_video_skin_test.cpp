// The video-skin progress bar of the won screen and the offer it opens.
#include <gtest/gtest.h>

#include <set>

#include "engine/figures/figure.h"
#include "support/screens_scene.h"

namespace {

using test_support::ScreensOptions;
using test_support::ScreensScene;

// std::stoi reads the leading digits and stops at the percent sign, so "90%" gives 90.
int shown_percent(ScreensScene& scene) {
    const std::string text = scene.text("success/panel/stepText");
    EXPECT_EQ(text.back(), '%') << text;
    return std::stoi(text);
}
float bar(ScreensScene& scene) {
    return scene.find("success/panel/stepBar")->get_component<engine::Image>()->fill_amount();
}
// Parses the saved PlayerData text instead of looking at scene.data(), so the tests see what was
// really written to the preferences and not just what is held in memory.
int stored_step(ScreensScene& scene) {
    Quillon::PlayerData stored;
    EXPECT_TRUE(
        stored.read_json_text(scene.world().preferences().get_string("PlayerData").value_or("")).ok());
    return stored.video_skin_step;
}
engine::Figure& preview(ScreensScene& scene) {
    return *scene.find("success/panel/videoSkin/panel/preview")->get_component<engine::Figure>();
}
engine::Animator& offer_animator(ScreensScene& scene) {
    return *scene.offer().object().get_component<engine::Animator>();
}

// A first-time win of the furthest level with the bar at `step` beforehand.
void first_win(ScreensScene& scene, int step) {
    // Making the furthest level equal to the level being played is what lets the win count as a
    // first one. Both values go in before start() and show_success(), which work from them.
    scene.data().default_chapter_level = scene.run_state().choice_chapter_id;
    scene.data().video_skin_step = step;
    scene.start();
    scene.hud().show_success();
}

// Follows two values that part at the moment of winning: the stored step goes 90 + 10 = 100 and
// wraps to 0, while the display starts from the old 90 and counts up to 100. Reading only one of
// them would miss half of the behaviour.
TEST(ScreensVideoSkin, TenthFirstWinFillsTheBarToFullThenOpensTheOfferASecondLater) {
    ScreensScene scene;
    first_win(scene, 90);
    EXPECT_EQ(stored_step(scene), 0) << "the full bar falls back to 0 at once";
    EXPECT_EQ(shown_percent(scene), 90) << "the stored progress is shown first";

    // The won screen drives the counting display every frame.
    std::vector<int> shown;
    // Steps frame by frame instead of using one long run, so that each intermediate number is
    // captured along with the bar at that same moment.
    for (int frame = 0; frame < 66; ++frame) {
        scene.world().run_frame(test_support::kFrame);
        shown.push_back(shown_percent(scene));
        // The text holds whole percents while the bar may lie between them, so they may differ by
        // one step of 0.01; the extra 0.001 absorbs float rounding.
        EXPECT_NEAR(bar(scene), shown.back() / 100.0f, 0.011f);
        // Index 57 is the 58th frame, just short of the second the offer waits; the loop's
        // remaining eight frames carry it past that point.
        if (frame == 57) {
            EXPECT_LT(shown.back(), 100);
            EXPECT_EQ(offer_animator(scene).current_state(), "") << "the offer waits a second";
        }
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // Counting from 90 to 100 can give at most 11 different numbers. More than 5 proves a gradual
    // count without tying the test to the exact value in each frame.
    EXPECT_GT(std::set<int>(shown.begin(), shown.end()).size(), 5u) << "the count moves through the numbers";
    EXPECT_EQ(shown.back(), 100);
    EXPECT_FLOAT_EQ(bar(scene), 1.0f);
    EXPECT_EQ(offer_animator(scene).current_state(), "VideoSkinIn");
    scene.run(0.5f);
    EXPECT_TRUE(scene.shown(ScreensScene::kOfferPanel));
    // The pick between the two skins is random, so either index is accepted, and the preview is
    // then compared with whichever one was chosen.
    const int offered = scene.offer().choice;
    EXPECT_TRUE(offered == 1 || offered == 2) << "a skin the player does not own";
    EXPECT_EQ(preview(scene).skin(),
              scene.data().skinMessage->at(static_cast<std::size_t>(offered)).skin_name);
}

// 40 + 10 = 50 stays below 100, so nothing wraps and stored and shown values agree. The 3 s run
// lasts well beyond the one-second wait, so an offer opened by mistake would be seen.
TEST(ScreensVideoSkin, FirstWinsBelowTheTenthOnlyAddTenPercent) {
    ScreensScene scene;
    first_win(scene, 40);
    EXPECT_EQ(stored_step(scene), 50);
    scene.run(3.0f);
    EXPECT_EQ(shown_percent(scene), 50);
    EXPECT_FALSE(scene.shown(ScreensScene::kOfferPanel));
}

TEST(ScreensVideoSkin, TheOnlySkinNotOwnedIsAlwaysTheOneOffered) {
    // Several seeds are tried because one run could land on index 1 by luck. With indices 0 and 2
    // owned, each seed has to end at 1.
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        ScreensScene scene({.owned = {true, false, true}, .seed = seed});
        first_win(scene, 90);
        scene.run(2.5f);
        EXPECT_EQ(scene.offer().choice, 1);
        EXPECT_EQ(preview(scene).skin(), "ninja");
    }
}

TEST(ScreensVideoSkin, WithEverySkinOwnedNothingOpensAndTheBarStaysFull) {
    ScreensScene scene({.owned = {true, true, true}});
    first_win(scene, 90);
    scene.run(4.0f);
    // The saved step has already wrapped to 0 although the bar on screen stays at 100: running the
    // bar back belongs to closing the offer, and here no offer opens to be closed.
    EXPECT_EQ(stored_step(scene), 0);
    EXPECT_FALSE(scene.shown(ScreensScene::kOfferPanel));
    EXPECT_EQ(offer_animator(scene).current_state(), "");
    EXPECT_EQ(shown_percent(scene), 100) << "the bar is not run back";
}

TEST(ScreensVideoSkin, RewardedOfferGivesAndDressesTheSkinThenRunsTheBarBack) {
    ScreensScene scene({.owned = {true, false, true}});
    first_win(scene, 90);
    scene.run(2.5f);
    scene.offer().on_click_get();
    EXPECT_EQ(scene.ads().video_requests, 1);
    // The reward is granted by hand through the recorder. No frame runs between this and the
    // checks below, so unlocking, dressing and saving must all happen inside the reward callback.
    ASSERT_TRUE(scene.ads().grant_video());
    EXPECT_TRUE(scene.data().skinMessage->at(1).skin_unlock);
    EXPECT_EQ(scene.data().use_skin, 1);
    EXPECT_EQ(scene.find("success/panel/hero")->get_component<engine::Figure>()->skin(), "ninja")
        << "the won screen's hero shows it before the panel leaves";
    EXPECT_TRUE(scene.shown(ScreensScene::kOfferPanel));
    const auto stored = scene.world().preferences().get_string("PlayerData").value_or("");
    EXPECT_NE(stored.find("\"use_skin\":1"), std::string::npos);

    // The panel gets 0.4 s to leave, and the bar has reached 0 by 1.5 s after the reward.
    scene.run(0.4f);
    EXPECT_FALSE(scene.shown(ScreensScene::kOfferPanel));
    scene.run(1.1f);
    EXPECT_EQ(shown_percent(scene), 0);
    EXPECT_FLOAT_EQ(bar(scene), 0.0f);
}

TEST(ScreensVideoSkin, DeclineButtonAppearsAfterTheAttackAndTwoSecondsAndDeclinesLeaveTheSkins) {
    ScreensScene scene;
    first_win(scene, 90);
    scene.run(1.05f);  // the offer opens
    ASSERT_EQ(offer_animator(scene).current_state(), "VideoSkinIn");
    // 1.05 s + 2.9 s puts this 3.95 s after the win, with the button still hidden. Its exact
    // moment depends on the length of the attack animation, so the next step polls for up to 3 s
    // instead of naming a time.
    scene.run(2.9f);
    EXPECT_FALSE(scene.shown("success/panel/videoSkin/panel/skip")) << "not before 1 s + the attack + 2 s";
    EXPECT_TRUE(test_support::run_until(
        scene.world(), [&] { return scene.shown("success/panel/videoSkin/panel/skip"); }, 3.0f));
    EXPECT_EQ(preview(scene).current_animation(), "idle") << "the preview stands after its attack";

    // Taken before the click, so that the whole list can be compared afterwards and a change to
    // any skin would show up.
    const Quillon::SkinList before = *scene.data().skinMessage;
    scene.offer().on_click_close();
    scene.run(1.5f);
    EXPECT_EQ(*scene.data().skinMessage, before);
    EXPECT_EQ(scene.data().use_skin, 0);
    EXPECT_EQ(shown_percent(scene), 0);
    EXPECT_FALSE(scene.shown("success/panel/lineModeHint")) << "level index 3 shows no line-mode hint";
}

// Levels are counted from 0, so index 9 is level ten. The hint needs both chapter type 0 and a
// guide_line_mode that is still false; the second and third cases each break one of those
// conditions.
TEST(ScreensVideoSkin, ClosingTheOfferOnOccupationLevelTenShowsTheLineModeHintOnce) {
    struct Case {
        int chapter_type;
        bool guide_line_mode;
        bool hint;
    };
    for (const Case c : {Case{0, false, true}, Case{0, true, false}, Case{1, false, false}}) {
        ScreensScene scene({.level = 9, .chapter_type = c.chapter_type});
        scene.data().guide_line_mode = c.guide_line_mode;
        // first_win only sets default_chapter_level, so the other chapter type's progress is put
        // at the same index 9 here.
        scene.data().line_chapter_level = 9;
        first_win(scene, 90);
        // The hint is checked once while the offer is open and again after closing, which ties its
        // appearance to the close and not to the win.
        scene.run(1.5f);
        EXPECT_FALSE(scene.shown("success/panel/lineModeHint"));
        scene.offer().on_click_close();
        scene.run(0.5f);
        EXPECT_EQ(scene.shown("success/panel/lineModeHint"), c.hint);
    }
}

}  // namespace

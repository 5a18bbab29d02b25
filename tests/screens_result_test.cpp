// The won and failed screens: coins, progress, the ways out and their adverts.
#include <gtest/gtest.h>

#include "engine/figures/figure.h"
#include "support/screens_scene.h"

namespace {

using test_support::ScreensOptions;
using test_support::ScreensScene;

// The record as the preference store holds it now.
Quillon::PlayerData stored_record(engine::World& world) {
    // Starts from a default record and fills it from the stored text. The checks are EXPECT and
    // not ASSERT because a fatal gtest check needs a function that returns void.
    Quillon::PlayerData stored;
    const auto text = world.preferences().get_string("PlayerData");
    EXPECT_TRUE(text.has_value());
    EXPECT_TRUE(stored.read_json_text(text.value_or("")).ok());
    return stored;
}

// The path must lead to an object with a Figure, as both lookups are dereferenced unchecked.
engine::Figure& figure(ScreensScene& scene, const std::string& path) {
    return *scene.find(path)->get_component<engine::Figure>();
}

TEST(ScreensResult, WinPaysThirtyFirstTimeTwoOnReplayAndDoublingAddsSixty) {
    struct Case {
        bool passed_before;
        int earned;
    };
    for (const Case c : {Case{false, 30}, Case{true, 2}}) {
        SCOPED_TRACE(c.passed_before ? "replay" : "first win");
        ScreensScene scene;
        scene.data().coin = 100;
        // Above the level being played, index 3, so the reward depends on the passed flag alone
        // and not on the counter.
        scene.data().default_chapter_level = 5;
        scene.data().default_chapter_msg[3].passed = c.passed_before;
        scene.start();
        scene.hud().show_success();
        EXPECT_EQ(scene.data().coin, 100 + c.earned);
        // Read back from the store, so coins would survive the game being closed on this screen.
        EXPECT_EQ(stored_record(scene.world()).coin, 100 + c.earned) << "saved before any button is pressed";
        EXPECT_EQ(scene.text("success/panel/earned"), std::to_string(c.earned));
        EXPECT_EQ(scene.text("success/panel/coins"), std::to_string(100 + c.earned));

        scene.clear_sounds();
        scene.won().on_click_double();
        EXPECT_EQ(scene.sounds(), (std::vector<std::string>{"主界面按钮"}));
        EXPECT_EQ(scene.data().coin, 100 + c.earned) << "nothing before the video rewards";
        ASSERT_TRUE(scene.ads().grant_video());
        // The video adds a fixed 60 whatever the win paid. A first win goes 100, 130, 190 and
        // shows 90 earned; a replay goes 100, 102, 162 and shows 62.
        EXPECT_EQ(scene.data().coin, 160 + c.earned);
        EXPECT_EQ(stored_record(scene.world()).coin, 160 + c.earned);
        EXPECT_EQ(scene.text("success/panel/earned"), std::to_string(c.earned + 60));
        EXPECT_EQ(scene.text("success/panel/coins"), std::to_string(160 + c.earned));
        engine::SceneObject* double_button = scene.find("success/panel/double");
        // The button is disabled and greyed after the reward, so the bonus can be taken once per
        // win.
        EXPECT_FALSE(double_button->get_component<engine::Button>()->interactable);
        EXPECT_EQ(double_button->get_component<engine::Image>()->color,
                  (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    }
}

TEST(ScreensResult, FirstWinOfTheFurthestLevelPassesItAndUnlocksTheNext) {
    ScreensScene scene;
    // The counter equals the level index, which makes this the furthest level: winning it moves
    // the counter to 4 and opens entry 4.
    scene.data().default_chapter_level = 3;
    scene.data().video_skin_step = 20;
    scene.start();
    scene.hud().show_success();
    const Quillon::PlayerData stored = stored_record(scene.world());
    EXPECT_TRUE(stored.default_chapter_msg[3].passed);
    EXPECT_EQ(stored.default_chapter_level, 4);
    EXPECT_FALSE(stored.default_chapter_msg[4].locked);
    EXPECT_FALSE(stored.default_chapter_msg[4].passed);
    // A win opens one level, so the entry after the next must still be locked.
    EXPECT_TRUE(stored.default_chapter_msg[5].locked);
    // A win that makes progress also adds 10 here, from 20 to 30; the next test shows that a
    // replay adds nothing.
    EXPECT_EQ(stored.video_skin_step, 30);
    EXPECT_TRUE(stored.line_chapter_msg[3].locked) << "the other mode is untouched";
    EXPECT_TRUE(scene.shown("success/panel/next"));
}

TEST(ScreensResult, WinningBelowTheCounterChangesNoProgress) {
    ScreensScene scene;
    // Level 3 lies below the counter of 6 and has been passed before, so counter, skin step and
    // locks must all come out as they went in.
    scene.data().default_chapter_level = 6;
    scene.data().default_chapter_msg[3].passed = true;
    scene.data().video_skin_step = 20;
    scene.start();
    scene.hud().show_success();
    const Quillon::PlayerData stored = stored_record(scene.world());
    EXPECT_EQ(stored.default_chapter_level, 6);
    EXPECT_EQ(stored.video_skin_step, 20) << "no step for a replay";
    EXPECT_TRUE(stored.default_chapter_msg[7].locked);
}

TEST(ScreensResult, WinningTheLastLevelOfTheLineModeHidesNextAndKeepsTheCounter) {
    ScreensScene scene({.level = 5, .chapter_type = 1});
    // Index 5 is the last level of line mode. The counter is already there and has no next level
    // to move to, so it must stay at 5 while the level itself is marked as passed.
    scene.data().line_chapter_level = 5;
    scene.start();
    scene.hud().show_success();
    const Quillon::PlayerData stored = stored_record(scene.world());
    EXPECT_EQ(stored.line_chapter_level, 5);
    EXPECT_TRUE(stored.line_chapter_msg[5].passed);
    EXPECT_FALSE(stored.line_chapter_msg[5].locked);
    EXPECT_EQ(stored.default_chapter_level, 0);
    // Asks for the button's own flag, so the check holds whether or not the panel around it is
    // already showing.
    EXPECT_FALSE(scene.find("success/panel/next")->active_self());
    EXPECT_EQ(scene.data().coin, 30);
}

TEST(ScreensResult, WonScreenComesInWithTheHeroCelebratingAndLoopsItsBannerAfterTwoAndAHalfSeconds) {
    ScreensScene scene({.use_skin = 2});
    scene.start();
    scene.hud().show_success();
    // Together with the 2 seconds below this makes 2.6, just past the point where the banner
    // changes to its loop. The check in between makes sure that it didn't change early.
    scene.run(0.6f);
    EXPECT_TRUE(scene.shown(ScreensScene::kWonPanel));
    engine::Figure& hero = figure(scene, "success/panel/hero");
    EXPECT_EQ(hero.current_animation(), "celebrate");
    EXPECT_EQ(hero.skin(), "pirate") << "the hero wears the skin in use";
    engine::Figure& banner = figure(scene, "success/panel/banner");
    EXPECT_NE(banner.current_animation(), "slxh");
    scene.run(2.0f);
    EXPECT_EQ(banner.current_animation(), "slxh");
    // The animation's name alone would not show that it repeats, so the track is checked too.
    EXPECT_TRUE(banner.track(0)->loop);
}

TEST(ScreensResult, EverySecondWonScreenOfTheLaunchShowsAnInterstitialUnlessAdvertsAreRemoved) {
    struct Case {
        // Screens already shown in this launch. With 1 before, this is the second and brings an
        // advert; with 0 or 2 before, it is the first or third and doesn't.
        int screens_before;
        bool remove_ads;
        int interstitials;
    };
    for (const Case c : {Case{0, false, 0}, Case{1, false, 1}, Case{2, false, 0}, Case{1, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.screens_before) + (c.remove_ads ? " without adverts" : ""));
        ScreensScene scene;
        scene.run_state().success_next_num = c.screens_before;
        scene.data().remove_ads = c.remove_ads;
        scene.start();
        scene.hud().show_success();
        EXPECT_EQ(scene.ads().interstitials, c.interstitials);
        // The count goes up for every screen, including those without an advert and those of a
        // player who removed them.
        EXPECT_EQ(scene.run_state().success_next_num, c.screens_before + 1);
    }
}

TEST(ScreensResult, NextLeadsToTheFollowingLevelAfterTheClosingClip) {
    struct Case {
        int level;
        const char* loaded;
    };
    // Index 19 is the end of the default mode, so next stays there and loads map_0_19 again, while
    // index 3 goes on to 4.
    for (const Case c : {Case{3, "map_0_4"}, Case{19, "map_0_19"}}) {
        ScreensScene scene({.level = c.level});
        scene.data().default_chapter_level = c.level;
        scene.start();
        scene.hud().show_success();
        scene.run(0.6f);
        scene.clear_sounds();
        scene.won().on_click_next();
        EXPECT_EQ(scene.sounds(), (std::vector<std::string>{"主界面按钮"}));
        // Disabled on the first click, so a second one can't start another load while the clip
        // runs.
        EXPECT_FALSE(scene.find("success/panel/next")->get_component<engine::Button>()->interactable);
        EXPECT_TRUE(scene.loaded_scenes().empty()) << "the screen leaves through its clip first";
        scene.run(0.5f);
        EXPECT_EQ(scene.loaded_scenes(), (std::vector<std::string>{c.loaded}));
        EXPECT_EQ(scene.run_state().choice_chapter_id, c.level == 19 ? 19 : c.level + 1);
    }
}

TEST(ScreensResult, FailedScreenShowsTheHeroFailingAndLoopsItsBannerAfterItsFirstRun) {
    ScreensScene scene;
    scene.start();
    scene.hud().show_failed();
    EXPECT_TRUE(scene.shown("failed/panel"));
    EXPECT_EQ(scene.sounds(), (std::vector<std::string>{"关卡失败"}));
    // A loss is tagged "level 2", where a win is tagged "level 1".
    EXPECT_EQ(scene.ads().events, (std::vector<std::string>{"level 2 默认模式 "}));
    EXPECT_EQ(scene.hud().chapter->text, "关卡 4");
    EXPECT_TRUE(scene.level().over_);
    EXPECT_EQ(figure(scene, "failed/panel/hero").current_animation(), "failed");
    engine::Figure& banner = figure(scene, "failed/panel/banner");
    // Waits for the change itself, for at most 5 seconds, because the loop begins when the
    // banner's first run ends and not at a set time.
    EXPECT_TRUE(test_support::run_until(
        scene.world(), [&] { return banner.current_animation() == "shibai xunhuan"; }, 5.0f));
    EXPECT_EQ(banner.subscriber_count(), 0u) << "the handler unsubscribed itself";
}

TEST(ScreensResult, EverySecondReplayFromTheFailedScreenIsFollowedByAnInterstitial) {
    struct Case {
        int replays_before;
        bool remove_ads;
        int interstitials;
    };
    for (const Case c : {Case{0, false, 0}, Case{1, false, 1}, Case{2, false, 0}, Case{1, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.replays_before) + (c.remove_ads ? " without adverts" : ""));
        ScreensScene scene({.won_screen_active = false});
        // Counts replays from this screen in the launch. It is separate from restart_num, which
        // the HUD's restart button raises.
        scene.run_state().failed_restart_num = c.replays_before;
        scene.data().remove_ads = c.remove_ads;
        scene.start();
        scene.hud().show_failed();
        scene.clear_sounds();
        scene.lost().on_click_replay();
        EXPECT_EQ(scene.sounds(), (std::vector<std::string>{"重新开始"}));
        // Checked before any time passes: the advert must not cover the failed screen while it is
        // still up.
        EXPECT_EQ(scene.ads().interstitials, 0) << "the advert follows the reload";
        scene.run(0.5f);
        EXPECT_EQ(scene.loaded_scenes(), (std::vector<std::string>{"map_0_3"}));
        EXPECT_EQ(scene.ads().interstitials, c.interstitials);
        EXPECT_EQ(scene.run_state().failed_restart_num, c.replays_before + 1);
    }
}

TEST(ScreensResult, SkippingFromTheFailedScreenWinsTheLevelWithTheFullReward) {
    ScreensScene scene;
    scene.data().default_chapter_level = 3;
    scene.start();
    scene.hud().show_failed();
    // Drops the event of the loss, so the later check sees just what the skip sends.
    scene.ads().events.clear();
    scene.clear_sounds();
    scene.lost().on_click_skip();
    EXPECT_EQ(scene.sounds(), (std::vector<std::string>{"主界面按钮"}));
    // A full second goes by without the reward to show that asking for the video doesn't close the
    // screen.
    scene.run(1.0f);
    EXPECT_TRUE(scene.shown("failed/panel")) << "nothing happens until the video rewards";
    ASSERT_TRUE(scene.ads().grant_video());
    scene.run(0.5f);
    EXPECT_FALSE(scene.shown("failed"));
    // The level was already over through the loss, yet the skip pays the 30 coins of a first win
    // and moves the counter from 3 to 4.
    EXPECT_EQ(scene.data().coin, 30);
    EXPECT_EQ(scene.data().default_chapter_level, 4);
    // Unlike a skip from the HUD, this one sends the win's event alone, with no separate skip
    // event before it.
    EXPECT_EQ(scene.ads().events, (std::vector<std::string>{"level 1 默认模式 "}));
    scene.run(0.6f);
    EXPECT_TRUE(scene.shown(ScreensScene::kWonPanel));
    // The won screen replaces the failed one inside the same scene, so nothing may be loaded.
    EXPECT_TRUE(scene.loaded_scenes().empty());
}

TEST(ScreensResult, MainMenuButtonLeavesThroughTheScreenThatIsUp) {
    {
        // Names the case in any failure inside this block. The three blocks each build their own
        // scene, so no state passes between them.
        SCOPED_TRACE("won screen up");
        ScreensScene scene;
        scene.start();
        scene.hud().show_success();
        scene.run(0.6f);
        scene.clear_sounds();
        scene.hud().on_click_main();
        EXPECT_EQ(scene.sounds(), (std::vector<std::string>{"返回主界面按钮"}));
        scene.run(0.5f);
        EXPECT_EQ(scene.loaded_scenes(), (std::vector<std::string>{"Main"}));
        EXPECT_EQ(scene.ads().interstitials, 0) << "no advert on the way to the menu";
    }
    {
        SCOPED_TRACE("failed screen up");
        ScreensScene scene({.won_screen_active = false});
        scene.start();
        scene.hud().show_failed();
        scene.hud().on_click_main();
        // With the failed screen up, the menu waits for that screen to leave, so nothing is loaded
        // right after the click.
        EXPECT_TRUE(scene.loaded_scenes().empty());
        scene.run(0.5f);
        EXPECT_EQ(scene.loaded_scenes(), (std::vector<std::string>{"Main"}));
    }
    {
        SCOPED_TRACE("in play");
        ScreensScene scene({.won_screen_active = false});
        scene.start();
        scene.hud().on_click_main();
        // No result screen has to close here, so a tenth of a second is enough, against half a
        // second in the cases above.
        scene.run(0.1f);
        EXPECT_EQ(scene.loaded_scenes(), (std::vector<std::string>{"Main"}));
    }
}

}  // namespace

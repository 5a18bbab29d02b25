// The level's overlay: title, tips, skip, restart, main menu, remove-ads, and
// the hand-over to the result screens.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "support/screens_scene.h"

namespace {

using test_support::ScreensOptions;
using test_support::ScreensScene;

TEST(ScreensHud, TitleShowsTheLevelNumberAndTheMissionOfTheModesTable) {
    // One row per mission text, with the last taken from the other mode's table to show that the
    // title reads the table of the mode being played.
    struct Case {
        int chapter_type;
        Quillon::MissionType mission;
        const char* title;
    };
    const Case cases[] = {
        {0, Quillon::MissionType::BOSS, "关卡 4 - <color=yellow>击败巨人</color> "},
        {0, Quillon::MissionType::FIGHT, "关卡 4 - <color=yellow>击败所有敌人</color> "},
        {1, Quillon::MissionType::SAVE, "关卡 4 - <color=yellow>拯救公主</color> "},
    };
    for (const Case& c : cases) {
        ScreensScene scene({.chapter_type = c.chapter_type});
        // A reference, so the assignment below changes the holder's own table and not a copy.
        auto& missions = c.chapter_type != 0 ? scene.holder().mission_data.line_mission_data
                                             : scene.holder().mission_data.default_mission_data;
        // Levels are counted from 0 inside and from 1 on screen: index 3 is the level the title
        // calls 4. The entry is set before start, which is when the title is written.
        missions[3] = c.mission;
        scene.start();
        EXPECT_EQ(scene.text("hud/title"), c.title);
    }
}

TEST(ScreensHud, TipsAreEarnedByVideoThenSpentAndTheBadgeFollowsTheCount) {
    ScreensScene scene;
    scene.start();
    engine::SceneObject& badge = *scene.find("hud/tipsGroup/btnTips/tips");
    // Checks the four things that tell the badge's two looks apart: sprite, position, scale and
    // size. The holding look has a depth scale of 0, not 1, so the vectors are compared whole.
    auto expect_badge = [&](bool holding) {
        EXPECT_EQ(badge.get_component<engine::Image>()->sprite, holding ? "ui/tips_badge" : "ui/tips_video");
        EXPECT_EQ(badge.transform().local_position(),
                  holding ? engine::Vec3(51, 51, 0) : engine::Vec3(32, 65, 0));
        EXPECT_EQ(badge.transform().local_scale(),
                  holding ? engine::Vec3(1.3f, 1.3f, 0) : engine::Vec3(1, 1, 0));
        EXPECT_EQ(badge.get_component<engine::RectTransform>()->size,
                  (holding ? engine::Vec2{60, 60} : engine::Vec2{90, 40}));
    };
    expect_badge(false);

    // With no tip held, the button asks for a video, and the count must stay at 0 until the reward
    // is granted.
    scene.hud().show_tips();
    EXPECT_EQ(scene.ads().video_requests, 1);
    EXPECT_EQ(scene.data().tips_count, 0);
    // Fatal on failure, as the remaining steps spend the tip this reward gives.
    ASSERT_TRUE(scene.ads().grant_video());
    EXPECT_EQ(scene.data().tips_count, 1) << "earned, not yet used";
    EXPECT_EQ(scene.ads().events, (std::vector<std::string>{"看广告获得关卡提示 第4关 1"}));
    expect_badge(true);

    // The second press finds one tip, so it spends that: the count returns to 0, the level shows
    // its tips and the number of video requests stays at 1.
    scene.hud().show_tips();
    EXPECT_EQ(scene.ads().video_requests, 1) << "a held tip is used without a video";
    EXPECT_EQ(scene.data().tips_count, 0);
    EXPECT_TRUE(scene.level().is_show_tips);
    EXPECT_EQ(scene.ads().events.back(), "使用关卡提示 第4关 1");
    expect_badge(false);
}

TEST(ScreensHud, LineModeLevelHidesTheTipsButton) {
    // The two groups are checked together to show that line mode hides the tips button alone, not
    // the whole row.
    ScreensScene scene({.chapter_type = 1, .game_type = Quillon::GameType::LINE});
    scene.start();
    EXPECT_FALSE(scene.shown("hud/tipsGroup"));
    EXPECT_TRUE(scene.shown("hud/removeAdGroup"));
}

TEST(ScreensHud, SkippingByVideoWinsTheLevelLikeAWin) {
    ScreensScene scene;
    // Equal to the level being played, so this win counts as progress and moves the counter from 3
    // to 4.
    scene.data().default_chapter_level = 3;
    scene.start();
    const std::string title = scene.text("hud/title");
    // Switched on by hand so that the later check can see the win hide it.
    scene.meter().object().set_active(true);
    scene.clear_sounds();
    scene.hud().on_click_skip();
    EXPECT_EQ(scene.sounds(), (std::vector<std::string>{"主界面按钮"}));
    EXPECT_FALSE(scene.level().over_) << "nothing before the reward";
    ASSERT_TRUE(scene.ads().grant_video());
    // The order matters: the skip is logged first, then the same event an ordinary win sends.
    EXPECT_EQ(scene.ads().events, (std::vector<std::string>{"跳过关卡 第4关 1", "level 1 默认模式 "}));
    EXPECT_EQ(scene.sounds(), (std::vector<std::string>{"主界面按钮", "关卡胜利2"}));
    EXPECT_TRUE(scene.level().over_);
    EXPECT_FALSE(scene.shown("hud/meter"));
    EXPECT_EQ(scene.text("hud/title"), title) << "a skip leaves the title";
    // The full reward of a first win, although the level was skipped.
    EXPECT_EQ(scene.data().coin, 30);
    EXPECT_EQ(scene.data().default_chapter_level, 4);
    // The won screen comes in through a clip, so its panel is checked after 0.6 seconds and not
    // straight after the reward.
    scene.run(0.6f);
    EXPECT_TRUE(scene.shown(ScreensScene::kWonPanel));
}

TEST(ScreensHud, ShowSuccessEndsTheLevelAndTagsItByMode) {
    struct Case {
        int chapter_type;
        const char* event;
    };
    for (const Case c : {Case{0, "level 1 默认模式 "}, Case{1, "level 1 连线模式第5关 "}}) {
        // Index 4 is the fifth level, which shows as 5 in the title and in line mode's event.
        ScreensScene scene({.level = 4, .chapter_type = c.chapter_type});
        scene.start();
        scene.meter().object().set_active(true);
        scene.clear_sounds();
        scene.hud().show_success();
        EXPECT_EQ(scene.ads().events, (std::vector<std::string>{c.event}));
        EXPECT_EQ(scene.sounds(), (std::vector<std::string>{"关卡胜利2"}));
        // An ordinary win shortens the title to the level number and drops the mission, whereas a
        // skip leaves it as it was.
        EXPECT_EQ(scene.text("hud/title"), "关卡 5");
        EXPECT_TRUE(scene.level().over_);
        EXPECT_FALSE(scene.shown("hud/meter"));
        EXPECT_EQ(scene.hud().success_player->current_state(), "missionSuccessIn")
            << "its own clip brings it in";
        scene.run(0.6f);
        EXPECT_TRUE(scene.shown(ScreensScene::kWonPanel));
    }
}

TEST(ScreensHud, RestartCadenceSpacesInterstitialsByLevel) {
    struct Case {
        int level;
        bool remove_ads;
        // Lists which presses bring an advert, so {5, 10} stands for one after every fifth press
        // and an empty list for none in ten.
        std::vector<int> presses_with_advert;  // among presses 1 to 10
    };
    const Case cases[] = {
        {14, false, {2, 4, 6, 8, 10}},
        {12, false, {5, 10}},
        {0, false, {2, 4, 6, 8, 10}},
        {9, false, {2, 4, 6, 8, 10}},
        {2, false, {}},
        {7, false, {}},
        {3, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level index " + std::to_string(c.level));
        // With the won screen inactive, a restart loads the level directly instead of through that
        // screen's closing clip.
        ScreensScene scene({.level = c.level, .won_screen_active = false});
        scene.data().remove_ads = c.remove_ads;
        scene.start();
        std::vector<int> with_advert;
        for (int press = 1; press <= 10; ++press) {
            // The counter is compared before and after a single press, which ties an advert to the
            // press that caused it. A total alone would not tell {2, 4} from {5, 10}.
            const int before = scene.ads().interstitials;
            scene.hud().on_click_restart();
            if (scene.ads().interstitials > before) with_advert.push_back(press);
        }
        EXPECT_EQ(with_advert, c.presses_with_advert);
        EXPECT_EQ(scene.run_state().restart_num, 10);
        EXPECT_EQ(scene.sounds(), std::vector<std::string>(10, "重新开始"));
        scene.run(0.1f);
        // Ten presses without a frame between them lead to one load, though each one counts as a
        // restart and plays its sound.
        EXPECT_EQ(scene.loaded_scenes(), (std::vector<std::string>{"map_0_" + std::to_string(c.level)}));
    }
}

TEST(ScreensHud, RestartFromTheWonScreenReloadsThroughItsClosingClip) {
    ScreensScene scene({.level = 2, .chapter_type = 1});
    scene.start();
    scene.hud().show_success();
    scene.run(0.6f);
    scene.hud().on_click_restart();
    // Checked at once, at 0.3 and at 0.5 seconds: the reload waits for the clip, so a load at
    // either of the first two points would cut it short.
    EXPECT_TRUE(scene.loaded_scenes().empty());
    scene.run(0.3f);
    EXPECT_TRUE(scene.loaded_scenes().empty());
    scene.run(0.2f);  // the scene is replaced: the screen's objects are gone
    EXPECT_EQ(scene.loaded_scenes(), (std::vector<std::string>{"map_1_2"}));
}

TEST(ScreensHud, NoWayNoticeShowsWhenAsked) {
    ScreensScene scene;
    scene.start();
    EXPECT_FALSE(scene.shown("hud/noWay"));
    scene.hud().show_no_way();
    EXPECT_TRUE(scene.shown("hud/noWay"));
}

TEST(ScreensHud, RemoveAdsButtonShowsOnlyWhereOfferedAndGoesOnceGranted) {
    {
        // Lives in its own block so that this scene is gone before the next one is built.
        ScreensScene scene({.google = false});
        scene.start();
        EXPECT_FALSE(scene.shown("hud/removeAdGroup"));
    }
    ScreensScene scene;
    scene.start();
    ASSERT_TRUE(scene.shown("hud/removeAdGroup"));
    scene.hud().on_click_remove_ad();
    EXPECT_EQ(scene.sounds(), (std::vector<std::string>{"主界面按钮"}));
    scene.run(0.4f);
    EXPECT_TRUE(scene.shown("removeADTips/panel"));

    // Called as the purchase would on success. It turns the banner off, hides the button and
    // stores the record, and the panel closes through its clip afterwards.
    scene.remove_ad_panel().on_remove_ad_success();
    EXPECT_EQ(scene.ads().banner, (std::vector<bool>{false}));
    EXPECT_FALSE(scene.shown("hud/removeAdGroup")) << "hidden at once";
    const auto stored = scene.world().preferences().get_string("PlayerData");
    // Reads the stored text itself, so the choice is known to be saved and not just held in
    // memory. A missing record becomes an empty text, which fails the check without throwing.
    EXPECT_NE(stored.value_or("").find("\"remove_ads\":true"), std::string::npos);
    scene.run(0.4f);
    EXPECT_FALSE(scene.shown("removeADTips/panel"));

    scene.hud().on_click_restart();
    EXPECT_EQ(scene.ads().interstitials, 0) << "no interstitial once adverts are removed";
}

TEST(ScreensHud, CancelFightRemovesTheMetersAnimator) {
    ScreensScene scene;
    scene.start();
    scene.meter().object().set_active(true);
    scene.hud().cancel_fight();
    // A few frames pass so that the removal has taken effect. The meter's object is still used
    // afterwards, so only its animator may go.
    scene.run(0.05f);
    EXPECT_EQ(scene.meter().object().get_component<engine::Animator>(), nullptr);
}

}  // namespace

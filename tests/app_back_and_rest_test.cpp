// Back and rest, as the platform reports them: a "back" closes the top
// panel through the pointer, or in a level goes home; while the app rests
// its clock stands. And a setting saved in one launch is drawn in the next.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "tests/support/app_on_headless.h"
#include "tests/support/prefs_temp_folder.h"

namespace {

using test_support::AppOnHeadless;

TEST_F(AppOnHeadless, aBackClosesTheOpenPanelAndASecondOneFindsNothingToClose) {
    for (const test_support::MenuPanel& c : test_support::kMenuPanels) {
        SCOPED_TRACE(c.opener);
        // The loop launches the app several times in one process, so static state is reset before
        // each launch to keep one panel's run out of the next.
        Quillon::reset_static_entry_points();
        engine::HeadlessPlatform here{{}};
        const auto app = launch(here);
        tap(here, *app, c.opener);
        play(here, *app, 1.0);
        ASSERT_TRUE(shown(*app, c.panel));
        here.queue_back();
        play(here, *app, 1.0);
        EXPECT_FALSE(shown(*app, c.panel)) << "the back pressed the panel's close";
        here.queue_back();
        play(here, *app, 1.0);
        EXPECT_EQ(app->world().scene_name(), "Main") << "nothing to close: the menu stays";
        EXPECT_TRUE(shown(*app, "Canvas/menu"));
    }
}

TEST_F(AppOnHeadless, aBackInALevelGoesHomeAsTheHomeButtonDoes) {
    engine::HeadlessPlatform platform{{}};
    const auto app = launch(platform, "map_0_4");
    ASSERT_EQ(app->world().scene_name(), "map_0_4");
    platform.queue_back();
    play(platform, *app, 1.0);
    EXPECT_EQ(app->world().scene_name(), "Main");
}

TEST_F(AppOnHeadless, theClockStandsWhileTheAppRestsAndGoesOnFromThere) {
    engine::HeadlessPlatform platform{{}};
    const auto app = launch(platform, "map_0_4");
    const double before = app->world().clock().time();
    // The queued change is seen only when frames are played, so the clock is read before it.
    platform.queue_resting(true);
    play(platform, *app, 2.0);
    EXPECT_TRUE(app->resting());
    // Compared exactly: two seconds of frames must add nothing at all to the clock.
    EXPECT_EQ(app->world().clock().time(), before);
    platform.queue_resting(false);
    play(platform, *app, 0.5);
    EXPECT_FALSE(app->resting());
    // Only the half second after the rest counts; catching up on the rest would give before + 2.5.
    EXPECT_NEAR(app->world().clock().time(), before + 0.5, 1e-3);
}

TEST_F(AppOnHeadless, aRelaunchDrawsTheMusicSwitchAsTheSavedSettingSays) {
    constexpr const char* kMusicSwitch = "Canvas/setLayer/panel/music/switch";
    const auto music_switch = [](Quillon::GameApp& app) {
        return app.world().find(kMusicSwitch)->get_component<engine::Image>()->sprite;
    };
    // The folder is declared outside the inner block so that it outlives the first app and serves
    // both launches.
    test_support::TempFolder prefs;
    {
        // The block destroys the first app and its platform before the second launch begins.
        engine::HeadlessPlatform first{{{1080.0f, 1920.0f}, prefs.path()}};
        const auto app = launch(first);
        tap(first, *app, "Canvas/menu/buttons/btnSet");
        play(first, *app, 1.0);
        tap(first, *app, kMusicSwitch);
        EXPECT_EQ(music_switch(*app), "menu/switch_off");
    }
    // With the statics reset as well, the preferences folder is what carries the setting over.
    Quillon::reset_static_entry_points();
    engine::HeadlessPlatform relaunched{{{1080.0f, 1920.0f}, prefs.path()}};
    const auto app = launch(relaunched);
    // The second launch only opens the settings panel. The switch is not tapped again, so its
    // "off" picture must come from the saved value.
    tap(relaunched, *app, "Canvas/menu/buttons/btnSet");
    play(relaunched, *app, 1.0);
    EXPECT_EQ(music_switch(*app), "menu/switch_off") << "the music was turned off in the first launch";
}

}  // namespace

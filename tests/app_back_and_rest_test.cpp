// Back and rest, as the platform reports them: a "back" closes the top
// panel through the pointer, or in a level goes home; while the app rests
// its clock stands. And a setting saved in one launch is drawn in the next.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/backends/headless/headless_platform.h"
#include "engine/core/scene_object.h"
#include "engine/render/ui_layout.h"
#include "engine/ui/image.h"
#include "engine/world/world.h"
#include "game/app/game_app.h"
#include "tests/support/data_fresh_statics.h"
#include "tests/support/prefs_temp_folder.h"

namespace {

class AppOnHeadless : public test_support::FreshGameStatics {
  protected:
    // A launch of the game on `platform`, played to the main menu.
    std::unique_ptr<Quillon::GameApp> launch(engine::HeadlessPlatform& on, const std::string& level = {}) {
        engine::WorldOptions options;
        options.seed = 1;
        options.audio = on.make_audio();
        options.preferences = on.make_preferences();
        auto app = std::make_unique<Quillon::GameApp>(std::move(options));
        app->start(level);
        if (level.empty()) {
            play(on, *app, 2.5);
            tap(on, *app, "Canvas/start screen/btnStart");
            play(on, *app, 0.5);
        } else {
            play(on, *app, 1.0);
        }
        return app;
    }
    // Frames as a front end plays them: the platform's input, then the frame.
    static void play(engine::HeadlessPlatform& on, Quillon::GameApp& app, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            ASSERT_TRUE(app.take_input(on));
            app.frame(Quillon::kFrameSeconds);
        }
    }
    // A finger on the centre of the shown object at `path`.
    static void tap(engine::HeadlessPlatform& on, Quillon::GameApp& app, const std::string& path) {
        const engine::SceneObject* object = app.world().find(path);
        ASSERT_NE(object, nullptr) << path;
        const std::optional<engine::Vec2> centre =
            engine::ui_centre_of(app.world(), app.pointer().layout(), *object);
        ASSERT_TRUE(centre.has_value()) << path;
        on.queue_press(*centre);
        on.queue_release(*centre);
        play(on, app, 1.0 / 60.0);
    }
    static bool shown(const Quillon::GameApp& app, const std::string& path) {
        const engine::SceneObject* o = app.world().find(path);
        return o != nullptr && o->active_in_hierarchy();
    }

    engine::HeadlessPlatform platform{{}};
};

TEST_F(AppOnHeadless, aBackClosesTheOpenPanelAndASecondOneFindsNothingToClose) {
    struct Case {
        const char* opener;
        const char* panel;
    };
    const Case cases[] = {
        {"Canvas/menu/buttons/btnSet", "Canvas/setLayer/panel"},
        {"Canvas/menu/buttons/btnSkin", "Canvas/skinLayer/panel"},
        {"Canvas/menu/buttons/btnChapter", "Canvas/chapterLayer/panel"},
        {"Canvas/menu/buttons/btnRemoveAd", "Canvas/removeADTips/panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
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
    const auto app = launch(platform, "map_0_2");
    ASSERT_EQ(app->world().scene_name(), "map_0_2");
    platform.queue_back();
    play(platform, *app, 1.0);
    EXPECT_EQ(app->world().scene_name(), "Main");
}

TEST_F(AppOnHeadless, theClockStandsWhileTheAppRestsAndGoesOnFromThere) {
    const auto app = launch(platform, "map_0_2");
    const double before = app->world().clock().time();
    platform.queue_resting(true);
    play(platform, *app, 2.0);
    EXPECT_TRUE(app->resting());
    EXPECT_EQ(app->world().clock().time(), before);
    platform.queue_resting(false);
    play(platform, *app, 0.5);
    EXPECT_FALSE(app->resting());
    EXPECT_NEAR(app->world().clock().time(), before + 0.5, 1e-3);
}

TEST_F(AppOnHeadless, aRelaunchDrawsTheMusicSwitchAsTheSavedSettingSays) {
    constexpr const char* kMusicSwitch = "Canvas/setLayer/panel/music/switch";
    const auto music_switch = [](Quillon::GameApp& app) {
        return app.world().find(kMusicSwitch)->get_component<engine::Image>()->sprite;
    };
    test_support::TempFolder prefs;
    {
        engine::HeadlessPlatform first{{{1080.0f, 1920.0f}, prefs.path()}};
        const auto app = launch(first);
        tap(first, *app, "Canvas/menu/buttons/btnSet");
        play(first, *app, 1.0);
        tap(first, *app, kMusicSwitch);
        EXPECT_EQ(music_switch(*app), "menu/switch_off");
    }
    Quillon::reset_static_entry_points();
    engine::HeadlessPlatform relaunched{{{1080.0f, 1920.0f}, prefs.path()}};
    const auto app = launch(relaunched);
    tap(relaunched, *app, "Canvas/menu/buttons/btnSet");
    play(relaunched, *app, 1.0);
    EXPECT_EQ(music_switch(*app), "menu/switch_off") << "the music was turned off in the first launch";
}

}  // namespace

/*
 * Plays the main menu's settings panel, the hidden about panel and the message dialogs as a player
 * would, through button presses and elapsed time. PanelsWorld carries the whole scene; tests
 * change its record before enter_main when the menu must start from a certain state. Results are
 * read from the sprites, the stored record, the sound requests and the objects present in the
 * world.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/menus/about_co.h"
#include "game/menus/dialog_controller.h"
#include "game/menus/touch_co.h"
#include "tests/support/menus_panels_world.h"

namespace {

using test_support::PanelsWorld;

constexpr const char* kSoundSwitch = "Canvas/setLayer/panel/sound/switch";
constexpr const char* kMusicSwitch = "Canvas/setLayer/panel/music/switch";
constexpr const char* kCorner = "Canvas/setLayer/panel/touchCorner";

std::string sprite(PanelsWorld& w, const std::string& path) {
    return w.component<engine::Image>(path)->sprite;
}

TEST(MenusPanelsSettings, TheClickIsPlayedBeforeTheSoundSwitchFlips) {
    PanelsWorld w;
    w.enter_main();
    w.open("btnSet");
    EXPECT_EQ(sprite(w, kSoundSwitch), "menu/switch_on");
    // Forgets the sounds requested while the panel was being opened, so the lists below hold the
    // switch's clicks alone.
    w.audio().clear_requests();
    w.press(kSoundSwitch);  // off: still heard, with the old setting
    EXPECT_FALSE(w.record().sound_state);
    EXPECT_EQ(sprite(w, kSoundSwitch), "menu/switch_off");
    EXPECT_EQ(w.sounds(), std::vector<std::string>{"主界面按钮"});
    w.press(kSoundSwitch);  // on: silent, sounds were off when it clicked
    EXPECT_TRUE(w.record().sound_state);
    EXPECT_TRUE(w.stored_record()["sound_state"].get<bool>());
    EXPECT_EQ(sprite(w, kSoundSwitch), "menu/switch_on");
    // Still the single entry from the first press: the click is judged by the setting before the
    // flip, so switching sounds on makes no sound.
    EXPECT_EQ(w.sounds(), std::vector<std::string>{"主界面按钮"});
}

TEST(MenusPanelsSettings, TheMusicSwitchStopsAndRestartsTheMusic) {
    PanelsWorld w;
    // Set before the menu is entered, so the switch has to take its first look from the record.
    w.record().music_state = false;
    w.enter_main();
    w.open("btnSet");
    EXPECT_EQ(sprite(w, kMusicSwitch), "menu/switch_off") << "drawn from the record when the panel opens";
    w.press(kMusicSwitch);
    EXPECT_TRUE(w.stored_record()["music_state"].get<bool>());
    EXPECT_EQ(sprite(w, kMusicSwitch), "menu/switch_on");
    EXPECT_EQ(w.audio().music_name(), "bgm");
    w.press(kMusicSwitch);
    EXPECT_FALSE(w.record().music_state);
    EXPECT_EQ(sprite(w, kMusicSwitch), "menu/switch_off");
    EXPECT_FALSE(w.audio().is_music_playing(engine::AudioMoment::of(w.world().clock())));
}

int about_panels(PanelsWorld& w) {
    return static_cast<int>(w.world().find_components<Quillon::AboutCo>().size());
}

// The wait follows every tap, the last one included, so time has already passed when the next
// press comes.
void taps(PanelsWorld& w, int count, float apart = 0.2f) {
    for (int i = 0; i < count; ++i) {
        w.press(kCorner);
        w.seconds(apart);
    }
}

TEST(MenusPanelsAbout, NineQuickTapsOpenOnePanel) {
    struct Case {
        const char* what;
        int first_taps;
        float pause;
        int more_taps;
        int panels;
    };
    // Nine taps open the panel, and a tenth does not open another. A pause of 0.6 s starts the
    // count afresh: eight taps, the pause and one more leave a count of 1, while nine after the
    // pause are a full series.
    const Case cases[] = {
        {"eight quick taps", 8, 0.2f, 0, 0},     {"nine quick taps", 9, 0.2f, 0, 1},
        {"a tenth quick tap", 10, 0.2f, 0, 1},   {"eight, a pause of 0.6 s, one", 8, 0.6f, 1, 0},
        {"eight, a pause, nine", 8, 0.6f, 9, 1},
    };
    for (const Case& c : cases) {
        PanelsWorld w;
        w.enter_main();
        w.open("btnSet");
        // The last of the first taps is pressed separately, so that it is followed by c.pause and
        // not by the usual 0.2 s as well.
        taps(w, c.first_taps - 1);
        w.press(kCorner);
        w.seconds(c.pause);
        taps(w, c.more_taps);
        EXPECT_EQ(about_panels(w), c.panels) << c.what;
    }
}

TEST(MenusPanelsAbout, ThePanelShowsTheVersionAndIgnoresTapsInItsFirstSecond) {
    PanelsWorld w;
    w.enter_main();
    w.open("btnSet");
    // The corner button is invisible.
    EXPECT_EQ(w.component<engine::Image>(kCorner)->color.a, 0.0f);
    taps(w, 9, 0.1f);
    std::vector<Quillon::AboutCo*> panels = w.world().find_components<Quillon::AboutCo>();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->_verText->text, "v1.4.0");
    // Over everything: on the canvas drawn last (the dialogs').
    EXPECT_EQ(panels[0]->object().transform().parent()->name(), "dialog");
    // The ninth tap opened the panel about 0.1 s ago, so this click falls within the first second
    // and must be ignored.
    panels[0]->object().get_component<engine::Button>()->click();
    w.frames(1);
    ASSERT_EQ(about_panels(w), 1) << "closed within its first second";
    w.seconds(1.0f);
    // The panel is looked up again instead of using the earlier pointer; the count just asserted
    // guarantees that element 0 exists.
    w.world().find_components<Quillon::AboutCo>()[0]->object().get_component<engine::Button>()->click();
    w.frames(1);
    EXPECT_EQ(about_panels(w), 0);
}

TEST(MenusPanelsDialogs, TwoMessagesInOneFrameAreBothShownThenGo) {
    PanelsWorld w;
    // Both calls come before any frame runs, so the second message must not replace the first.
    Quillon::DialogController::instance->show_dialog("金币不足");
    Quillon::DialogController::instance->show_dialog("装备成功");
    w.enter_main();  // the service outlives the start scene
    EXPECT_EQ(w.dialogs(), (std::vector<std::string>{"金币不足", "装备成功"}));
    w.seconds(2.5f);
    EXPECT_TRUE(w.dialogs().empty());
    // Shown messages are removed again, and the one child left is the template they are made from.
    EXPECT_EQ(w.object("dialog")->transform().child_count(), 1) << "only the template stays";
}

TEST(MenusPanelsDialogs, TheLineModeRefusalIsShown) {
    PanelsWorld w;
    // With the counter at 9 the tenth level is not finished yet, so the line mode is still
    // refused.
    w.record().default_chapter_level = 9;
    w.enter_main();
    w.press("Canvas/menu/modeGroup/btnLine");
    EXPECT_EQ(w.dialogs(), std::vector<std::string>{"请先完成占领模式第10关"});
}

}  // namespace

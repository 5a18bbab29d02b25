/*
 * Checks the start screen and the main menu in a MenuWorld, which runs the real scenes frame by
 * frame without the script runner. A test first fills in the player record, then calls enter_main,
 * and then reads texts, sprites and objects or presses buttons. That order matters, because the
 * menu takes its look from the record on entering. Shared objects such as the Quillon instance and
 * the Holder feed the menu too, so some tests set them beforehand. The last test puts another menu
 * component into the shipped scene and opens a level through the chapter list.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/figures/ui_figure.h"
#include "engine/json/record.h"
#include "engine/scene/scene_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/quillon.h"
#include "game/menus/chapter_item_helper.h"
#include "tests/support/levels_shipped.h"
#include "tests/support/menus_world.h"

namespace {

using test_support::MenuWorld;

constexpr const char* kMenuLevelLine = "Canvas/menu/levelBar/chapterText";
constexpr const char* kLineButton = "Canvas/menu/modeGroup/btnLine";

// The button passes through three stages: no animation during the intro, "In" once the title
// loops, and "standby" when it has arrived. Clicks are refused until the last stage.
TEST(StartScreen, introThenTitleLoopAndTheStartButtonComesIn) {
    MenuWorld start;
    auto* title = start.component<engine::UiFigure>("Canvas/start screen/title");
    auto* button = start.component<engine::Button>("Canvas/start screen/btnStart");
    auto* entrance = start.component<engine::Animator>("Canvas/start screen/btnStart");
    ASSERT_TRUE(title != nullptr && button != nullptr && entrance != nullptr);
    EXPECT_EQ(title->current_animation(0), "主界面");
    EXPECT_EQ(entrance->current_state(), "");
    // Pressed during the intro, the button does nothing.
    EXPECT_FALSE(button->click());
    // By 1.7 seconds the intro is over and the entrance has begun; 0.6 more brings it to its end,
    // at 2.3 in all.
    start.seconds(1.7f);
    EXPECT_EQ(title->current_animation(0), "主界面循环");
    EXPECT_EQ(entrance->current_state(), "In");
    EXPECT_FALSE(button->click());
    start.seconds(0.6f);
    EXPECT_EQ(entrance->current_state(), "standby");
    EXPECT_TRUE(button->click());
    start.frames(2);  // the load at the end of the first, the menu's start in the second
    EXPECT_EQ(start.world().scene_name(), "Main");
    EXPECT_NE(Quillon::MainController::instance.get(), nullptr);
}

// The line mode counts the line levels the content ships.
std::string shipped_line_count() {
    return std::to_string(test_support::shipped_line_level_indexes().size());
}

TEST(MainMenu, levelLineShowsTheModesCounterAndLevelCount) {
    struct Case {
        const char* what;
        int chapter_type, default_level, line_level;
        std::string line;
    };
    const std::string first_line_level = "关卡 1 / " + shipped_line_count();
    // The text is the counter plus one, so 3 reads as level 4. The line cases set the other mode's
    // counter to 12, which would read as 13 if the menu took the wrong one.
    const std::vector<Case> cases = {
        {"occupation mode", 0, 3, 0, "关卡 4 / 60"},
        {"line mode at its first level", 1, 12, 0, first_line_level},
        {"any non-zero mode is line mode", 2, 12, 0, first_line_level},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWorld menu;
        menu.record().chapter_type = c.chapter_type;
        menu.record().default_chapter_level = c.default_level;
        menu.record().line_chapter_level = c.line_level;
        menu.enter_main();
        EXPECT_EQ(menu.text(kMenuLevelLine), c.line);
    }
}

TEST(MainMenu, startButtonLoadsTheModesLevelAtItsCounter) {
    struct Case {
        int chapter_type, default_level, line_level;
        const char* scene;
    };
    // The scene name is made of the mode and that mode's counter. In the second case the other
    // counter is 11, so map_1_0 shows that the line counter was used.
    for (const Case& c : {Case{0, 4, 0, "map_0_4"}, Case{1, 11, 0, "map_1_0"}}) {
        SCOPED_TRACE(c.scene);
        MenuWorld menu;
        menu.record().chapter_type = c.chapter_type;
        menu.record().default_chapter_level = c.default_level;
        menu.record().line_chapter_level = c.line_level;
        menu.enter_main();
        // A scene with one object is registered under the level's name before the press, so the
        // load has something to open without building a real level.
        menu.world().scenes().add(c.scene, [](engine::World& w) { w.create_object("level"); });
        menu.press("Canvas/menu/btnStart");
        EXPECT_EQ(menu.world().scene_name(), c.scene);
        // The chosen level is also left in the shared game object.
        EXPECT_EQ(Quillon::Quillon::instance().choice_chapter_id,
                  c.chapter_type == 0 ? c.default_level : c.line_level);
    }
}

TEST(MainMenu, lineModeOpensAfterTenOccupationLevels) {
    struct Case {
        int default_level;
        const char* look;
        int mode_after_press;
        std::vector<std::string> dialogs;
    };
    // The two cases sit on either side of the limit. At counter 9 the tenth level is still to be
    // won, so the button looks locked and answers with a message; at 10 it switches the mode.
    const std::vector<Case> cases = {
        {9, "menu/btn_mode_line_locked", 0, {"请先完成占领模式第10关"}},
        {10, "menu/btn_mode_line", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.default_level);
        MenuWorld menu;
        menu.record().default_chapter_level = c.default_level;
        menu.record().guide_line_mode = true;  // the guide would cover the menu
        menu.enter_main();
        EXPECT_EQ(menu.component<engine::Image>(kLineButton)->sprite, c.look);

        // A locked press must leave the mode at 0, so the checks below hold for the refusal as
        // well as for the switch.
        menu.press(kLineButton);
        EXPECT_EQ(menu.dialogs(), c.dialogs);
        EXPECT_EQ(menu.record().chapter_type, c.mode_after_press);
        // The record in memory and the stored text are checked separately, since the mode has to
        // be saved right at the press. The default of -1 keeps a missing key from passing as mode
        // 0.
        const auto stored =
            engine::json::Json::parse(menu.world().preferences().get_string("PlayerData").value());
        EXPECT_EQ(stored.value("chapter_type", -1), c.mode_after_press);
        const bool line = c.mode_after_press == 1;
        // The outline marks the current mode and must be found under one of the two buttons, not
        // both.
        EXPECT_EQ(menu.world().find("Canvas/menu/modeGroup/btnLine/outline") != nullptr, line);
        EXPECT_EQ(menu.world().find("Canvas/menu/modeGroup/btnDefault/outline") != nullptr, !line);
        EXPECT_EQ(menu.text(kMenuLevelLine), line ? "关卡 1 / " + shipped_line_count()
                                                  : "关卡 " + std::to_string(c.default_level + 1) + " / 60");

        // Going back to the first mode has no condition; in the locked case it confirms the mode
        // already set.
        menu.press("Canvas/menu/modeGroup/btnDefault");
        EXPECT_EQ(menu.record().chapter_type, 0);
        EXPECT_NE(menu.world().find("Canvas/menu/modeGroup/btnDefault/outline"), nullptr);
    }
}

TEST(MainMenu, lineModeGuideShowsOnceTenLevelsArePassedUntilCompleted) {
    struct Case {
        int default_level;
        bool guide_done, shown;
    };
    // The guide needs both conditions: ten levels passed and the guide not yet done. The cases
    // take away one at a time.
    for (const Case& c : {Case{9, false, false}, Case{10, false, true}, Case{10, true, false}}) {
        SCOPED_TRACE(std::to_string(c.default_level) + "/" + std::to_string(c.guide_done));
        MenuWorld menu;
        menu.record().default_chapter_level = c.default_level;
        menu.record().guide_line_mode = c.guide_done;
        menu.enter_main();
        EXPECT_EQ(menu.world().find("Canvas/lineModeGuide") != nullptr, c.shown);
    }
}

TEST(MainMenu, removeAdsButtonOnlyWhereTheBuildOffersItAndAdvertsRemain) {
    struct Case {
        bool google, remove_ads, shown;
    };
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.google) + "/" + std::to_string(c.remove_ads));
        MenuWorld menu;
        // The build's flag is set before the menu is entered, as the record is, so that the button
        // is decided with both known.
        Quillon::Holder::instance->google = c.google;
        menu.record().remove_ads = c.remove_ads;
        menu.enter_main();
        EXPECT_EQ(menu.world().find("Canvas/menu/buttons/btnRemoveAd") != nullptr, c.shown);
    }
}

TEST(MainMenu, enteringResetsTheRestartCountAndShowsTheCoins) {
    MenuWorld menu;
    // The count starts at 3, so the zero below must come from entering the menu.
    Quillon::Quillon::instance().restart_num = 3;
    menu.record().coin = 1234;
    menu.enter_main();
    EXPECT_EQ(Quillon::Quillon::instance().restart_num, 0);
    EXPECT_EQ(menu.text("Canvas/menu/coinBar/coinText"), "1234");
}

// Follows the hero's animations by the menu's running count: 5, 10 and 15 must be special moves
// and those between them idle ones.
TEST(MainMenu, everyFifthHeroAnimationIsASpecialMoveAlsoAfterASkinChange) {
    MenuWorld menu;
    menu.enter_main();
    auto* hero = menu.component<engine::UiFigure>("Canvas/menu/hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->skin(), "knight");
    const Quillon::BaseHelper& names = Quillon::Holder::instance->base_helper;
    const std::set<std::string> idle(names.player_standby_animation_name.begin(),
                                     names.player_standby_animation_name.end());
    // A special move may come from any of three lists, so they are merged into one set and the
    // test does not depend on which one was picked.
    std::set<std::string> special;
    for (const auto* list : {&names.player_attack_animation_name, &names.player_celebrate_animation_name,
                             &names.player_war_success_or_get_item_celebrate_animation_name}) {
        special.insert(list->begin(), list->end());
    }
    // Steps one frame at a time and looks at the animation whenever the count changes. The one
    // already playing at the start is not judged. The limit of 60 * 120 = 7200 frames ends the
    // loop if the count stops, and the comparison after it then fails.
    auto watch_until = [&](int count) {
        int seen = menu.menu().enter_num;
        for (int frame = 0; frame < 60 * 120 && seen < count; ++frame) {
            menu.frames(1);
            if (menu.menu().enter_num == seen) continue;
            seen = menu.menu().enter_num;
            const std::string now(hero->current_animation(0));
            if (seen % 5 == 0) {
                EXPECT_TRUE(special.count(now) == 1) << "animation " << seen << " is " << now;
            } else {
                EXPECT_TRUE(idle.count(now) == 1) << "animation " << seen << " is " << now;
            }
        }
        EXPECT_EQ(seen, count);
    };
    watch_until(10);
    // The wardrobe equips another skin: the hero takes it and keeps moving.
    menu.record().use_skin = 2;
    menu.menu().update_skin();
    EXPECT_EQ(hero->skin(), menu.record().skinMessage->at(2).skin_name.value_or(""));
    // The count goes on from 10, so the skin change must neither restart it nor upset the rhythm:
    // 15 is the next special move.
    watch_until(15);
}

TEST(MainMenu, theEnglishMenuComponentWritesLevelAndServesTheChapterList) {
    MenuWorld menu;
    menu.record().default_chapter_level = 4;
    menu.record().guide_line_mode = true;
    std::string text =
        test_support::read_json_file(test_support::shipped_content() / "scenes/Main.json").dump();
    const std::string component = "\"MainController\"";
    // The quotes in the searched text keep longer names that contain the word from matching. The
    // first match is replaced, which turns the shipped scene into one with the other menu
    // component.
    text.replace(text.find(component), component.size(), "\"Main\"");
    const auto document = engine::json::Json::parse(text);
    // The loader runs later, when the scene is opened, so it holds its own copy of the document.
    menu.world().scenes().add("MainEnglish", [document](engine::World& w) {
        engine::build_scene_document(w, document, "MainEnglish.json");
    });
    menu.world().load_scene_now("MainEnglish");
    menu.frames(1);
    // One component must be there and the other absent, or the checks below would be made on the
    // usual menu.
    ASSERT_NE(Quillon::Main::instance.get(), nullptr);
    EXPECT_EQ(Quillon::MainController::instance.get(), nullptr);
    EXPECT_EQ(menu.text(kMenuLevelLine), "LEVEL 5 / 60");

    menu.world().scenes().add("map_0_3", [](engine::World& w) { w.create_object("level"); });
    menu.press("Canvas/menu/buttons/btnChapter");
    // Items are told apart by their index and not by name, and hidden children are passed over.
    // Index 3 lies below the counter of 4, so it is a level already reached.
    engine::SceneObject* page = menu.object("Canvas/chapterLayer/panel/pages/page_0");
    ASSERT_NE(page, nullptr);
    for (const engine::ObjectRef& child : page->transform().children()) {
        auto* item = child->get_component<Quillon::ChapterItemHelper>();
        if (item != nullptr && item->_index == 3 && child->active_self())
            child->get_component<engine::Button>()->click();
    }
    // The click asks for the scene, and the load happens in this frame, so the loop above still
    // walks over living children.
    menu.frames(1);
    EXPECT_EQ(menu.world().scene_name(), "map_0_3");
}

}  // namespace

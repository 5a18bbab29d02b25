/*
 * Drives the chapter list of the main menu through button presses and checks what a player would
 * see: pages, counter, ribbon, button looks and the level that starts. Each test builds a fresh
 * MenuWorld, edits its record, and only then calls enter_main, after which the list is opened with
 * the chapter button. The helpers read the built pages through ChapterController::instance, so
 * they need enter_main to have run. Level counters and indices count from 0, while button labels
 * and the page counter count from 1.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/quillon.h"
#include "game/menus/chapter_controller.h"
#include "game/menus/chapter_item_helper.h"
#include "tests/support/menus_world.h"

namespace {

using test_support::MenuWorld;

constexpr const char* kChapterButton = "Canvas/menu/buttons/btnChapter";
constexpr const char* kPanel = "Canvas/chapterLayer/panel";
constexpr const char* kPageCounter = "Canvas/chapterLayer/panel/pageCount";
constexpr const char* kTitle = "Canvas/chapterLayer/panel/title/label";
constexpr const char* kLeft = "Canvas/chapterLayer/panel/btnLeft";
constexpr const char* kRight = "Canvas/chapterLayer/panel/btnRight";

// A menu whose occupation mode has `levels` levels, the counter at `current`.
void shape(MenuWorld& menu, int levels, int current) {
    // Resizing only sets how many levels there are; entries it adds keep their default contents.
    // Line mode has its own list, line_chapter_msg, which this leaves alone.
    menu.record().default_chapter_msg.resize(static_cast<std::size_t>(levels));
    menu.record().default_chapter_level = current;
    menu.record().guide_line_mode = true;
}

// Reads the children afresh on each call, in child order, so index p is expected to be page_p. The
// pointers do not own the pages: call again after a mode switch rather than keep an old result.
std::vector<engine::SceneObject*> pages() {
    std::vector<engine::SceneObject*> out;
    for (const engine::ObjectRef& page :
         Quillon::ChapterController::instance->page_papa->transform().children())
        out.push_back(page.get());
    return out;
}

// The level buttons of a page: its shown children with ChapterItemHelper.
std::vector<Quillon::ChapterItemHelper*> buttons_of(const engine::SceneObject& page) {
    std::vector<Quillon::ChapterItemHelper*> out;
    for (const engine::ObjectRef& child : page.transform().children()) {
        // Hidden children are skipped, so a count of buttons is a count of what the page offers.
        if (child->active_self() && child->get_component<Quillon::ChapterItemHelper>() != nullptr)
            out.push_back(child->get_component<Quillon::ChapterItemHelper>());
    }
    return out;
}

// The pages shown, by name.
std::vector<std::string> shown_pages() {
    std::vector<std::string> out;
    // Looks at each page's own active flag, not at whether the panel around it is open.
    for (engine::SceneObject* page : pages())
        if (page->active_self()) out.push_back(page->name());
    return out;
}

TEST(ChapterList, twelveLevelsToAPage) {
    struct Case {
        int levels;
        std::vector<std::size_t> buttons_per_page;
    };
    // The cases sit on the page boundary: 24 levels fill two pages exactly with no empty third, 25
    // spill one level onto a third page, and a single level still gets a page.
    const std::vector<Case> cases = {
        {24, {12, 12}},
        {25, {12, 12, 1}},
        {1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        MenuWorld menu;
        shape(menu, c.levels, 0);
        menu.enter_main();
        // Has to stop the test on a mismatch, since the loop indexes buttons_per_page by page
        // number.
        ASSERT_EQ(pages().size(), c.buttons_per_page.size());
        for (std::size_t p = 0; p < pages().size(); ++p) {
            EXPECT_EQ(pages()[p]->name(), "page_" + std::to_string(p));
            const auto buttons = buttons_of(*pages()[p]);
            ASSERT_EQ(buttons.size(), c.buttons_per_page[p]);
            // Numbering runs on across pages: page 0 starts at 1, page 1 at 13 and page 2 at 25.
            EXPECT_EQ(buttons.front()->text->text, std::to_string(12 * p + 1));
        }
        // Entering the menu builds the pages but shows none until the list is opened.
        EXPECT_TRUE(shown_pages().empty());
    }
}

TEST(ChapterList, opensOnThePageOfTheCurrentLevelWithItsLooks) {
    MenuWorld menu;
    // Counter 13 means level 14 is current; 13 / 12 = 1 picks page_1, which the counter shows as
    // 2/2.
    shape(menu, 24, 13);
    menu.enter_main();
    menu.press(kChapterButton);
    menu.seconds(0.5f);
    ASSERT_NE(menu.world().find(kPanel), nullptr);
    EXPECT_EQ(menu.text(kPageCounter), "2/2");
    EXPECT_EQ(shown_pages(), std::vector<std::string>{"page_1"});
    const auto buttons = buttons_of(*pages()[1]);
    ASSERT_EQ(buttons.size(), 12u);
    for (Quillon::ChapterItemHelper* item : buttons) {
        const int shown_number = std::stoi(item->text->text);
        SCOPED_TRACE(shown_number);
        // The label is one above the index: the button reading 14 holds index 13.
        EXPECT_EQ(item->_index, shown_number - 1);
        const engine::SceneObject& o = item->object();
        const bool current = shown_number == 14;
        EXPECT_EQ(o.get_component<engine::Animator>()->enabled(), current);
        // Passed levels stay playable, so 13 and 14 on this page are enabled and 15 to 24 are not.
        // Only the current level's animator runs.
        EXPECT_EQ(o.get_component<engine::Button>()->enabled(), shown_number <= 14);
        const std::string look = shown_number < 14    ? "menu/chapter_cell_passed"
                                 : shown_number == 14 ? "menu/chapter_cell_current"
                                                      : "menu/chapter_cell_locked";
        EXPECT_EQ(o.get_component<engine::Image>()->sprite, look);
    }
}

TEST(ChapterList, itsRibbonNamesTheModeItLists) {
    struct Case {
        int chapter_type;
        const char* title;
    };
    for (const Case& c : std::vector<Case>{{0, "占领模式 · 关卡"}, {1, "连线模式 · 关卡"}}) {
        SCOPED_TRACE(c.chapter_type);
        MenuWorld menu;
        shape(menu, 15, 12);
        // Set before enter_main, so this covers the title for a stored mode; the next test covers
        // a switch made in the open menu.
        menu.record().chapter_type = c.chapter_type;
        menu.enter_main();
        menu.press(kChapterButton);
        EXPECT_EQ(menu.text(kTitle), c.title);
    }
}

TEST(ChapterList, itsRibbonFollowsAModeSwitch) {
    MenuWorld menu;
    shape(menu, 15, 12);
    menu.enter_main();
    menu.press(kChapterButton);
    ASSERT_EQ(menu.text(kTitle), "占领模式 · 关卡");
    menu.press("Canvas/chapterLayer/panel/btnClose");
    menu.seconds(0.5f);
    menu.press("Canvas/menu/modeGroup/btnLine");
    // Confirms that the press switched the mode, so a wrong title below points at the ribbon and
    // not at the button.
    ASSERT_EQ(menu.record().chapter_type, 1);
    menu.press(kChapterButton);
    EXPECT_EQ(menu.text(kTitle), "连线模式 · 关卡");
}

TEST(ChapterList, arrowsWrapAround) {
    MenuWorld menu;
    shape(menu, 25, 0);
    menu.enter_main();
    menu.press(kChapterButton);
    EXPECT_EQ(menu.text(kPageCounter), "1/3");
    struct Step {
        const char* arrow;
        const char* counter;
        const char* page;
    };
    // Three pages, starting on page_0: left wraps to the last page, right wraps back to the first,
    // then three more rights go all the way round. Comparing the whole list of shown pages also
    // proves that the page left behind was hidden.
    const std::vector<Step> steps = {
        {kLeft, "3/3", "page_2"},  {kRight, "1/3", "page_0"}, {kRight, "2/3", "page_1"},
        {kRight, "3/3", "page_2"}, {kRight, "1/3", "page_0"},
    };
    for (const Step& s : steps) {
        menu.press(s.arrow);
        EXPECT_EQ(menu.text(kPageCounter), s.counter);
        EXPECT_EQ(shown_pages(), std::vector<std::string>{s.page});
    }
}

TEST(ChapterList, aModeSwitchRebuildsThePagesAndTheArrowsKeepToThem) {
    MenuWorld menu;
    shape(menu, 24, 13);
    menu.record().line_chapter_msg.resize(10);
    menu.enter_main();
    menu.press(kChapterButton);
    ASSERT_EQ(menu.text(kPageCounter), "2/2");
    // Pressed with the list still open and page 1 chosen, so the rebuild happens under a choice
    // that no longer exists.
    menu.press("Canvas/menu/modeGroup/btnLine");
    ASSERT_EQ(menu.record().chapter_type, 1);
    ASSERT_EQ(pages().size(), 1u);  // the ten line-mode levels fill one page
    EXPECT_EQ(buttons_of(*pages()[0]).size(), 10u);
    // The page chosen before (1) is not one of line mode's: both arrows land on its only page.
    for (const char* arrow : {kRight, kLeft}) {
        menu.press(arrow);
        EXPECT_EQ(menu.text(kPageCounter), "1/1");
        EXPECT_EQ(shown_pages(), std::vector<std::string>{"page_0"});
    }
}

TEST(ChapterList, aModeWithoutLevelsHasNoPagesAndNothingBreaks) {
    MenuWorld menu;
    // Line mode is set up by hand because shape() only fills the occupation list.
    menu.record().chapter_type = 1;
    menu.record().line_chapter_msg.clear();
    menu.record().guide_line_mode = true;
    menu.enter_main();
    EXPECT_TRUE(pages().empty());
    menu.press(kChapterButton);
    menu.press(kRight);
    menu.press(kLeft);
    EXPECT_TRUE(pages().empty());
    // With no pages there is nothing to wrap to, so neither opening the list nor either arrow may
    // choose a page.
    EXPECT_EQ(Quillon::ChapterController::instance->choice_page_count,
              Quillon::ChapterController::kNoPageChosen);
}

TEST(ChapterList, aLevelButtonStartsThatLevel) {
    MenuWorld menu;
    // Counter 5 opens indices 0 to 5, so button 2 can be pressed and button 9 is locked.
    shape(menu, 15, 5);
    menu.enter_main();
    menu.press(kChapterButton);
    const auto buttons = buttons_of(*pages()[0]);
    // The target scene must be registered under this name before the click; one bare object is
    // enough, as only the scene's name is checked.
    menu.world().scenes().add("map_0_2", [](engine::World& w) { w.create_object("level"); });
    // A locked level's button cannot be pressed.
    EXPECT_FALSE(buttons[9]->object().get_component<engine::Button>()->click());
    ASSERT_TRUE(buttons[2]->object().get_component<engine::Button>()->click());
    // The scene name is read after a frame has run, not straight after the click.
    menu.frames(1);
    EXPECT_EQ(menu.world().scene_name(), "map_0_2");
    // The chosen id is the index, 2, for the button labelled 3, and matches the end of the scene
    // name.
    EXPECT_EQ(Quillon::Quillon::instance().choice_chapter_id, 2);
}

}  // namespace

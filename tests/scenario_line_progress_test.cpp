// The line mode's progress through the app: the menu's line-mode start
// leads into the level the player has reached, a won line level pays its
// coins, counts the progress and leads on to the next level, and a relaunch
// keeps both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/sim_script.h"
#include "tests/support/levels_shipped.h"
#include "tests/support/menus_runs.h"
#include "tests/support/prefs_temp_folder.h"

namespace {

using test_support::Json;

// A player who has opened the line mode (ten default-mode levels won), seen
// its menu guide and reached line level `reached`.
void reached_line_level(const std::filesystem::path& prefs, int reached) {
    test_support::earlier_launch(prefs, [reached](Quillon::PlayerData& data) {
        data.default_chapter_level = 10;
        data.guide_line_mode = true;
        data.line_chapter_level = reached;
        for (int i = 0; i <= reached; ++i) data.line_chapter_msg[static_cast<std::size_t>(i)].locked = false;
        for (int i = 0; i < reached; ++i) data.line_chapter_msg[static_cast<std::size_t>(i)].passed = true;
    });
}

// From the launch into the main menu, the line mode picked and started.
Json start_line_mode() {
    Json script = test_support::enter_main_steps();
    test_support::append(script, Json::parse(R"([{"press": "Canvas/menu/modeGroup/btnLine"}, {"wait": 0.5},
                                                 {"press": "Canvas/menu/btnStart"}, {"wait": 0.5}])"));
    return script;
}

Json solution_steps(int index) {
    const std::filesystem::path file =
        test_support::shipped_content() / ("levels/map_1_" + std::to_string(index) + ".json");
    return Quillon::solution_script(Quillon::read_line_level_file(file, file.string()).solution);
}

TEST(LineScenario, TheMenusLineModeStartLeadsIntoTheLevelReached) {
    test_support::TempFolder prefs;
    reached_line_level(prefs.path(), 3);
    Quillon::SimOptions options;
    options.prefs_dir = prefs.path();
    const auto run = test_support::run_from_start(start_line_mode(), options);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(test_support::scenes_of(run), (std::vector<std::string>{"start", "Main", "map_1_3"}));
}

TEST(LineScenario, AWonLineLevelPaysCountsAndLeadsOnAndARelaunchKeepsIt) {
    test_support::TempFolder prefs;
    reached_line_level(prefs.path(), 0);
    Quillon::SimOptions options;
    options.prefs_dir = prefs.path();
    Json script = start_line_mode();
    test_support::append(script, solution_steps(0));
    test_support::append(
        script, Json::parse(R"([{"wait": 1}, {"press": "Canvas/success/panel/next"}, {"wait": 1}])"));
    const auto run = test_support::run_from_start(script, options);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(test_support::scenes_of(run),
              (std::vector<std::string>{"start", "Main", "map_1_0", "map_1_1"}));
    EXPECT_EQ(test_support::texts_at(run, "Canvas/success/panel/earned").back(), "30");
    const Json saved = run.last_record();
    EXPECT_EQ(saved["coin"], 30);
    EXPECT_EQ(saved["line_chapter_level"], 1);
    EXPECT_EQ(saved["default_chapter_level"], 10) << "the other mode's progress is its own";
    EXPECT_EQ(saved["line_chapter_msg"][0]["passed"], true);
    EXPECT_EQ(saved["line_chapter_msg"][1]["locked"], false);

    // The relaunch: the saved mode is the line mode, so the menu's start
    // button alone leads into the next line level.
    Json relaunch = test_support::enter_main_steps();
    test_support::append(relaunch, Json::parse(R"([{"press": "Canvas/menu/btnStart"}, {"wait": 0.5}])"));
    const auto again = test_support::run_from_start(relaunch, options);
    ASSERT_EQ(again.outcome.exit_code, Quillon::kRunFinished) << again.outcome.message;
    EXPECT_EQ(test_support::scenes_of(again), (std::vector<std::string>{"start", "Main", "map_1_1"}));
    EXPECT_EQ(again.lines.back()["level"], 1);
    EXPECT_EQ(again.lines.back()["coin"], 30);
}

}  // namespace

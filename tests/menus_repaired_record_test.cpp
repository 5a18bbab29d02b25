// A stored record with impossible values, as a bad write, an older build or a
// hand edit leaves it: the menu still leads into a level and shows sound values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/sim_arguments.h"
#include "game/data/quillon.h"
#include "tests/support/menus_runs.h"
#include "tests/support/prefs_temp_folder.h"

namespace {

using test_support::Json;

TEST(MenuRepairedRecord, aLevelCounterPastTheLastLevelStartsTheFurthestOpenLevel) {
    test_support::TempFolder prefs;
    test_support::earlier_launch(prefs.path(), [](Quillon::PlayerData& data) {
        data.default_chapter_level = 99;
        data.default_chapter_msg[2].locked = false;  // levels 1 to 3 open
        data.coin = -50;
        data.guide_line_mode = true;  // the line mode's guide was seen: the menu is free
    });
    Quillon::SimOptions options;
    options.prefs_dir = prefs.path();
    Json script = test_support::enter_main_steps();
    test_support::append(script, Json::parse(R"([{"press": "Canvas/menu/btnStart"}, {"wait": 0.5}])"));
    const test_support::PlayedRun run = test_support::run_from_start(script, options);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(test_support::scenes_of(run), (std::vector<std::string>{"start", "Main", "map_0_2"}));
    EXPECT_EQ(test_support::texts_at(run, "Canvas/menu/coinBar/coinText"), (std::vector<std::string>{"0"}));
}

}  // namespace

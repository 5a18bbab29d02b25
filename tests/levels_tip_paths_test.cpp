// Every shipped default-mode level is won by its own tip path, tapped in the
// headless runner as a player would, and its win is paid and recorded like
// any other: 30 coins, the level passed and the next one unlocked the first
// time; 2 coins and no change to the progress on a replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/support/levels_shipped.h"
#include "tests/support/prefs_temp_folder.h"

namespace {

using test_support::Json;
using test_support::PlayedRun;

// Gives the preference folder the record of a player whose furthest level
// is `index`, every earlier level passed, as if won one after another.
void seed_record_reaching(const std::filesystem::path& prefs, int index) {
    Quillon::SimOptions first_launch;
    first_launch.prefs_dir = prefs;
    first_launch.target = "start";
    std::ostringstream ignored;
    ASSERT_EQ(Quillon::run_simulation(first_launch, ignored).exit_code, Quillon::kRunFinished);

    const std::filesystem::path file = prefs / "preferences.json";
    Json store = test_support::read_json_file(file);
    Json record = Json::parse(store.at("PlayerData").get<std::string>());
    record["default_chapter_level"] = index;
    for (int i = 0; i <= index; ++i) {
        record["default_chapter_msg"].at(i)["locked"] = false;
        record["default_chapter_msg"].at(i)["passed"] = i < index;
    }
    store["PlayerData"] = record.dump();
    test_support::write_file(file, store.dump());
}

// The last text shown at `path`.
std::string last_text(const PlayedRun& run, const std::string& path) {
    std::string text;
    for (const Json& l : test_support::lines_of(run.lines, "text"))
        if (l["path"] == path) text = l["text"];
    return text;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, isWonByItsTipPathAndPaysAndRecordsTheWin) {
    const int index = GetParam();
    const Quillon::LevelFile level = test_support::shipped_level(index);
    test_support::TempFolder prefs;
    seed_record_reaching(prefs.path(), index);
    Quillon::SimOptions options;
    options.prefs_dir = prefs.path();

    const PlayedRun first = test_support::play_shipped_level(index, level.tips, /*until_won=*/true, options);
    ASSERT_EQ(first.outcome.exit_code, Quillon::kRunFinished) << first.outcome.message;
    const Json& end = first.lines.back();
    EXPECT_EQ(end["is_win"], true);
    EXPECT_EQ(end["over"], true);
    EXPECT_EQ(end["stand_point"], level.tips.back());
    EXPECT_TRUE(test_support::screen_shown(first, "success"));
    EXPECT_FALSE(test_support::screen_shown(first, "failed"));
    EXPECT_FALSE(test_support::screen_shown(first, "no_way"))
        << "the tip path always leaves the hero a way on";

    EXPECT_EQ(end["coin"], 30);
    EXPECT_EQ(last_text(first, "Canvas/success/panel/earned"), "30");
    const Json record = first.last_record();
    const int levels = static_cast<int>(record["default_chapter_msg"].size());
    const int next = std::min(index + 1, levels - 1);  // the last level keeps the counter
    EXPECT_EQ(record["default_chapter_msg"][index]["passed"], true);
    EXPECT_EQ(record["default_chapter_level"], next);
    EXPECT_EQ(end["level"], next);
    EXPECT_EQ(record["default_chapter_msg"][next]["locked"], false);

    const PlayedRun replay = test_support::play_shipped_level(index, level.tips, /*until_won=*/true, options);
    ASSERT_EQ(replay.outcome.exit_code, Quillon::kRunFinished) << replay.outcome.message;
    const Json& replay_end = replay.lines.back();
    EXPECT_EQ(replay_end["is_win"], true);
    EXPECT_EQ(replay_end["coin"], 32);
    EXPECT_EQ(last_text(replay, "Canvas/success/panel/earned"), "2");
    EXPECT_EQ(replay_end["level"], next);
    EXPECT_EQ(replay.last_record()["default_chapter_msg"], record["default_chapter_msg"])
        << "a replayed level changes no progress";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(test_support::shipped_level_indexes()),
                         test_support::level_name);

}  // namespace

// A saved record written by a build with other level counts, loaded by the
// game as a relaunch does: each mode's progress list follows the mission
// tables, the new levels locked (the first of them open when the last old
// one was passed), the old progress kept, and the level counter on a level
// of the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/prefs_temp_folder.h"
#include "tests/support/scenario_runs.h"

namespace {
namespace progress_growth {

using test_support::Json;
using test_support::PlayedRun;

struct Entry {
    bool passed;
    bool locked;
};

struct OldRecord {
    const char* what;
    const char* list;     // "default_chapter_msg" or "line_chapter_msg"
    const char* counter;  // its level counter
    std::vector<Entry> entries;
    int counter_value;
    int expected_counter;  // -1: the table's last level
    // What the first entry past the old ones looks like after the load (when the table has one).
    bool first_new_open;
};

void PrintTo(const OldRecord& c, std::ostream* out) {
    *out << c.what;
}

const std::vector<Entry> kFiveWon(5, Entry{true, false});

std::vector<OldRecord> old_records() {
    return {
        {"every old level won", "default_chapter_msg", "default_chapter_level", kFiveWon, 4, 5, true},
        {"the last old level still to win",
         "default_chapter_msg",
         "default_chapter_level",
         {{true, false}, {true, false}, {true, false}, {false, false}, {false, true}},
         3,
         3,
         false},
        {"no old levels", "default_chapter_msg", "default_chapter_level", {}, 0, 0, true},
        {"a counter past the old list",
         "default_chapter_msg",
         "default_chapter_level",
         {{true, false}, {false, false}, {false, true}},
         400,
         1,
         false},
        {"line levels all won",
         "line_chapter_msg",
         "line_chapter_level",
         {{true, false}, {true, false}},
         1,
         2,
         true},
        {"more levels than the tables", "default_chapter_msg", "default_chapter_level",
         std::vector<Entry>(200, Entry{true, false}), 199, -1, false},
    };
}

std::size_t table_size(const char* list) {
    const Json missions =
        test_support::read_json_file(std::filesystem::path(QUILLON_CONTENT_DIR) / "tables" / "missions.json");
    return missions[std::string(list) == "line_chapter_msg" ? "line_mission_data" : "default_mission_data"]
        .size();
}

class OldRecordLoad : public ::testing::TestWithParam<OldRecord> {
  protected:
    test_support::TempFolder prefs;
};

TEST_P(OldRecordLoad, growsItsProgressToTheTablesAndKeepsWhatWasWon) {
    const OldRecord& c = GetParam();
    test_support::seed_record(prefs.path(), [&](Json& record) {
        Json list = Json::array();
        for (const Entry& e : c.entries) list.push_back(Json{{"passed", e.passed}, {"locked", e.locked}});
        record[c.list] = list;
        record[c.counter] = c.counter_value;
        record["chapter_type"] = std::string(c.list) == "line_chapter_msg" ? 1 : 0;
    });
    // A relaunch: the start scene's holder loads the stored record.
    Quillon::SimOptions options;
    options.prefs_dir = prefs.path();
    const PlayedRun run = test_support::play_target("start", Json::parse(R"([{"wait": 0.5}])"), options);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    const std::size_t levels = table_size(c.list);
    ASSERT_GT(levels, 5u) << "the shipped tables hold more levels than the old records";
    const Json record = run.last_record();
    ASSERT_TRUE(record.contains(c.list)) << "the fitted record was saved";
    const Json& list = record[c.list];
    ASSERT_EQ(list.size(), levels);
    const std::size_t kept = std::min(c.entries.size(), levels);
    for (std::size_t i = 0; i < kept; ++i) {
        EXPECT_EQ(list[i]["passed"], c.entries[i].passed) << i;
        EXPECT_EQ(list[i]["locked"], c.entries[i].locked) << i;
    }
    for (std::size_t i = c.entries.size(); i < levels; ++i) {
        EXPECT_EQ(list[i]["passed"], false) << i;
        const bool open = i == c.entries.size() && c.first_new_open;
        EXPECT_EQ(list[i]["locked"], !open) << i;
    }
    const int counter = record[c.counter];
    const int expected = c.expected_counter < 0 ? static_cast<int>(levels) - 1 : c.expected_counter;
    EXPECT_EQ(counter, expected);
    EXPECT_EQ(list[static_cast<std::size_t>(counter)]["locked"], false) << "the counter's level is open";
    EXPECT_EQ(test_support::end_of(run)["level"], expected);
}

INSTANTIATE_TEST_SUITE_P(Each, OldRecordLoad, ::testing::ValuesIn(old_records()),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

// A record that already fits is loaded as it is and not written again.
TEST(OldRecordLoad, aRecordThatFitsIsLeftAsItIs) {
    test_support::TempFolder prefs;
    test_support::seed_record(prefs.path(), [](Json& record) { record["coin"] = 77; });
    Quillon::SimOptions options;
    options.prefs_dir = prefs.path();
    const PlayedRun run = test_support::play_target("start", Json::parse(R"([{"wait": 0.5}])"), options);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_TRUE(test_support::lines_of(run.lines, "save").empty());
}

}  // namespace progress_growth
}  // namespace

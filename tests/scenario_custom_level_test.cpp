// Custom levels (game/data/custom_level.h): a level file given by path is
// checked by the game's own checker, played through taps like any level,
// and leaves the player's saved record exactly as it found it, whatever
// screen the player leaves through.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/content/simulation.h"
#include "tests/support/prefs_temp_folder.h"
#include "tests/support/runner_runs.h"
#include "tests/support/snapshots.h"

namespace {

using test_support::Json;
using test_support::lines_of;
using test_support::PlayedRun;

// The folder comes from a macro that has to be defined when the tests are compiled; the level
// files used below are looked up beneath it.
const std::string kData = QUILLON_TEST_DATA_DIR;

// Reads in binary mode so that records are compared byte for byte, with no newline conversion. A
// file that cannot be opened gives an empty string, which cannot equal `record_before`, as SetUp
// has already found text in that.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Takes the options by value, so setting the adverts here leaves the caller's copy alone. It
// overrides whatever advert setting the caller chose.
PlayedRun run_with(Quillon::SimOptions options, const Json& script) {
    // A full-screen advert would cover the buttons the scripts press.
    options.ads = "no-fill";
    std::ostringstream out;
    PlayedRun run;
    // The trace is written to memory and kept twice: as raw text, and split into JSON lines for
    // the checks.
    run.outcome = Quillon::run_simulation(options, out, script);
    run.trace = out.str();
    run.lines = test_support::trace_lines(run.trace);
    return run;
}

// Lists scenes in the order they were traced and keeps repeats, so a replay shows up as the same
// name twice in a row.
std::vector<std::string> scenes(const PlayedRun& run) {
    std::vector<std::string> names;
    for (const Json& l : lines_of(run.lines, "scene")) names.push_back(l["name"]);
    return names;
}

// Every test starts from a real saved record: SetUp wins a campaign level in the fixture's own
// preferences folder, and the custom level then runs on that same folder. If an ASSERT in SetUp
// fails, GoogleTest skips the test body, so no test compares against a record that was never made.
class CustomLevel : public ::testing::Test {
  protected:
    // A record with progress: the first campaign level won (30 coins, level 2 open).
    void SetUp() override {
        Quillon::SimOptions campaign;
        campaign.prefs_dir = prefs.path();
        campaign.target = "map_0_0";
        const PlayedRun won = run_with(campaign, Json::parse(R"([
            {"wait_until": "idle"}, {"tap": "map/guard"}, {"wait_until": "idle"}, {"tap": "map/sword"},
            {"wait_until": "idle"}, {"tap": "map/camp"}, {"wait_until": "won"}])"));
        ASSERT_EQ(won.outcome.exit_code, Quillon::kRunFinished) << won.outcome.message;
        record_before = file_text(prefs.path() / "preferences.json");
        // The backslashes belong to the file: the record is JSON text stored as a string inside
        // another JSON document, so its quotes are escaped there.
        ASSERT_NE(record_before.find("\\\"coin\\\":30"), std::string::npos) << record_before;
    }

    // Builds new options for each run but keeps the fixture's preferences folder, so the custom
    // level sees the campaign's progress. `file` is relative to the custom folder of the test
    // data.
    PlayedRun play_custom(const std::string& file, const Json& script) {
        Quillon::SimOptions options;
        options.prefs_dir = prefs.path();
        options.level_file = kData + "/custom/" + file;
        return run_with(options, script);
    }

    // Reads from disk on each call, so it shows what the latest run left behind and not a value
    // kept in memory.
    std::string record_now() const { return file_text(prefs.path() / "preferences.json"); }

    test_support::TempFolder prefs;
    std::string record_before;
};

// The steps that win two_guards.json by tapping its two checkpoints.
Json win_by_taps() {
    return Json::parse(R"([{"wait_until": "idle"}, {"tap": "map/scout"}, {"wait_until": "idle"},
                           {"tap": "map/keep"}, {"wait_until": "won"}, {"wait": 1.5}])");
}

// Flattens several step arrays into one, in order, because a run takes a single array of steps. An
// empty part adds nothing.
Json joined(std::initializer_list<Json> parts) {
    Json steps = Json::array();
    for (const Json& part : parts)
        for (const Json& step : part) steps.push_back(step);
    return steps;
}

// Wins the level twice so that both ways out of the won screen are used: restart after the first
// win, main after the second. The "won" snapshot is taken before the restart, so it shows the
// first win.
TEST_F(CustomLevel, isWonByTapsReplayedFromTheWonScreenAndLeftForTheMenuWithTheRecordUnchanged) {
    const PlayedRun run = play_custom(
        "two_guards.json",
        joined(
            {win_by_taps(),
             Json::parse(R"([{"snapshot": "won"}, {"press": "Canvas/success/panel/restart"}, {"wait": 1}])"),
             win_by_taps(),
             Json::parse(R"([{"press": "Canvas/success/panel/main"}, {"wait": 2}, {"snapshot": "menu"}])")}));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    EXPECT_EQ(scenes(run), (std::vector<std::string>{"start", "custom_level", "custom_level", "Main"}));
    const test_support::Snapshot won(run, "won");
    EXPECT_TRUE(won.shows_within("Canvas/success/panel/restart"));
    EXPECT_TRUE(won.shows_within("Canvas/success/panel/main"));
    EXPECT_FALSE(won.shows_within("Canvas/success/panel/next")) << "a custom level leads to no next level";
    EXPECT_FALSE(won.shows_within("Canvas/success/panel/double")) << "nor to coins for a video";
    const Json* earned = won.find("Canvas/success/panel/earned");
    // find() gives a pointer that may be null, so it is asserted before it is dereferenced.
    ASSERT_NE(earned, nullptr);
    EXPECT_EQ((*earned)["text"], "0");
    const Json* title = won.find("Canvas/hud/title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)["text"], "自制关卡");

    // The two checks complement each other: no save line may appear in the trace, and the file
    // itself must still hold the same bytes.
    EXPECT_TRUE(lines_of(run.lines, "save").empty()) << "nothing is written while the custom level is up";
    EXPECT_EQ(record_now(), record_before);
    // The menu shows the record from before: the campaign's next level and its coins.
    const test_support::Snapshot menu(run, "menu");
    // Any text in the snapshot may carry the level's name, so the test does not depend on the
    // label's path. contains() comes first to skip objects that have no text.
    bool campaign_shown = false;
    for (const Json& l : menu.lines())
        campaign_shown |=
            l.contains("text") && l["text"].get<std::string>().find("关卡 2") != std::string::npos;
    EXPECT_TRUE(campaign_shown) << "the menu offers campaign level 2 as before";
    EXPECT_EQ(run.lines.back()["coin"], 30);
    // The trace counts levels from 0, so level 1 here is the one the menu calls 2.
    EXPECT_EQ(run.lines.back()["level"], 1);
}

TEST_F(CustomLevel, aLostCustomLevelOffersReplayAndTheMenuButNoSkip) {
    // Loses twice, once to leave by replay and once to leave by the menu, so the record is
    // compared after both ways out.
    const PlayedRun run = play_custom("too_strong.json", Json::parse(R"([
        {"wait_until": "idle"}, {"tap": "map/giant"}, {"wait_until": "failed"}, {"wait": 1.5},
        {"snapshot": "failed"}, {"press": "Canvas/failed/panel/replay"}, {"wait": 1}, {"wait_until": "idle"},
        {"tap": "map/giant"}, {"wait_until": "failed"}, {"wait": 1.5},
        {"press": "Canvas/failed/panel/main"}, {"wait": 2}])"));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(scenes(run), (std::vector<std::string>{"start", "custom_level", "custom_level", "Main"}));
    const test_support::Snapshot failed(run, "failed");
    EXPECT_TRUE(failed.shows_within("Canvas/failed/panel/replay"));
    EXPECT_TRUE(failed.shows_within("Canvas/failed/panel/main"));
    EXPECT_FALSE(failed.shows_within("Canvas/failed/panel/skip"));
    EXPECT_EQ(record_now(), record_before);
}

TEST_F(CustomLevel, aLineModeFileIsPlayedInTheLineModeAndSavesNothing) {
    // Calls run_with directly, as play_custom can neither reach a file outside the custom folder
    // nor set `solution`. The script is empty, so the win comes from the solution option alone.
    Quillon::SimOptions options;
    options.prefs_dir = prefs.path();
    options.level_file = kData + "/decorations_line_level.json";
    options.solution = true;
    const PlayedRun run = run_with(options, Json::array());
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(run.lines.back()["is_win"], true);
    EXPECT_FALSE(lines_of(run.lines, "rope").empty()) << "ropes: the line mode's scene was built";
    EXPECT_TRUE(lines_of(run.lines, "save").empty());
    EXPECT_EQ(record_now(), record_before);
}

// A refused file ends the run as broken content, naming the file and the fault.
TEST_F(CustomLevel, aFileTheCheckerRefusesEndsTheRunNamingTheFileAndTheFault) {
    struct Case {
        const char* file;
        const char* fault;
    };
    // A fault is searched for as part of the message. The entries that repeat the file name also
    // pin that the fault follows it directly, and therefore which fault is reported first.
    const Case cases[] = {
        {"road_to_nowhere.json", "roads[0]"},
        {"under_the_hud.json", "lies under the HUD"},
        // Files with more faults (the editor's fixtures): the first, word for word.
        {"three_faults.json", "three_faults.json: checkpoints[1].enemy.count: a group has 1 to 4 figures"},
        {"three_faults_line.json",
         "three_faults_line.json: items[0].enemy.count: a group has 1 to 4 figures"},
        {"no_such_level.json", "no such file"},
    };
    // All files run on the same preferences folder, so the record is compared after each one to
    // tie a change to the file that caused it. EXPECT lets the loop go on after a failure.
    for (const Case& c : cases) {
        const PlayedRun run = play_custom(c.file, Json::array());
        EXPECT_EQ(run.outcome.exit_code, Quillon::kRunBrokenContent) << c.file;
        EXPECT_NE(run.outcome.message.find(std::string("custom/") + c.file), std::string::npos)
            << run.outcome.message;
        EXPECT_NE(run.outcome.message.find(c.fault), std::string::npos) << run.outcome.message;
        EXPECT_EQ(record_now(), record_before) << c.file;
    }
}

}  // namespace

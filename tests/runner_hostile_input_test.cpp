// Whole runs of the headless runner on input a careless or hostile user
// gives it: each ends with its documented status and one message naming the
// file, the place and the fault, never with an uncaught exception.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/json/record.h"
#include "game/content/simulation.h"
#include "tests/support/prefs_temp_folder.h"

namespace {

// A copy of the shipped content that a case may spoil.
struct SpoiltContent {
    // Each instance copies the shipped files into its own temporary folder, so spoiling one never
    // touches the originals or another case's copy.
    test_support::TempFolder folder;
    SpoiltContent() {
        std::filesystem::copy(QUILLON_CONTENT_DIR, folder.path(), std::filesystem::copy_options::recursive);
    }
    // Replaces the whole file, not just a part of it. The path is relative to the content folder,
    // and the folder that holds the file must already be there.
    void write(const std::string& file, const std::string& text) const {
        std::ofstream(folder.path() / file, std::ios::binary | std::ios::trunc) << text;
    }
};

struct HostileRun {
    const char* what;
    // Spoils the content or the options; `scratch` is a folder the case may fill.
    std::function<void(const SpoiltContent&, const std::filesystem::path& scratch, Quillon::SimOptions&)>
        set_up;
    int status;
    const char* message;  // a part of the message
};

TEST(RunnerHostileInput, endsWithItsStatusAndSaysWhatIsWrong) {
    using Quillon::SimOptions;
    // Each row carries a function instead of plain data, because some faults lie in files, some in
    // folders and some in the options.
    const std::vector<HostileRun> cases = {
        {"a design table of the wrong kind",
         [](const SpoiltContent& c, const std::filesystem::path&, SimOptions&) {
             // Both members are of the wrong kind, one a string and one an array holding a number;
             // the message expected is the one for the first.
             c.write("tables/missions.json", R"({"default_mission_data": "x", "line_mission_data": [1]})");
         },
         Quillon::kRunBrokenContent, "tables/missions.json: default_mission_data: expected an array"},
        {"a script that is a folder",
         [](const SpoiltContent&, const std::filesystem::path& scratch, SimOptions& o) {
             // The scratch folder itself is given as the script. It exists, so a check for
             // existence alone would let it through to the reader.
             o.script_file = scratch;
         },
         Quillon::kRunScriptFailed, ": is a folder, not a file"},
        {"a level path that is a folder",
         [](const SpoiltContent&, const std::filesystem::path& scratch, SimOptions& o) {
             // The folder has the name of a proper level file, so the path looks right until its
             // kind is checked.
             std::filesystem::create_directory(scratch / "map_0_0.json");
             o.target = (scratch / "map_0_0.json").string();
         },
         Quillon::kRunBrokenContent, "map_0_0.json: is a folder, not a file"},
        {"a preference folder that is a file",
         [](const SpoiltContent&, const std::filesystem::path& scratch, SimOptions& o) {
             // The stream is a temporary and closes at the end of the statement, so the file is
             // complete on disk before the run looks at it.
             std::ofstream(scratch / "prefs") << "not a folder";
             o.prefs_dir = scratch / "prefs";
         },
         Quillon::kRunPreferencesUnusable, "the preferences cannot be used: "},
        {"a preference file that is a folder",
         [](const SpoiltContent&, const std::filesystem::path& scratch, SimOptions& o) {
             // Here the preference folder is usable and only the file inside it is not, so the
             // message has to name preferences.json.
             std::filesystem::create_directory(scratch / "preferences.json");
             o.prefs_dir = scratch;
         },
         Quillon::kRunPreferencesUnusable, "preferences.json cannot be read (it is a folder)"},
        {"a wait longer than the run may last",
         [](const SpoiltContent&, const std::filesystem::path& scratch, SimOptions& o) {
             // The number is valid JSON and not negative, so its length against the 2 s limit is
             // the only thing wrong with the step.
             std::ofstream(scratch / "wait.json") << R"([{"wait": 1e18}])";
             o.script_file = scratch / "wait.json";
             o.max_seconds = 2.0;
         },
         Quillon::kRunScriptFailed, "step 0: a wait of 1e+18 s runs past the run's 2 s"},
    };
    for (const HostileRun& c : cases) {
        // Adds the case's description to any failure inside the loop, since the expectations are
        // shared by all rows.
        SCOPED_TRACE(c.what);
        // Content and scratch are made anew for each case; otherwise the spoilt table of the first
        // would break the later ones before they reached their own fault.
        SpoiltContent content;
        test_support::TempFolder scratch;
        SimOptions options;
        options.content_dir = content.folder.path();
        options.target = "map_0_0";
        // Runs after the defaults are set, so a case can replace the target or add options and
        // leave the rest working.
        c.set_up(content, scratch.path(), options);
        std::ostringstream trace;
        const Quillon::SimOutcome run = Quillon::run_simulation(options, trace);
        EXPECT_EQ(run.exit_code, c.status) << run.message;
        // Only a part of the message is compared, because the full text may hold the path of a
        // temporary folder that changes from run to run.
        EXPECT_NE(run.message.find(c.message), std::string::npos) << run.message;
        EXPECT_EQ(run.message.find('\n'), std::string::npos) << "one line: " << run.message;
    }
}

// The menu's start button asking for a level that does not load: the level
// is refused and the menu stays, with the file and the fault in the log.
TEST(RunnerHostileInput, aBrokenLevelAskedForByTheMenuIsRefusedAndTheMenuStays) {
    SpoiltContent content;
    std::ifstream in(content.folder.path() / "levels/map_0_0.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string level = text.str();
    const std::size_t power = level.find("\"power\": 10");
    // The edit depends on this exact text in the shipped level. If it is gone the test has to
    // stop, since replace() throws when given npos as its position.
    ASSERT_NE(power, std::string::npos);
    level.replace(power, 12, "\"power\": 1e999");
    content.write("levels/map_0_0.json", level);

    Quillon::SimOptions options;
    // No target is set, so the run goes through the start scene and the menu, and the level is
    // asked for by a button press.
    options.content_dir = content.folder.path();
    const engine::json::Json script =
        engine::json::Json::parse(R"([{"wait": 2.5}, {"press": "Canvas/start screen/btnStart"},
        {"wait": 0.5}, {"press": "Canvas/menu/btnStart"}, {"wait": 1}])");
    std::ostringstream trace;
    const Quillon::SimOutcome run = Quillon::run_simulation(options, trace, script);
    // The run finishes normally, unlike one whose own target is broken: here the script can play
    // on in the menu after the refusal.
    EXPECT_EQ(run.exit_code, Quillon::kRunFinished) << run.message;
    std::vector<std::string> scenes;
    bool refusal_logged = false;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        const engine::json::Json entry = engine::json::Json::parse(line);
        if (entry["type"] == "scene") scenes.push_back(entry["name"]);
        if (entry["type"] == "log" &&
            entry["line"].get<std::string>().find("levels/map_0_0.json: hero.power: number overflow") !=
                std::string::npos)
            refusal_logged = true;
    }
    // A level that had loaded would add a third scene, so the exact list shows that the menu was
    // never left.
    EXPECT_EQ(scenes, (std::vector<std::string>{"start", "Main"}));
    EXPECT_TRUE(refusal_logged);
}

}  // namespace

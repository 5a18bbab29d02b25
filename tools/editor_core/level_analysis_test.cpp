// The editor's engine on small fixtures whose trees are known by hand: the
// checker's fault placed on its object, and the solvers' figures.
#include "tools/editor_core/level_analysis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/prefs_temp_folder.h"

namespace {

using engine::json::Json;

// Read in binary so that the checker gets the bytes as they are on disk. A file that cannot be
// opened gives an empty text, and the failure then shows in the test's first assertion on the
// verdict.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(QUILLON_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// GoogleTest builds a new fixture object for each test, so each gets its own scratch folder and no
// test reads a level file left by another.
class EditorCore : public ::testing::Test {
  protected:
    Quillon::editor::AnalysisOptions options() const {
        Quillon::editor::AnalysisOptions o;
        o.scratch_dir = scratch.path();
        // One less than the default of 3, to keep the search short. It is still enough for the
        // line fixture, whose shortest win is two moves.
        o.line_depth = 2;
        return o;
    }
    test_support::TempFolder scratch;
};

TEST_F(EditorCore, placesEveryFaultOfTheCheckerOnTheObjectItIsAbout) {
    // The places are Json rather than strings and ints so that an expected nullptr compares equal
    // to a JSON null, as for the roads, whose messages give no name.
    struct Fault {
        Json object, kind, index, name;
        const char* message_start;
    };
    struct Case {
        const char* file;
        const char* mode;
        std::vector<Fault> faults;
    };
    const Case cases[] = {
        // The tip path is not held against the roads while one is refused.
        {"custom/road_to_nowhere.json",
         "occupation",
         {{"roads[0].to", "roads", 0, nullptr, "no checkpoint named \"cliff\""}}},
        {"custom/under_the_hud.json",
         "occupation",
         {{"checkpoints[1]", "checkpoints", 1, "scout", "lies under the HUD's Canvas/hud/title"}}},
        // The file's faults in the order of its checks, then the HUD's.
        {"custom/three_faults.json",
         "occupation",
         {{"checkpoints[1].enemy.count", "checkpoints", 1, nullptr, "a group has 1 to 4 figures"},
          {"roads[2].to", "roads", 2, nullptr, "no checkpoint named \"cliff\""},
          {"checkpoints[3]", "checkpoints", 3, "lookout", "lies under the HUD's Canvas/hud/title"}}},
        // The solution is not played while a rope is refused.
        {"custom/three_faults_line.json",
         "line",
         {{"items[0].enemy.count", "items", 0, nullptr, "a group has 1 to 4 figures"},
          {"lights[3]", "lights", 3, "d", "overlaps the hero"},
          {"ropes[1].to", "ropes", 1, nullptr, "no light named \"nowhere\""}}},
    };
    for (const Case& c : cases) {
        const Json verdict = Quillon::editor::check_level(fixture(c.file), options());
        EXPECT_EQ(verdict["accepted"], false) << c.file;
        EXPECT_EQ(verdict["mode"], c.mode) << c.file;
        // Fatal, unlike the checks around it, because the loop below indexes the verdict by the
        // expected count.
        ASSERT_EQ(verdict["faults"].size(), c.faults.size()) << verdict.dump();
        for (std::size_t i = 0; i < c.faults.size(); ++i) {
            const Json& fault = verdict["faults"][i];
            const Fault& expected = c.faults[i];
            EXPECT_EQ(fault["object"], expected.object) << fault.dump();
            EXPECT_EQ(fault["kind"], expected.kind) << fault.dump();
            EXPECT_EQ(fault["index"], expected.index) << fault.dump();
            EXPECT_EQ(fault["name"], expected.name) << fault.dump();
            // rfind from position 0 is a test for the start of the text, so the wording after it
            // may change without breaking the case.
            EXPECT_EQ(fault["message"].get<std::string>().rfind(expected.message_start, 0), 0u)
                << fault.dump();
        }
    }
    // Cut off in the middle of an object, so the parse itself fails and check_level returns before
    // any rule of the game is checked.
    const Json broken = Quillon::editor::check_level("{\"mission\": ", options());
    ASSERT_EQ(broken["faults"].size(), 1u);
    EXPECT_EQ(broken["faults"][0]["object"], nullptr) << "a fault of the whole file";
}

TEST_F(EditorCore, givesTheSolversFiguresAndTheShortestWinAsSteps) {
    const Json won = Quillon::editor::analyse_level(fixture("custom/two_guards.json"), options());
    ASSERT_EQ(won["accepted"], true) << won.dump();
    const Json& solver = won["solver"];
    EXPECT_EQ(solver["fault"], nullptr) << solver.dump();
    EXPECT_EQ(solver["winnable"], true);
    EXPECT_EQ(solver["shortest_win"], Json::parse(R"(["scout", "keep"])"));
    // One road out of every checkpoint: one way to play, and it wins.
    EXPECT_EQ(solver["play_orders"], 1);
    EXPECT_EQ(solver["winning_orders"], 1);
    // One winning order out of one, so random play wins each time.
    EXPECT_EQ(solver["measures"]["random_win"], 1.0);
    EXPECT_EQ(solver["measures"]["critical_choices"], 0);
    EXPECT_EQ(solver["closest"], Json::array());

    const Json lost = Quillon::editor::analyse_level(fixture("custom/too_strong.json"), options());
    // A level that cannot be won is still accepted: the checker's verdict and the solver's figures
    // are separate answers.
    ASSERT_EQ(lost["accepted"], true) << lost.dump();
    EXPECT_EQ(lost["solver"]["winnable"], false);
    EXPECT_EQ(lost["solver"]["shortest_win"], Json::array());
    // The single ending is lost at its first step, so one entry comes back although up to three
    // may be kept.
    EXPECT_EQ(lost["solver"]["closest"],
              Json::parse(R"([{"steps": ["giant"], "ending": "lost", "power": 5}])"))
        << lost["solver"].dump();
}

TEST_F(EditorCore, solvesALineLevelWithoutForking) {
    const Json line = Quillon::editor::analyse_level(fixture("decorations_line_level.json"), options());
    ASSERT_EQ(line["accepted"], true) << line.dump();
    EXPECT_EQ(line["mode"], "line");
    EXPECT_EQ(line["solver"]["winnable"], true) << line["solver"].dump();
    // As long as the depth set in options(), so the win is found only by the last and deepest
    // search.
    EXPECT_EQ(line["solver"]["shortest_win"].size(), 2u);
    EXPECT_EQ(line["solver"]["measures"]["mode"], "line");
}

TEST_F(EditorCore, checksAndSolvesALineLevelThatHasNoSolutionYet) {
    Json level = Json::parse(fixture("decorations_line_level.json"));
    // Kept only for its length, which the solver's own win is compared with at the end.
    const Json solution = level["solution"];
    level.erase("solution");
    const Json line = Quillon::editor::analyse_level(level.dump(), options());
    ASSERT_EQ(line["accepted"], true) << line.dump();
    EXPECT_EQ(line["provisional_solution"], true);
    EXPECT_EQ(line["solver"]["winnable"], true);
    EXPECT_EQ(line["solver"]["shortest_win"].size(), solution.size());
}

}  // namespace

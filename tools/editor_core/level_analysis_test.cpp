// The editor's engine on small fixtures whose trees are known by hand: the
// checker's fault placed on its object, and the solvers' figures.
#include "tools/editor_core/level_analysis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/prefs_temp_folder.h"

namespace {

using engine::json::Json;

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(QUILLON_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class EditorCore : public ::testing::Test {
  protected:
    Quillon::editor::AnalysisOptions options() const {
        Quillon::editor::AnalysisOptions o;
        o.scratch_dir = scratch.path();
        o.line_depth = 2;
        return o;
    }
    test_support::TempFolder scratch;
};

TEST_F(EditorCore, placesTheCheckersFaultOnTheObjectItIsAbout) {
    struct Case {
        const char* file;
        Json object, kind, index, name;
        const char* message_start;
    };
    const Case cases[] = {
        {"custom/road_to_nowhere.json", "roads[0].to", "roads", 0, nullptr, "no checkpoint named \"cliff\""},
        {"custom/under_the_hud.json", "checkpoints[1]", "checkpoints", 1, "scout", "lies under the HUD's"},
    };
    for (const Case& c : cases) {
        const Json verdict = Quillon::editor::check_level(fixture(c.file), options());
        EXPECT_EQ(verdict["accepted"], false) << c.file;
        EXPECT_EQ(verdict["mode"], "occupation");
        ASSERT_EQ(verdict["faults"].size(), 1u) << verdict.dump();
        const Json& fault = verdict["faults"][0];
        EXPECT_EQ(fault["object"], c.object) << fault.dump();
        EXPECT_EQ(fault["kind"], c.kind) << fault.dump();
        EXPECT_EQ(fault["index"], c.index) << fault.dump();
        EXPECT_EQ(fault["name"], c.name) << fault.dump();
        EXPECT_EQ(fault["message"].get<std::string>().rfind(c.message_start, 0), 0u) << fault.dump();
    }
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
    EXPECT_EQ(solver["measures"]["random_win"], 1.0);
    EXPECT_EQ(solver["measures"]["critical_choices"], 0);
    EXPECT_EQ(solver["closest"], Json::array());

    const Json lost = Quillon::editor::analyse_level(fixture("custom/too_strong.json"), options());
    ASSERT_EQ(lost["accepted"], true) << lost.dump();
    EXPECT_EQ(lost["solver"]["winnable"], false);
    EXPECT_EQ(lost["solver"]["shortest_win"], Json::array());
    EXPECT_EQ(lost["solver"]["closest"],
              Json::parse(R"([{"steps": ["giant"], "ending": "lost", "power": 5}])"))
        << lost["solver"].dump();
}

TEST_F(EditorCore, solvesALineLevelWithoutForking) {
    const Json line = Quillon::editor::analyse_level(fixture("decorations_line_level.json"), options());
    ASSERT_EQ(line["accepted"], true) << line.dump();
    EXPECT_EQ(line["mode"], "line");
    EXPECT_EQ(line["solver"]["winnable"], true) << line["solver"].dump();
    EXPECT_EQ(line["solver"]["shortest_win"].size(), 2u);
    EXPECT_EQ(line["solver"]["measures"]["mode"], "line");
}

TEST_F(EditorCore, checksAndSolvesALineLevelThatHasNoSolutionYet) {
    Json level = Json::parse(fixture("decorations_line_level.json"));
    const Json solution = level["solution"];
    level.erase("solution");
    const Json line = Quillon::editor::analyse_level(level.dump(), options());
    ASSERT_EQ(line["accepted"], true) << line.dump();
    EXPECT_EQ(line["provisional_solution"], true);
    EXPECT_EQ(line["solver"]["winnable"], true);
    EXPECT_EQ(line["solver"]["shortest_win"].size(), solution.size());
}

}  // namespace

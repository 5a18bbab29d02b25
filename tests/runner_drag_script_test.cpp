// The runner's drag step and the line mode's waiting: a rope dragged from
// light to light as a finger would, a level that counts as waiting for the
// player only once the hero has played out the move, and a level's own
// solution replayed to the won screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/content/sim_arguments.h"
#include "game/content/sim_script.h"
#include "game/content/simulation.h"
#include "tests/support/line_format_levels.h"
#include "tests/support/runner_content.h"

namespace {

using test_support::Json;

TEST(RunnerDragScript, readsADragBetweenTwoObjectsAndRefusesAnyOtherShape) {
    const auto steps =
        Quillon::read_script(Json::parse(R"([{"drag": ["map/lights/b", "map/lights/e"]}])"), "s");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, Quillon::ScriptStep::Kind::drag);
    EXPECT_EQ(steps[0].path, "map/lights/b");
    EXPECT_EQ(steps[0].to_path, "map/lights/e");
    // The shapes cover a bare string, one name, three names, and a pair of the right length whose
    // second member is a number.
    for (const char* bad : {R"([{"drag": "map/lights/b"}])", R"([{"drag": ["map/lights/b"]}])",
                            R"([{"drag": ["a", "b", "c"]}])", R"([{"drag": ["a", 3]}])"}) {
        EXPECT_THROW(Quillon::read_script(Json::parse(bad), "s"), Quillon::RunError) << bad;
    }
}

TEST(RunnerDragScript, movesTheFingerOverSeveralFramesAndLetsGoOverTheTarget) {
    using Action = Quillon::DragFrame::Action;
    // One target is only 0.1 away and the other about 3.6, so the lower bound on frames is tested
    // by the short drag and the upper bound on step length by the long one.
    for (const engine::Vec2 to : {engine::Vec2{0.1f, 0.0f}, engine::Vec2{-2.0f, -3.0f}}) {
        const std::vector<Quillon::DragFrame> frames = Quillon::drag_frames({0, 0}, to);
        ASSERT_GE(frames.size(), 8u) << "a press, several moves, a release";
        EXPECT_EQ(frames.front().action, Action::press);
        EXPECT_EQ(frames.front().at, (engine::Vec2{0, 0}));
        EXPECT_EQ(frames.back().action, Action::release);
        EXPECT_EQ(frames.back().at, to);
        // The last move already lies on the target and the release repeats that position, so
        // letting go never happens at a point the finger had not reached.
        EXPECT_EQ(frames[frames.size() - 2].at, to) << "the finger rests over the target before letting go";
        float travelled = 0.0f;
        // Starts after the press and stops before the release, so each frame visited must be a
        // move.
        for (std::size_t i = 1; i + 1 < frames.size(); ++i) {
            EXPECT_EQ(frames[i].action, Action::move);
            const float now = (frames[i].at - frames.front().at).length();
            // The distance from the start has to grow with each move, which rules out standing
            // still or turning back. It also means that just one move can lie on the target, the
            // one before the release.
            EXPECT_GT(now, travelled);
            // The long drag measures about 3.61, so steps of at most 0.26 need at least 14 moves,
            // or 16 frames with the press and the release.
            EXPECT_LE((frames[i].at - frames[i - 1].at).length(), 0.26f) << "no jumps across the map";
            travelled = now;
        }
    }
}

// The pairs hold bare light names, and the script needs full object paths. Two moves become five
// steps: an idle wait before each drag, so the hero has finished the previous move, and a wait for
// the won screen at the end.
TEST(RunnerDragScript, turnsASolutionIntoDragsBetweenTheNamedLights) {
    const Json script = Quillon::solution_script({{"b", "e"}, {"c", "f"}});
    EXPECT_EQ(script, Json::parse(R"([{"wait_until": "idle"}, {"drag": ["map/lights/b", "map/lights/e"]},
                                      {"wait_until": "idle"}, {"drag": ["map/lights/c", "map/lights/f"]},
                                      {"wait_until": "won"}])"));
    // Reading the result back ties the writer to the reader: a change of step format in one of
    // them fails here.
    EXPECT_NO_THROW(Quillon::read_script(script, "solution"));
}

// A line-mode level played headless from a file named as a line level.
struct LineRun {
    Quillon::SimOutcome outcome;
    std::vector<Json> lines;

    // Needs at least one trace line, so tests check the exit code with an ASSERT before they call
    // it.
    const Json& end() const { return lines.back(); }
    std::vector<Json> of(const char* type) const { return test_support::lines_of(lines, type); }
    bool has_sound(const std::string& name) const {
        // The default for a missing name keeps a sound line without one from throwing; it just
        // does not match a real name.
        for (const Json& l : of("sound"))
            if (l.value("name", "") == name) return true;
        return false;
    }
};

class RunnerLineLevel : public ::testing::Test {
  protected:
    // The level file is written afresh for each play, and the target is set here, so a target
    // already in the options is overwritten. Other options, such as solution, pass through.
    LineRun play(const Json& script, Quillon::SimOptions options = {}) {
        content_.write("map_1_4.json", test_support::small_line_level());
        options.target = (content_.path() / "map_1_4.json").string();
        std::ostringstream out;
        LineRun run;
        run.outcome = Quillon::run_simulation(options, out, script);
        run.lines = test_support::trace_lines(out.str());
        return run;
    }
    test_support::ContentFolder content_;
};

TEST_F(RunnerLineLevel, aDragMovesTheRopeAndIdleWaitsUntilTheHeroHasPlayedTheMoveOut) {
    const LineRun run = play(Json::parse(
        R"([{"wait_until": "idle"}, {"drag": ["map/lights/b", "map/lights/e"]}, {"wait_until": "idle"}])"));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    const std::vector<Json> ropes = run.of("rope");
    ASSERT_EQ(ropes.size(), 3u) << "both ropes as laid, then the move";
    EXPECT_EQ(ropes[2]["name"], "west_gate");
    // The drag took hold of the end at light b and left it at e, while the end at a stayed put.
    EXPECT_EQ(ropes[2]["ends"], Json::parse(R"(["a", "e"])"));
    EXPECT_TRUE(run.has_sound("绳子选取")) << "the rope picked up and laid down";
    // Idle came only after the hero had freed the captive and gone to the camp.
    EXPECT_EQ(run.end()["power"], 15);
    // The squad count and the still unwon level pin the state between moves: the captive has
    // joined, but the fight that decides the level is still to come.
    EXPECT_EQ(run.end()["squad"], 1);
    EXPECT_EQ(run.end()["is_win"], false);
    bool planned = false;
    // rfind with position 0 matches only at the start of the text, so a log line that merely
    // mentions the hero further on does not count.
    for (const Json& l : run.of("log"))
        planned = planned || l["line"].get<std::string>().rfind("hero: ", 0) == 0;
    EXPECT_TRUE(planned) << "the hero's planning shows in the trace";
}

TEST_F(RunnerLineLevel, theSolutionOptionPlaysTheLevelsOwnMovesToTheWonScreen) {
    Quillon::SimOptions options;
    options.solution = true;
    // The script is empty, so each move in this run has to come from the level's own solution.
    const LineRun run = play(Json::array(), options);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(run.end()["is_win"], true);
    // Ends at 27, against 15 after the first move alone in the test above, so the later moves were
    // played as well.
    EXPECT_EQ(run.end()["power"], 27);
}

TEST_F(RunnerLineLevel, theWrongFirstMoveLosesTheFight) {
    const LineRun run = play(Json::parse(
        R"([{"wait_until": "idle"}, {"drag": ["map/lights/c", "map/lights/f"]}, {"wait_until": "failed"}])"));
    // Losing is no failed run: the script waits for the failed screen and reaches it, so the
    // status is the same as for a win.
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(run.end()["is_win"], false);
    // Over and not won together mean a lost level; not won alone would also fit one still being
    // played.
    EXPECT_EQ(run.end()["over"], true);
}

TEST_F(RunnerLineLevel, aDragFromNothingShownIsAScriptFault) {
    // The pick-up light exists, as the drag tests above use it; the place to let go is what cannot
    // be found, and the message has to name that one.
    const LineRun run = play(Json::parse(R"([{"drag": ["map/lights/b", "map/lights/zz"]}])"));
    EXPECT_EQ(run.outcome.exit_code, Quillon::kRunScriptFailed);
    EXPECT_NE(run.outcome.message.find("map/lights/zz"), std::string::npos) << run.outcome.message;
}

TEST(RunnerSolution, isForLineLevelsOnlyAndReadFromTheCommandLine) {
    EXPECT_TRUE(Quillon::parse_sim_arguments({"--solution", "map_1_0"}).solution);
    // Without the option the flag stays false, so a line level is not solved unasked.
    EXPECT_FALSE(Quillon::parse_sim_arguments({"map_1_0"}).solution);
    Quillon::SimOptions options;
    options.target = "map_0_0";
    options.solution = true;
    std::ostringstream out;
    // Called without a script, so nothing but the solution option could have supplied the steps,
    // and its refusal is what sets the script status.
    const Quillon::SimOutcome outcome = Quillon::run_simulation(options, out);
    EXPECT_EQ(outcome.exit_code, Quillon::kRunScriptFailed);
    EXPECT_NE(outcome.message.find("no line-mode level"), std::string::npos) << outcome.message;
}

TEST(RunnerSolution, theShippedFirstLineLevelIsWonByItsSolution) {
    Quillon::SimOptions options;
    options.target = "map_1_0";
    options.solution = true;
    std::ostringstream out;
    const Quillon::SimOutcome outcome = Quillon::run_simulation(options, out);
    ASSERT_EQ(outcome.exit_code, Quillon::kRunFinished) << outcome.message;
    const std::vector<Json> lines = test_support::trace_lines(out.str());
    EXPECT_EQ(lines.back()["is_win"], true);
    bool success = false;
    // The success screen must be reported as shown; a line that mentions it with shown false is
    // not enough.
    for (const Json& l : test_support::lines_of(lines, "screen"))
        success = success || (l["name"] == "success" && l["shown"] == true);
    EXPECT_TRUE(success);
}

}  // namespace

// How a level ends for the player in the running game: reaching the
// princess wins a rescue level, a hero left with no road on sees the no-way
// notice (and the level waits), and a win on a dead end shows the won
// screen without that notice.
#include <gtest/gtest.h>

#include "tests/support/scenario_runs.h"

namespace {

using test_support::Json;
using test_support::PlayedRun;

struct EndCase {
    const char* what;
    const char* level;
    const char* tap;
    // This flag does double duty: the test compares both "is_win" and "over" with it. A lost
    // level, which is over but not won, therefore can't be written as a row here.
    bool won;
    bool no_way;
    std::vector<std::string> sounds_after_set_off;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of EndCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.what;
}

// Every tapped checkpoint is a dead end, so what differs is whether the step wins. In the last row
// power 3 beats power 2 and no road leaves the camp, yet the win must keep the notice away. In the
// captive row the tower is still there, but no road leads to it from the cage.
const EndCase kEnds[] = {
    {"reaching the princess wins a rescue level",
     R"({"mission": "SAVE", "hero": {"start": "home", "power": 3},
         "checkpoints": [{"name": "home", "at": [-3, -4]}, {"name": "tower", "at": [0, -4], "princess": {}}],
         "roads": [{"from": "home", "to": "tower"}]})",
     "tower",
     true,
     false,
     {"解救公主", "格子胜利", "关卡胜利2"}},
    {"a captive on a dead end leaves no way on",
     R"({"mission": "SAVE", "hero": {"start": "home", "power": 3},
         "checkpoints": [{"name": "home", "at": [-3, -4]}, {"name": "cage", "at": [0, -4], "captive": {"power": 2}},
                         {"name": "tower", "at": [-3, -1], "princess": {}}],
         "roads": [{"from": "home", "to": "cage"}, {"from": "home", "to": "tower"}]})",
     "cage",
     false,
     true,
     {"解救公主", "格子胜利"}},
    {"beating the last enemy on a dead end wins without the notice",
     R"({"mission": "FIGHT", "hero": {"start": "home", "power": 3},
         "checkpoints": [{"name": "home", "at": [-3, -4]}, {"name": "camp", "at": [0, -4], "enemy": {"power": 2}}],
         "roads": [{"from": "home", "to": "camp"}]})",
     "camp",
     true,
     false,
     {"战斗音效", "格子胜利", "关卡胜利2"}},
};

class ScenarioEnd : public ::testing::TestWithParam<EndCase> {
  protected:
    test_support::ContentFolder content;
};

TEST_P(ScenarioEnd, showsWhatTheLastStepLeaves) {
    const EndCase& c = GetParam();
    const Json level = Json::parse(c.level);
    // The extra wait comes after the tap steps, so a screen or sound that follows the last step
    // with a delay is still part of the run.
    const Json script = test_support::followed_by(test_support::tap_steps(level, {c.tap}, c.won),
                                                  Json::parse(R"([{"wait": 2}])"));
    const PlayedRun run = test_support::play_scenario(content, level, script);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    const Json& end = test_support::end_of(run);
    EXPECT_EQ(end["stand_point"], c.tap);
    EXPECT_EQ(end["is_win"], c.won);
    EXPECT_EQ(end["over"], c.won) << "the no-way notice does not end the level";
    EXPECT_EQ(test_support::times_shown(run, "success").size(), c.won ? 1u : 0u);
    EXPECT_EQ(test_support::screen_shown(run, "no_way"), c.no_way);
    EXPECT_FALSE(test_support::screen_shown(run, "failed"));

    std::vector<std::string> heard = test_support::sounds_heard(run);
    // Sounds up to and including the first set-off are dropped, and the rest must match the row
    // exactly, in order and number. The assertion below has to stop the test when nothing is
    // found, because set_off + 1 would then step past the end.
    const auto set_off = std::find(heard.begin(), heard.end(), "战斗开始");
    ASSERT_NE(set_off, heard.end());
    EXPECT_EQ(std::vector<std::string>(set_off + 1, heard.end()), c.sounds_after_set_off);
}

INSTANTIATE_TEST_SUITE_P(Each, ScenarioEnd, ::testing::ValuesIn(kEnds),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

}  // namespace

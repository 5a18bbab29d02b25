// A script's taps, presses and drags land where a finger would: what is on
// top at the named object's centre takes them, and a step no player could
// make ends the run naming what is there instead.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/menus_runs.h"
#include "tests/support/runner_runs.h"

namespace {

using test_support::Json;
using test_support::PlayedRun;

// The array is left open: a case that starts from the launch appends its own steps and the closing
// bracket. The three steps here are numbers 0 to 2, so whatever a case adds begins at step 3.
constexpr const char* kToTheMenu =
    R"([{"wait": 2.5}, {"press": "Canvas/start screen/btnStart"}, {"wait": 1})";

struct PointerCase {
    const char* what;
    bool from_start;  // from the app's launch; otherwise the two-fight level
    std::string script;
    const char* message;  // null: the run finishes
};

// Messages count steps from 0: the second press of the double button is the ninth step, so it is
// reported as step 8. That case and the next differ in the wait after the first press, 1 against
// 5, and only the longer one outlasts the video. The first message stops before its closing quote,
// so an object below the panel matches too.
const PointerCase kPointerCases[] = {
    {"the start button under the chapter list", true,
     std::string(kToTheMenu) + R"(, {"press": "Canvas/menu/buttons/btnChapter"}, {"wait": 1},
        {"press": "Canvas/menu/btnStart"}, {"wait": 1}])",
     "step 5: \"Canvas/menu/btnStart\" is covered by \"Canvas/chapterLayer/panel"},
    {"the start button with nothing over it", true,
     std::string(kToTheMenu) + R"(, {"press": "Canvas/menu/btnStart"}, {"wait": 1}])", nullptr},
    {"a point beyond the top of the screen", false, R"([{"wait_until": "idle"}, {"tap": [0, 40]}])",
     "step 1: the point lies off the screen"},
    {"the won screen's button under the video it started", false,
     R"([{"wait_until": "idle"}, {"tap": "map/guard"}, {"wait_until": "idle"}, {"tap": "map/pair"},
        {"wait_until": "won"}, {"wait": 1}, {"press": "Canvas/success/panel/double"}, {"wait": 1},
        {"press": "Canvas/success/panel/double"}])",
     "step 8: a simulated advert is on top of \"Canvas/success/panel/double\""},
    {"a spent button, pressed again once the video is over", false,
     R"([{"wait_until": "idle"}, {"tap": "map/guard"}, {"wait_until": "idle"}, {"tap": "map/pair"},
        {"wait_until": "won"}, {"wait": 1}, {"press": "Canvas/success/panel/double"}, {"wait": 5},
        {"press": "Canvas/success/panel/double"}, {"wait": 1}])",
     nullptr},
};

// GoogleTest finds this function by the argument's type, so it has to stay in the namespace of
// PointerCase; without it a failing case would be printed as raw bytes.
void PrintTo(const PointerCase& c, std::ostream* out) {
    *out << c.what;
}

class RunnerPointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(RunnerPointer, landsWhereAFingerWould) {
    const PointerCase& c = GetParam();
    const Json script = Json::parse(c.script);
    PlayedRun run;
    test_support::ContentFolder content;
    if (c.from_start) {
        run = test_support::run_from_start(script);
    } else {
        run = test_support::play_level_file(content, test_support::two_fight_level(), script);
    }
    if (c.message == nullptr) {
        EXPECT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    } else {
        // The exit code alone would also accept a script that failed at another step, so the
        // message has to contain the expected step and object.
        EXPECT_EQ(run.outcome.exit_code, Quillon::kRunScriptFailed);
        EXPECT_NE(run.outcome.message.find(c.message), std::string::npos) << run.outcome.message;
    }
}

// The text in `what` becomes the test's name, and GoogleTest requires these names to differ within
// the suite.
INSTANTIATE_TEST_SUITE_P(Each, RunnerPointer, ::testing::ValuesIn(kPointerCases),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

}  // namespace

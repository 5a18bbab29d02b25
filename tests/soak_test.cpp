// The soak tool's invariants, each fed what breaks it and what keeps it, and
// a short soak of the shipped game that keeps them all.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/runner_content.h"
#include "tools/soak/soak.h"

namespace {

using Quillon::soak::GameState;
using Quillon::soak::Invariants;
using test_support::Json;

// A run of the game's output lines and whether an invariant must report them; `what` also becomes
// the test's name.
struct LinesCase {
    const char* what;
    std::vector<const char*> lines;
    bool broken;
};

class SoakLines : public testing::TestWithParam<LinesCase> {};

TEST_P(SoakLines, BreakOnlyWhatAPlayerWouldCallWrong) {
    // Each case gets fresh invariants, because they remember shown screens and plates from line to
    // line, and a case must not inherit another's.
    Invariants invariants;
    std::vector<Json> lines;
    for (const char* line : GetParam().lines) lines.push_back(Json::parse(line));
    // Just the presence of a complaint is compared, not its wording, so a case can't tell which
    // invariant spoke.
    EXPECT_EQ(invariants.check_lines(lines).has_value(), GetParam().broken);
}

// Order matters within a case. A screen shown twice is wrong unless a hide or a new scene comes
// between. A plate's sprite may arrive before or after its text, and the two are judged together:
// "- 4" is wrong on an enemy plate, while "-5" is fine on a prop's. A later text replaces an
// earlier one, so "-3" followed by "7" passes once the sprite is known.
const LinesCase kLinesCases[] = {
    {"won screen shown twice",
     {R"({"type":"screen","name":"success","shown":true})",
      R"({"type":"screen","name":"success","shown":true})"},
     true},
    {"won screen shown hidden shown",
     {R"({"type":"screen","name":"success","shown":true})",
      R"({"type":"screen","name":"success","shown":false})",
      R"({"type":"screen","name":"success","shown":true})"},
     false},
    {"failed screen again in a new scene",
     {R"({"type":"screen","name":"failed","shown":true})", R"({"type":"scene","name":"map_0_1","index":2})",
      R"({"type":"screen","name":"failed","shown":true})"},
     false},
    {"hero power below zero",
     {R"({"type":"text","path":"player/plate/label","text":"-3"})",
      R"({"type":"snapshot","path":"player/plate","sprite":"ui/plate_hero"})"},
     true},
    {"enemy power below zero on a plate seen before",
     {R"({"type":"snapshot","path":"map/guard/Enemy/enemy/plate","sprite":"ui/plate_enemy"})",
      R"({"type":"text","path":"map/guard/Enemy/enemy/plate/label","text":"- 4"})"},
     true},
    {"a power below zero shown again above it",
     {R"({"type":"text","path":"player/plate/label","text":"-3"})",
      R"({"type":"text","path":"player/plate/label","text":"7"})",
      R"({"type":"snapshot","path":"player/plate","sprite":"ui/plate_hero"})"},
     false},
    {"trap prop minus sign",
     {R"({"type":"text","path":"map/stakes/Prop/prop/plate/label","text":"-5"})",
      R"({"type":"snapshot","path":"map/stakes/Prop/prop/plate","sprite":"ui/plate_prop"})"},
     false},
    {"line mode bomb halves",
     {R"({"type":"snapshot","path":"map/Item/bomb/plate","sprite":"ui/plate_prop"})",
      R"({"type":"text","path":"map/Item/bomb/plate/label","text":"-50%"})"},
     false},
    {"dragon takes soldiers",
     {R"({"type":"text","path":"map/dragon/Enemy/dragon/plate/label","text":"- 20"})"},
     false},
    {"coins below zero", {R"({"type":"text","path":"Canvas/success/panel/coinsValue","text":"-10"})"}, true},
    {"a captive gives power",
     {R"({"type":"text","path":"map/cage/Soldier/captive/plate/label","text":"+6"})"},
     false},
};

// gtest takes only letters, digits and underscores in a parameter's name, and no name twice, so
// the titles go through `case_name` and must stay distinct.
std::string lines_case_name(const testing::TestParamInfo<LinesCase>& info) {
    return test_support::case_name(info.param.what);
}

// Takes the whole table, so a row added to it becomes a test without further wiring.
INSTANTIATE_TEST_SUITE_P(Cases, SoakLines, testing::ValuesIn(kLinesCases), lines_case_name);

TEST(SoakState, SquadCoinsAndLevelCountersKeepTheirBounds) {
    Invariants invariants;
    // The first state is accepted and sets the marks for the two counters, 2 and 1. Of the states
    // after it, one has a squad of 5, one has -1 coins, and two have a counter that drops by one.
    EXPECT_FALSE(invariants.check_state({4, 30, 2, 1}));
    EXPECT_TRUE(invariants.check_state({5, 30, 2, 1}));
    // An empty squad value passes the squad check by, leaving the coins as the fault here.
    EXPECT_TRUE(invariants.check_state({std::nullopt, -1, 2, 1}));
    EXPECT_TRUE(invariants.check_state({std::nullopt, 30, 1, 1}));
    EXPECT_TRUE(invariants.check_state({std::nullopt, 30, 2, 0}));
    // A relaunch keeps the record, so the counters may not go back across it either.
    invariants.relaunched();
    // The 3 must be remembered: the 2 that follows equals the first mark, so it is wrong only
    // against this one.
    EXPECT_FALSE(invariants.check_state({std::nullopt, 40, 3, 1}));
    EXPECT_TRUE(invariants.check_state({std::nullopt, 40, 2, 1}));
}

TEST(SoakRun, AShortSoakOfTheShippedGameKeepsEveryInvariant) {
    Quillon::soak::SoakOptions options;
    options.seed = 3;
    options.frames = 4000;
    const Quillon::soak::SoakResult result = Quillon::soak::soak(options);
    // The message is evaluated only when the check fails, so an empty `broken` is never
    // dereferenced.
    EXPECT_FALSE(result.broken) << *result.broken;
    EXPECT_GE(result.frames, options.frames);
    // A soak that did nothing would break nothing, so more than ten steps must have been carried
    // out and not refused.
    EXPECT_GT(result.steps - result.refused, 10);
    EXPECT_GT(result.scenes.size(), 1u) << "the soak pressed its way out of the first scene";
}

}  // namespace

// The headless runner: a script plays a level to the end, the trace tells
// what a player saw and heard, runs repeat exactly, and broken levels,
// scripts and command lines end the run with a message.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "game/content/sim_arguments.h"
#include "game/content/simulation.h"
#include "tests/support/runner_runs.h"

namespace {

using test_support::Json;
using test_support::lines_of;
using test_support::PlayedRun;

class Runner : public ::testing::Test {
  protected:
    // Takes the level as well as the script, so a test can spoil or replace it; the options are a
    // copy, which lets one variable serve several runs.
    PlayedRun play(const Json& level, const Json& script, Quillon::SimOptions options = {}) {
        return test_support::play_level_file(content, level, script, std::move(options));
    }

    test_support::ContentFolder content;
};

// Gives the names in the order played, so tests can count repeats or look at the last. A sound
// line without a name yields the default instead of throwing.
std::vector<std::string> sounds(const std::vector<Json>& lines) {
    std::vector<std::string> names;
    for (const Json& l : lines_of(lines, "sound")) names.push_back(l.value("name", ""));
    return names;
}

TEST_F(Runner, playsAScriptToTheWonScreenAndTracesWhatThePlayerSawAndHeard) {
    const PlayedRun run = play(test_support::two_fight_level(), test_support::two_fight_script());
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    const auto scenes = lines_of(run.lines, "scene");
    // Exactly two scenes: the start scene and then the level, with no reload in between.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["name"], "start");
    EXPECT_EQ(scenes[1]["name"], "map_0_0");

    const std::vector<std::string> heard = sounds(run.lines);
    // The script sets the hero off twice, so a sound played again on the way, or left out, would
    // change the count.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "战斗开始"), 2) << "one set-off per tap";
    EXPECT_EQ(heard.back(), "关卡胜利2");

    const auto screens = lines_of(run.lines, "screen");
    // Asserted first, because back() on an empty list is undefined.
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back()["name"], "success");
    EXPECT_EQ(screens.back()["shown"], true);

    // The label changes during the run, so any text line with this value will do; by the end it
    // has moved on from 14.
    bool power_shown = false;
    for (const Json& t : lines_of(run.lines, "text"))
        power_shown |= t["path"] == "player/plate/label" && t["text"] == "14";
    EXPECT_TRUE(power_shown) << "the hero's label after the first fight (10 + 4)";

    const auto begun = run.analytics("mission_begin");
    const auto completed = run.analytics("mission_complete");
    ASSERT_EQ(begun.size(), 1u);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(begun[0]["args"], Json::parse(R"({"mission": "默认模式"})"));
    EXPECT_EQ(completed[0]["args"], Json::parse(R"({"mission": "默认模式"})"));
    // Equal times tie the report to the won screen: one sent a frame later would carry another
    // time.
    EXPECT_EQ(completed[0]["t"], screens.back()["t"]) << "completed as the won screen comes up";
    EXPECT_FALSE(lines_of(run.lines, "save").empty());

    const Json& end = run.lines.back();
    EXPECT_EQ(end["type"], "end");
    // After the first fight the hero stood at 14, so the remaining 12 were gained in what
    // followed.
    EXPECT_EQ(end["power"], 26);
    EXPECT_EQ(end["is_win"], true);
    EXPECT_EQ(end["over"], true);
    EXPECT_EQ(end["stand_point"], "pair");
    EXPECT_GT(end["coin"].get<int>(), 0);
    // Compares each line with the one before it, hence the start at 1. Equal times are allowed,
    // since several things can happen in one frame.
    for (std::size_t i = 1; i < run.lines.size(); ++i) {
        const double before = run.lines[i - 1]["t"];
        const double now = run.lines[i]["t"];
        EXPECT_LE(before, now) << "line " << i;
    }
}

TEST_F(Runner, waitsUntilIdleAlsoWhenTheHeroDiesOnItsWay) {
    // A thorn costs more than the hero has: it falls on the road and never
    // stands again, but the failed screen waits for the player.
    const Json level = Json::parse(R"({
      "mission": "FIGHT",
      "hero": {"start": "home", "power": 3},
      "checkpoints": [
        {"name": "home", "at": [-3, -4]},
        {"name": "guard", "at": [1, -4], "enemy": {"power": 1}}
      ],
      "roads": [{"from": "home", "to": "guard", "thorn": {"power": 5}}],
      "tips": ["guard"]
    })");
    // The first wait lets the level come to rest before the tap; the second is the one under test,
    // as it begins while the hero walks towards a thorn of 5 with a power of 3.
    const Json script = Json::parse(R"([{"wait_until": "idle"}, {"tap": "map/guard"},
                                         {"wait_until": "idle"}])");
    const PlayedRun run = play(level, script);
    // If idle asked for a standing hero, the goal would never be met and the run would end at its
    // time limit with the script status instead.
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(run.lines.back()["is_win"], false);
    EXPECT_EQ(run.lines.back()["over"], true);
}

TEST_F(Runner, givesTheSameTraceForTheSameSeedContentAndScript) {
    Quillon::SimOptions options;
    options.seed = 77;
    const PlayedRun first = play(test_support::two_fight_level(), test_support::two_fight_script(), options);
    const PlayedRun second = play(test_support::two_fight_level(), test_support::two_fight_script(), options);
    ASSERT_EQ(first.outcome.exit_code, Quillon::kRunFinished) << first.outcome.message;
    // The whole trace text is compared, so a change in times, order or formatting fails as well as
    // a change in events.
    EXPECT_EQ(first.trace, second.trace);
}

// The trace alone shows nothing that the seed decides; with --trace-random
// it also tells every figure animation started and every random pick, so
// seeds that differ only above the low 32 bits give different traces. The
// option only adds lines: without them the trace is the plain one.
TEST_F(Runner, tracesAnimationsAndRandomPicksWhenAskedAndSoTellSeedsApart) {
    // Level and script stay the same for the four runs, so any difference between them comes from
    // the seed or the tracing option.
    auto run_with = [&](std::uint64_t seed, bool trace_random) {
        Quillon::SimOptions options;
        options.seed = seed;
        options.trace_random = trace_random;
        return play(test_support::two_fight_level(), test_support::two_fight_script(), options);
    };
    const PlayedRun plain_1 = run_with(1, false);
    // 4294967297 is 2^32 + 1, so its low 32 bits equal seed 1. A seed cut to 32 bits anywhere on
    // its way would make the two traced runs identical.
    const PlayedRun plain_2 = run_with(4294967297ull, false);
    const PlayedRun traced_1 = run_with(1, true);
    const PlayedRun traced_2 = run_with(4294967297ull, true);
    ASSERT_EQ(traced_1.outcome.exit_code, Quillon::kRunFinished) << traced_1.outcome.message;
    EXPECT_EQ(traced_1.lines.back()["is_win"], true) << "the traced picks do not keep the level from idling";
    // Holds the other half of the rule: without the option, two different seeds leave the same
    // trace.
    EXPECT_EQ(plain_1.trace, plain_2.trace);
    EXPECT_NE(traced_1.trace, traced_2.trace);

    const auto animations = lines_of(traced_1.lines, "animation");
    ASSERT_FALSE(animations.empty());
    bool hero_ran = false;
    for (const Json& a : animations) {
        // Checks the kind of each member, not its value, so the line format is pinned while the
        // figures stay free to change.
        EXPECT_TRUE(a["path"].is_string() && a["name"].is_string() && a["track"].is_number() &&
                    a["loop"].is_boolean())
            << a.dump();
        hero_ran = hero_ran || (a["path"] == "player/figure" && a["loop"] == true);
    }
    EXPECT_TRUE(hero_ran) << "the hero's looping animations are among them";
    const auto picks = lines_of(traced_1.lines, "random");
    ASSERT_FALSE(picks.empty());
    for (const Json& p : picks) {
        // The upper end is left out: a range of 0 to 3 may give 0, 1 or 2. The separate test
        // against min covers an empty range such as 3 to 3, which gives 3.
        const int min = p["range"][0], max = p["range"][1], value = p["value"];
        EXPECT_TRUE(value == min || (value >= min && value < max)) << p.dump();
    }

    // Dropping the two added kinds must give back the plain run line for line, which shows that
    // tracing neither draws extra picks nor shifts any time.
    std::vector<Json> without;
    for (const Json& l : traced_1.lines)
        if (l["type"] != "animation" && l["type"] != "random") without.push_back(l);
    EXPECT_EQ(without, plain_1.lines);
}

TEST_F(Runner, pressesTheHudsButtonsAsWiredInTheScene) {
    const PlayedRun run =
        play(test_support::two_fight_level(),
             Json::parse(R"([{"wait": 0.5}, {"press": "Canvas/hud/btnRestart"}, {"wait": 0.5}])"));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const auto scenes = lines_of(run.lines, "scene");
    // The start scene, the level, and the level once more after the press.
    ASSERT_EQ(scenes.size(), 3u) << "the restart loads the level again";
    EXPECT_EQ(scenes[2]["name"], "map_0_0");
    const std::vector<std::string> heard = sounds(run.lines);
    EXPECT_NE(std::find(heard.begin(), heard.end(), "重新开始"), heard.end());
}

TEST_F(Runner, keepsTheRecordInThePreferenceFolderFromOneRunToTheNext) {
    Quillon::SimOptions options;
    // Both runs name the same folder, so the second starts from what the first saved.
    options.prefs_dir = content.path() / "prefs";
    const PlayedRun first = play(test_support::two_fight_level(), test_support::two_fight_script(), options);
    // The empty script wins nothing, so the coins at its end can only be those read from the
    // folder. The same level and script leave more than 0 coins in the first test, so the match is
    // not between two empty records.
    const PlayedRun second = play(test_support::two_fight_level(), Json::array(), options);
    ASSERT_EQ(second.outcome.exit_code, Quillon::kRunFinished) << second.outcome.message;
    EXPECT_EQ(second.lines.back()["coin"], first.lines.back()["coin"]);
}

TEST_F(Runner, refusesABrokenLevelWithTheFileAndTheFault) {
    Json level = test_support::two_fight_level();
    // Spoils the second road of a copy of the level. The message counts from 0 like the JSON, so
    // it has to say roads[1].
    level["roads"][1]["to"] = "nowhere";
    const PlayedRun run = play(level, Json::array());
    EXPECT_EQ(run.outcome.exit_code, Quillon::kRunBrokenContent);
    EXPECT_NE(run.outcome.message.find("map_0_0.json: roads[1].to: no checkpoint named \"nowhere\""),
              std::string::npos)
        << run.outcome.message;
}

TEST_F(Runner, refusesASceneNameThatLeadsNowhere) {
    Quillon::SimOptions options;
    options.target = "map_0_999";
    std::ostringstream out;
    // Calls the runner directly, because play() would write a level file and aim the run at it,
    // while this test needs a bare name.
    const Quillon::SimOutcome outcome = Quillon::run_simulation(options, out, Json::array());
    EXPECT_EQ(outcome.exit_code, Quillon::kRunBrokenContent);
    EXPECT_NE(outcome.message.find("map_0_999"), std::string::npos) << outcome.message;
}

struct BrokenScript {
    const char* what;
    const char* script;
    // Most rows fail on the step itself and keep a roomy 60 s; the goal that is never reached gets
    // 3 s, so its run ends soon.
    double max_seconds;
    const char* message;
};

const BrokenScript kBrokenScripts[] = {
    {"a step of no known kind", R"([{"jump": 1}])", 60, "script: step 0: expected {\"tap\""},
    {"a step with two members", R"([{"wait": 1, "tap": "map/guard"}])", 60,
     "a step is an object with one member"},
    {"a negative wait", R"([{"wait": -1}])", 60, "script: step 0: expected"},
    {"a goal of no known kind", R"([{"wait_until": "lunch"}])", 60, "\"lunch\" is not idle, won or failed"},
    {"a tap on no object", R"([{"wait": 0.1}, {"tap": "map/attic"}])", 60,
     "step 1: no shown object \"map/attic\""},
    {"a press on no button", R"([{"press": "map/guard"}])", 60, "step 0: \"map/guard\" is no button"},
    {"a goal not reached in time", R"([{"wait_until": "won"}])", 3, "step 0: won not reached within"},
};

class RunnerScripts : public Runner, public ::testing::WithParamInterface<BrokenScript> {};

TEST_P(RunnerScripts, endTheRunWithAMessage) {
    Quillon::SimOptions options;
    options.max_seconds = GetParam().max_seconds;
    // Each script is valid JSON, so parsing succeeds here and the fault is left for the runner to
    // find.
    const PlayedRun run = play(test_support::two_fight_level(), Json::parse(GetParam().script), options);
    EXPECT_EQ(run.outcome.exit_code, Quillon::kRunScriptFailed);
    // Several expected texts include the step number, which counts from 0: the tap on a missing
    // object follows a wait and is step 1.
    EXPECT_NE(run.outcome.message.find(GetParam().message), std::string::npos) << run.outcome.message;
}

// The descriptions contain spaces, which test names may not, so case_name turns them into usable
// ones.
INSTANTIATE_TEST_SUITE_P(Each, RunnerScripts, ::testing::ValuesIn(kBrokenScripts),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

TEST(RunnerArguments, readEveryOption) {
    // The target is the one argument without an option name, and it comes after --trace-random,
    // which must not take it as its value.
    const Quillon::SimOptions o = Quillon::parse_sim_arguments(
        {"--seed", "9", "--prefs", "p", "--content", QUILLON_CONTENT_DIR, "--ads", "slow+no-reward",
         "--store", "slow+failure", "--script", "s.json", "--until", "won", "--max-seconds", "12.5",
         "--trace-random", "map_0_3"});
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.prefs_dir, std::filesystem::path("p"));
    EXPECT_EQ(o.content_dir, std::filesystem::path(QUILLON_CONTENT_DIR));
    EXPECT_EQ(o.ads, "slow+no-reward");
    EXPECT_EQ(o.store, "slow+failure");
    EXPECT_EQ(o.script_file, std::filesystem::path("s.json"));
    // The word on the command line is turned into a goal here, so a wrong word is refused before
    // any run starts.
    EXPECT_EQ(o.until, Quillon::RunGoal::won);
    EXPECT_DOUBLE_EQ(o.max_seconds, 12.5);
    EXPECT_EQ(o.target, "map_0_3");
    EXPECT_TRUE(o.trace_random);
    // The flag is off unless given, which keeps ordinary traces free of the extra lines.
    EXPECT_FALSE(Quillon::parse_sim_arguments({"map_0_3"}).trace_random);
}

TEST(RunnerArguments, refuseWhatTheyCannotRead) {
    // The rows cover missing values, values of the wrong kind or range, an unknown option and a
    // second target. In "slow+later" the first half is valid, so each part of a combined mode has
    // to be checked.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"--seed"}, "--seed: 1 required N missing"},
        {{"--seed", "x1", "map_0_0"}, "--seed: \"x1\" is not a whole number"},
        {{"--until", "soon", "map_0_0"}, "--until: \"soon\" is not idle, won or failed"},
        {{"--until"}, "--until: 1 required won|failed|idle missing"},
        {{"--ads", "always", "map_0_0"}, "--ads: \"always\" is not one of default, no-fill"},
        {{"--ads", "slow+later", "map_0_0"}, "--ads: \"slow+later\" is not one of"},
        {{"--store", "slow+free", "map_0_0"}, "--store: \"slow+free\" is not one of default, success"},
        {{"--max-seconds", "-3", "map_0_0"}, "--max-seconds: \"-3\" is below 0"},
        {{"--max-seconds", "inf", "map_0_0"}, "--max-seconds: \"inf\" is too large"},
        {{"--fast", "map_0_0"}, "not expected: --fast"},
        {{"map_0_0", "map_0_1"}, "not expected: map_0_1"},
    };
    for (const auto& [arguments, message] : cases) {
        // Uses try and catch where EXPECT_THROW would check only the type, because the wording has
        // to be compared too.
        try {
            Quillon::parse_sim_arguments(arguments);
            // Reached only when the arguments were accepted without an exception; the loop then
            // goes on with the next row.
            ADD_FAILURE() << message << ": accepted";
        } catch (const Quillon::RunError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace

// Adverts and analytics in the headless runner: the start scene starts the
// advertising service, a tip bought by video is granted only when the video
// rewards, the trace tells what the mediation and the analytics service
// recorded, and the analytics file is kept beside the preferences.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/analytics/analytics.h"
#include "game/content/sim_services.h"
#include "tests/support/prefs_temp_folder.h"
#include "tests/support/runner_runs.h"

namespace {

using test_support::Json;
using test_support::PlayedRun;

// Asks for a tip with none held, which offers a video, once the adverts
// have had a second to start and load; then plays on.
Json tip_by_video_script(double seconds_after) {
    return Json::array({Json{{"wait", 1.0}}, Json{{"press", "Canvas/hud/tipsGroup/btnTips"}},
                        Json{{"wait", seconds_after}}});
}

class RunnerAdverts : public ::testing::Test {
  protected:
    // Options come by value and are moved on, so a test that passes its own variable keeps it and
    // can change one setting before a second play. Both plays of such a test use the one content
    // folder of the fixture.
    PlayedRun play(const Json& script, Quillon::SimOptions options = {}) {
        return test_support::play_level_file(content, test_support::two_fight_level(), script,
                                             std::move(options));
    }
    test_support::ContentFolder content;
};

TEST_F(RunnerAdverts, startTheServicesInTheStartSceneBeforeTheLevelBegins) {
    const PlayedRun run = play(Json::array({Json{{"wait", 1.0}}}));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const auto analytics = test_support::lines_of(run.lines, "analytics");
    // An ASSERT, because the lines below index up to entry 3 and a shorter trace has to end the
    // test here.
    ASSERT_GE(analytics.size(), 4u);
    EXPECT_EQ(analytics[0]["call"], "start");
    EXPECT_EQ(analytics[1]["call"], "profile");
    // The trace carries this fixed text in place of the real id. The comparison of two fresh
    // preference folders further down depends on it, since a real id would make the traces differ.
    EXPECT_EQ(analytics[1]["args"]["account_id"], "<device id>");
    EXPECT_EQ(analytics[3]["call"], "mission_begin");
    EXPECT_EQ(analytics[3]["started"], true);
    ASSERT_EQ(run.adverts("started").size(), 1u);
    // The formats are gathered in trace order, so the comparison pins the sequence as well as the
    // set: the interstitial has to load before the rewarded video.
    std::vector<std::string> loaded;
    for (const Json& l : run.adverts("loaded")) loaded.push_back(l["format"]);
    EXPECT_EQ(loaded, (std::vector<std::string>{"interstitial", "rewarded-video"}))
        << "placements are prepared once the mediation has started";
    // Each line is searched as dumped text, so the key would be found in whichever field or nested
    // object it turned up.
    for (const Json& l : test_support::lines_of(run.lines, "ad"))
        EXPECT_EQ(l.dump().find("0123456789abcdef0123456789abcdef"), std::string::npos) << "the app key";
}

// The mode is handed to the run as its advert option; the two flags are what the trace must then
// show. A video can be shown without rewarding, but no row rewards without showing.
struct VideoCase {
    const char* mode;
    bool shown;
    bool rewarded;
};

const VideoCase kVideoCases[] = {
    {"default", true, true},
    {"no-reward", true, false},
    {"slow", true, true},  // asked for before it has loaded: shown once it has
    {"slow+no-reward", true, false},
    {"no-fill", false, false},
    {"init-fail", false, false},
};

// Joins the fixture's play() with the parameter access that TEST_P needs, so each mode runs on its
// own fixture and content folder.
class RunnerVideoModes : public RunnerAdverts, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(RunnerVideoModes, grantATipBoughtByVideoOnlyWhenTheVideoRewards) {
    const VideoCase& c = GetParam();
    Quillon::SimOptions options;
    options.ads = c.mode;
    // The 14 s after the press must cover the slow modes too, where the video first has to load
    // and then play to its end before the closed line can be expected.
    const PlayedRun run = play(tip_by_video_script(14.0), options);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    EXPECT_EQ(run.adverts("shown").size(), c.shown ? 1u : 0u);
    EXPECT_EQ(run.adverts("rewarded").size(), c.rewarded ? 1u : 0u);
    EXPECT_EQ(run.last_record()["tips_count"], c.rewarded ? 1 : 0);
    const auto earned = run.analytics("custom");
    // Id and parameters must both match. The count is the text "1", so a numeric 1 would not
    // compare equal.
    const bool tip_reported = std::any_of(earned.begin(), earned.end(), [](const Json& l) {
        return l["args"]["id"] == "看广告获得关卡提示" && l["args"]["parameters"] == Json{{"第1关", "1"}};
    });
    // Comparing with the flag checks both directions: a rewarded video must be reported, and a
    // video that failed or did not reward must leave no such report.
    EXPECT_EQ(tip_reported, c.rewarded);
    EXPECT_EQ(run.analytics("payment_request").size(), c.rewarded ? 1u : 0u) << "a granted video is paid for";
    if (c.shown) {
        // A video that gives no reward still closes, and its closed line has to say so. In the
        // no-reward mode one closed line is expected with rewarded false.
        const auto closed = run.adverts("closed");
        ASSERT_EQ(closed.size(), 1u);
        EXPECT_EQ(closed[0]["rewarded"], c.rewarded);
    }
    // The mode is wrapped in a std::string because == between two char pointers would compare
    // addresses, not text.
    if (std::string(c.mode) == "no-fill") {
        EXPECT_FALSE(run.adverts("load-failed").empty());
    }
    if (std::string(c.mode) == "init-fail") {
        EXPECT_EQ(run.adverts("start-failed").size(), 1u);
    }
}

// Test names may hold only letters, digits and underscores, so a mode such as "slow+no-reward"
// goes through case_name first.
INSTANTIATE_TEST_SUITE_P(Each, RunnerVideoModes, ::testing::ValuesIn(kVideoCases),
                         [](const auto& param) { return test_support::case_name(param.param.mode); });

TEST_F(RunnerAdverts, grantTheTipWhenTheVideoHasPlayedItsSeconds) {
    const PlayedRun run = play(tip_by_video_script(5.0));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const auto shown = run.adverts("shown");
    const auto rewarded = run.adverts("rewarded");
    // Both sizes are asserted before the first entries are read for the time difference, which may
    // be off from 3 s by at most 0.05 s.
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(rewarded.size(), 1u);
    // The shipped settings play a 3 s video.
    EXPECT_NEAR(rewarded[0]["t"].get<double>() - shown[0]["t"].get<double>(), 3.0, 0.05);

    // The script ends 2.5 s after the press, short of the video's 3 s, so this run stops while the
    // video is still on screen. Together the two runs bracket the moment of the grant.
    const PlayedRun early = play(tip_by_video_script(2.5));
    EXPECT_TRUE(early.adverts("rewarded").empty());
    EXPECT_EQ(early.last_record()["tips_count"], 0) << "nothing is granted while the video plays";
}

TEST_F(RunnerAdverts, waitForIdleOnlyOnceTheVideoHasClosed) {
    const Json script = Json::array(
        {Json{{"wait", 1.0}}, Json{{"press", "Canvas/hud/tipsGroup/btnTips"}}, Json{{"wait_until", "idle"}}});
    const PlayedRun run = play(script);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const auto closed = run.adverts("closed");
    // A run that ended while the video still played would have no closed line, so finding one
    // shows that the idle goal held out for the video.
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_GE(run.lines.back()["t"].get<double>(), closed[0]["t"].get<double>());
    EXPECT_EQ(run.last_record()["tips_count"], 1);
}

TEST_F(RunnerAdverts, giveTheSameTraceInFreshPreferenceFoldersAndKeepTheEventsThere) {
    test_support::TempFolder first_prefs;
    test_support::TempFolder second_prefs;
    Quillon::SimOptions options;
    options.prefs_dir = first_prefs.path();
    const PlayedRun first = play(tip_by_video_script(8.0), options);
    // Only the folder changes between the two runs. Sharing one would let the second run find what
    // the first had stored, and the traces could differ for that reason alone.
    options.prefs_dir = second_prefs.path();
    const PlayedRun second = play(tip_by_video_script(8.0), options);
    ASSERT_EQ(first.outcome.exit_code, Quillon::kRunFinished) << first.outcome.message;
    // Guards the comparison below: two traces that stopped before the payment was reported could
    // be equal without covering those events.
    ASSERT_FALSE(first.analytics("payment_success").empty()) << "the script reaches the paid reports";
    EXPECT_EQ(first.trace, second.trace) << "device ids and wall-clock times must not leak into the trace";
    // Order ids are seconds of the run's own clock, which starts at a fixed instant.
    const auto requests = first.analytics("payment_request");
    ASSERT_EQ(requests.size(), 1u);
    // The id is rounded to the nearest second, not cut: with a whole start value S, a request at t
    // = 4.6 gets S + 5.
    EXPECT_EQ(requests[0]["args"]["order_id"],
              std::to_string(std::llround(Quillon::kRunWallClockStart + requests[0]["t"].get<double>())));

    // The file holds the same events as the trace, in order.
    std::ifstream file(first_prefs.path() / engine::Analytics::kEventFileName);
    ASSERT_TRUE(file) << "the analytics file beside the preferences";
    std::vector<std::string> in_file;
    // Json::parse throws on an incomplete line, so reading the types also requires each line of
    // the file to be whole JSON.
    for (std::string line; std::getline(file, line);) in_file.push_back(Json::parse(line)["type"]);
    std::vector<std::string> in_trace;
    for (const Json& l : test_support::lines_of(first.lines, "analytics")) in_trace.push_back(l["call"]);
    // Only the event names and their order are compared here, not the arguments.
    EXPECT_EQ(in_file, in_trace);
}

TEST_F(RunnerAdverts, startANewLineAfterAnEventFileTornMidLine) {
    test_support::TempFolder prefs;
    const std::filesystem::path events = prefs.path() / engine::Analytics::kEventFileName;
    // What a crash or a full disk leaves: the last line cut short.
    std::ofstream(events, std::ios::binary) << R"({"type":"start"})"
                                            << "\n"
                                            << R"({"type":"cust)";
    Quillon::SimOptions options;
    options.prefs_dir = prefs.path();
    const PlayedRun run = play(tip_by_video_script(8.0), options);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    std::ifstream file(events);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // Two lines were there before the run, so a third is the least that shows the run added
    // something.
    ASSERT_GE(lines.size(), 3u);
    // An exact match shows that the line was ended before the first new event was written;
    // appending straight after the torn text would have run the two together and spoilt both.
    EXPECT_EQ(lines[1], R"({"type":"cust)") << "the torn line stays as it was";
    std::size_t whole = 0;
    // With exceptions turned off, a bad line parses to a discarded value, which is no object and
    // adds 0. A file of 10 lines therefore has to give 8, as the first two are left out.
    for (std::size_t i = 2; i < lines.size(); ++i) whole += Json::parse(lines[i], nullptr, false).is_object();
    EXPECT_EQ(whole, lines.size() - 2) << "every event of the new run is a whole line";
    // Matching the trace's count shows that no event was lost or written twice because of the torn
    // line.
    EXPECT_EQ(whole, test_support::lines_of(run.lines, "analytics").size());
}

}  // namespace

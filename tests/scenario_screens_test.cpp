// The level screens as a player uses them in the running game: a held tip
// numbers the way ahead, the restart button and the won screen space out
// interstitials by their cadences, every tenth first win offers a skin for
// a video, a video skips a level or doubles the coins of a win.
#include <gtest/gtest.h>

#include "tests/support/prefs_temp_folder.h"
#include "tests/support/scenario_runs.h"

namespace {

using test_support::Json;
using test_support::PlayedRun;

// The hero (10) beats a guard (4), then a pair (12): won in two taps.
const Json kLevel = test_support::two_fight_level();

// A run whose preference folder holds the record `change` leaves.
class ScenarioScreens : public ::testing::Test {
  protected:
    // Call it before play(), which hands the same folder to the run. The change edits a record
    // that already has its chapter and skin lists, since callers index into them.
    void seed(const std::function<void(Json&)>& change) { test_support::seed_record(prefs.path(), change); }

    // The index counts levels from 0, so 2 plays as level 3, while the map itself is whatever
    // level is passed in. Several runs in one test share the preference folder, so a later one
    // starts from what an earlier one saved.
    PlayedRun play(const Json& script, int index = 0, const Json& level = kLevel) {
        Quillon::SimOptions options;
        options.prefs_dir = prefs.path();
        return test_support::play_scenario(content, level, script, options, index);
    }

    test_support::ContentFolder content;
    test_support::TempFolder prefs;
};

// The order matters: 10 would not beat the pair's 12, but after the guard the hero has 10 + 4 =
// 14.
Json win_script() {
    return test_support::tap_steps(kLevel, {"guard", "pair"}, true);
}

TEST_F(ScenarioScreens, aUsedTipNumbersTheCheckpointsStillAhead) {
    // Exactly one tip in stock, so the count of 0 checked at the end shows that the press used it
    // up.
    seed([](Json& record) { record["tips_count"] = 1; });
    const PlayedRun run = play(test_support::followed_by(
        Json::parse(R"([{"wait": 0.5}, {"press": "Canvas/hud/tipsGroup/btnTips"}, {"wait": 0.5}])"),
        test_support::tap_steps(kLevel, {"guard"}, false)));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    const auto used = run.analytics("custom");
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]["args"]["id"], "使用关卡提示");
    // The parameter's key names the level counted from 1 although index 0 was played, and its
    // value is the string "1", not a number.
    EXPECT_EQ(used[0]["args"]["parameters"], Json({{"第1关", "1"}}));
    EXPECT_EQ(run.last_record()["tips_count"], 0);
    // Shown when the tip is used: the guard is next (1), the pair after it
    // (2); once the guard is reached the pair is next.
    EXPECT_EQ(test_support::texts_at(run, "map/guard/tips/Text").back(), "1");
    // The texts are compared in order: the 3 is there before the tip numbers the pair 2, and
    // reaching the guard then turns it into 1.
    EXPECT_EQ(test_support::texts_at(run, "map/pair/tips/Text"), (std::vector<std::string>{"3", "2", "1"}));
}

// The level here is the index counted from 0, one less than the number in the words: 12 is level
// 13. An empty list of presses means that no advert may be shown at all.
struct RestartCadence {
    const char* what;
    int level;
    bool remove_ads;
    std::vector<int> presses_with_advert;  // 1-based, of five presses
};

void PrintTo(const RestartCadence& c, std::ostream* out) {
    *out << c.what;
}

// The rows cover the different cadences by level, and the last repeats level 1 with adverts
// removed, so that only the flag can account for the missing ones.
const RestartCadence kRestartCadences[] = {
    {"level 1 shows one after every second restart", 0, false, {2, 4}},
    {"level 3 never shows one", 2, false, {}},
    {"level 13 shows one after every fifth restart", 12, false, {5}},
    {"level 15 shows one after every second restart", 14, false, {2, 4}},
    {"removed adverts show none", 0, true, {}},
};

class ScenarioRestartCadence : public ScenarioScreens,
                               public ::testing::WithParamInterface<RestartCadence> {};

TEST_P(ScenarioRestartCadence, spacesInterstitialsOut) {
    const RestartCadence& c = GetParam();
    seed([&](Json& record) { record["remove_ads"] = c.remove_ads; });
    // A shown interstitial plays 2 s and the next one loads in 0.5 s.
    Json script = Json::array({Json{{"wait", 1.0}}});
    for (int i = 0; i < 5; ++i) {
        script.push_back(Json{{"press", "Canvas/hud/btnRestart"}});
        // Three seconds outlast the 2 s advert and the 0.5 s load after it. With a shorter wait a
        // press could come before the next advert is ready, and the cadence would look wrong.
        script.push_back(Json{{"wait", 3.0}});
    }
    const PlayedRun run = play(script, c.level);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    // Six loads are the first one and one for each of the five presses. If a press were lost, the
    // numbering below would shift.
    ASSERT_EQ(test_support::scene_loads(run, "map_0_" + std::to_string(c.level)), 6) << "each press reloads";

    std::vector<double> presses;
    for (const Json& s : test_support::lines_of(run.lines, "sound"))
        if (s["name"] == "重新开始") presses.push_back(s["t"]);
    ASSERT_EQ(presses.size(), 5u);
    // The advert is asked for by the press itself, whose line the trace
    // writes before the frame that plays the press's sound.
    constexpr double kFrame = 1.0 / 60.0;
    std::vector<int> with_advert;
    for (const Json& shown : test_support::adverts_of(run, "interstitial", "shown")) {
        const double t = shown["t"].get<double>() + kFrame;
        // The count of presses up to the advert's time is the 1-based number of the press that
        // caused it. With presses at 1.0, 4.0 and 7.0, an advert at 3.983 becomes 3.9997 with the
        // frame added; the extra 0.001 lifts it past 4.0, giving 2. Without that slack, rounding
        // in the times could give 1.
        with_advert.push_back(
            static_cast<int>(std::upper_bound(presses.begin(), presses.end(), t + 0.001) - presses.begin()));
    }
    EXPECT_EQ(with_advert, c.presses_with_advert);
}

INSTANTIATE_TEST_SUITE_P(Each, ScenarioRestartCadence, ::testing::ValuesIn(kRestartCadences),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

TEST_F(ScenarioScreens, everySecondWonScreenShowsAnInterstitial) {
    // Level 3, whose restarts show no advert of their own.
    Json script = win_script();
    // With the win before the loop this makes three won screens, enough to show that the first and
    // third stay free of adverts. Replays of the same level count too.
    for (int again = 0; again < 2; ++again) {
        // The second won screen's advert covers it for two seconds.
        script.push_back(Json{{"wait", 3.0}});
        script.push_back(Json{{"press", "Canvas/success/panel/restart"}});
        script = test_support::followed_by(script, win_script());
    }
    // Leaves time for an advert on the third won screen to show up in the trace, where the count
    // of one would catch it.
    script.push_back(Json{{"wait", 3.0}});
    const PlayedRun run = play(script, 2);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    const std::vector<double> won = test_support::times_shown(run, "success");
    ASSERT_EQ(won.size(), 3u);
    const auto shown = test_support::adverts_of(run, "interstitial", "shown");
    ASSERT_EQ(shown.size(), 1u);
    // No frame is added here, unlike for the restart presses: the advert and the won screen carry
    // the same time.
    EXPECT_DOUBLE_EQ(shown[0]["t"].get<double>(), won[1]) << "with the second won screen";
}

// The step is the bar's percentage as the record stores it, and a first win adds 10. The two flags
// are put into the record before the run.
struct SkinOfferCase {
    const char* what;
    int step_before;
    bool level_passed;
    bool every_skin_owned;
    bool offered;
    int step_after;
};

void PrintTo(const SkinOfferCase& c, std::ostream* out) {
    *out << c.what;
}

// From 90 a first win reaches 100 and the bar starts again at 0, even when every skin is owned and
// nothing can be offered; from 80 it stops at 90. A level already passed leaves 90 as it is.
const SkinOfferCase kSkinOffers[] = {
    {"the tenth first win fills the bar and offers a skin", 90, false, false, true, 0},
    {"a first win short of the tenth fills the bar a step", 80, false, false, false, 90},
    {"a replayed level adds no step", 90, true, false, false, 90},
    {"with every skin owned nothing is offered", 90, false, true, false, 0},
};

class ScenarioSkinOffer : public ScenarioScreens, public ::testing::WithParamInterface<SkinOfferCase> {};

TEST_P(ScenarioSkinOffer, opensAtEveryTenthFirstWin) {
    const SkinOfferCase& c = GetParam();
    seed([&](Json& record) {
        record["video_skin_step"] = c.step_before;
        // Entry 0 is the level that play() runs by default, so this flag decides whether the win
        // counts as a first one.
        record["default_chapter_msg"][0]["passed"] = c.level_passed;
        if (c.every_skin_owned) {
            for (Json& skin : record["skinMessage"]) skin["skin_unlock"] = true;
        }
    });
    // The offer opens 1 s after the won screen; its button asks for a video.
    const PlayedRun run = play(test_support::followed_by(
        win_script(), Json::parse(R"([{"wait": 2}, {"press": "Canvas/success/panel/videoSkin/panel/get"},
                                      {"wait": 5}])")));
    // Read before the exit code is looked at, because the step must be right in a run that ends in
    // a failed press as well.
    const Json record = run.last_record();
    EXPECT_EQ(record["video_skin_step"], c.step_after);
    if (!c.offered) {
        // The same script runs in every case. Without an offer its button is not shown, so the
        // press has to fail, and the message tells that failure from any other.
        EXPECT_EQ(run.outcome.exit_code, Quillon::kRunScriptFailed);
        EXPECT_NE(run.outcome.message.find("no shown object"), std::string::npos) << run.outcome.message;
        return;
    }
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(test_support::adverts_of(run, "rewarded-video", "rewarded").size(), 1u);
    const std::vector<std::string> bar = test_support::texts_at(run, "Canvas/success/panel/stepText");
    // The bar is back at 0% by the end, so the full bar has to be looked for among the earlier
    // texts.
    EXPECT_NE(std::find(bar.begin(), bar.end(), "100%"), bar.end()) << "the bar filled";
    EXPECT_EQ(bar.back(), "0%") << "and ran back once the offer closed";
    const int worn = record["use_skin"];
    // Which skin is offered is left open: use_skin is an index into skinMessage, and any entry but
    // 0 passes if it is unlocked as well.
    EXPECT_NE(worn, 0) << "the offered skin is worn at once";
    EXPECT_EQ(record["skinMessage"][worn]["skin_unlock"], true);
}

INSTANTIATE_TEST_SUITE_P(Each, ScenarioSkinOffer, ::testing::ValuesIn(kSkinOffers),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

// A level the hero (3) loses against the guard (4).
Json losing_level() {
    Json level = kLevel;
    level["hero"]["power"] = 3;
    return level;
}

// Both skips must give the same reward; they differ in where the button is pressed and in whether
// the skip is reported.
struct SkipCase {
    const char* what;
    bool from_failed_screen;
};

void PrintTo(const SkipCase& c, std::ostream* out) {
    *out << c.what;
}

const SkipCase kSkips[] = {
    {"the HUD's skip button", false},
    {"the failed screen's skip button", true},
};

class ScenarioSkip : public ScenarioScreens, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(ScenarioSkip, byVideoWinsTheLevelWithTheFullReward) {
    const SkipCase& c = GetParam();
    Json script = Json::array({Json{{"wait", 1.0}}});
    if (c.from_failed_screen) {
        // This replaces the script begun above, including its first wait. The hero is meant to
        // lose, so the steps wait for the failed screen, not for a win.
        script = test_support::followed_by(test_support::tap_steps(losing_level(), {"guard"}, false),
                                           Json::parse(R"([{"wait_until": "failed"}, {"wait": 0.5},
                                                           {"press": "Canvas/failed/panel/skip"}])"));
    } else {
        script.push_back(Json{{"press", "Canvas/hud/btnSkip"}});
    }
    // Serves both ways: the video has to play to its end before the level counts as won.
    script.push_back(Json{{"wait", 5.0}});
    // With a power of 3 the hero cannot beat the guard's 4, so a won screen here can only come
    // from the video.
    const PlayedRun run = play(script, 0, losing_level());
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    EXPECT_EQ(test_support::adverts_of(run, "rewarded-video", "rewarded").size(), 1u);
    EXPECT_EQ(test_support::times_shown(run, "success").size(), 1u);
    EXPECT_EQ(run.analytics("mission_complete").size(), 1u);
    const auto custom = run.analytics("custom");
    // Other custom events may be in the trace, so the skip is looked for by its id and level, not
    // by its place.
    const bool skip_reported = std::any_of(custom.begin(), custom.end(), [](const Json& l) {
        return l["args"]["id"] == "跳过关卡" && l["args"]["parameters"] == Json{{"第1关", "1"}};
    });
    EXPECT_EQ(skip_reported, !c.from_failed_screen) << "only the HUD's skip reports itself";
    const Json& end = test_support::end_of(run);
    EXPECT_EQ(end["coin"], 30);
    EXPECT_EQ(end["level"], 1);
    EXPECT_EQ(end["over"], true);
    EXPECT_EQ(run.last_record()["default_chapter_msg"][0]["passed"], true);
    EXPECT_EQ(test_support::texts_at(run, "Canvas/success/panel/earned").back(), "30");
}

INSTANTIATE_TEST_SUITE_P(Each, ScenarioSkip, ::testing::ValuesIn(kSkips),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

TEST_F(ScenarioScreens, aVideoDoublesTheCoinsOfAWinOnce) {
    const PlayedRun run = play(test_support::followed_by(
        win_script(), Json::parse(R"([{"wait": 1}, {"press": "Canvas/success/panel/double"}, {"wait": 4},
                                      {"press": "Canvas/success/panel/double"}, {"wait": 4}])")));
    // A finished run also shows that the second press still found its button; a press on something
    // not shown would have failed the script.
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_EQ(test_support::adverts_of(run, "rewarded-video", "shown").size(), 1u) << "the button is spent";
    // The win pays 30 and the video adds 60 on top, which makes 90. A second reward would push the
    // total higher.
    EXPECT_EQ(test_support::end_of(run)["coin"], 90);
    EXPECT_EQ(run.last_record()["coin"], 90);
    EXPECT_EQ(test_support::texts_at(run, "Canvas/success/panel/earned"),
              (std::vector<std::string>{"30", "90"}));
    EXPECT_EQ(test_support::texts_at(run, "Canvas/success/panel/coins").back(), "90");
}

// The won screen offers only what answers: the buttons it draws do something,
// and the two that nothing answers are not there to press.
TEST_F(ScenarioScreens, theWonScreenDrawsNoButtonThatDoesNothing) {
    for (const char* dead : {"Canvas/success/panel/moreGame", "Canvas/success/panel/appraise"}) {
        SCOPED_TRACE(dead);
        const PlayedRun run = play(
            test_support::followed_by(win_script(), Json::array({Json{{"wait", 1}}, Json{{"press", dead}}})));
        EXPECT_EQ(run.outcome.exit_code, Quillon::kRunScriptFailed);
        // The path in the message ties the failure to this press, not to a win that never came.
        EXPECT_NE(run.outcome.message.find(dead), std::string::npos) << run.outcome.message;
    }
    // The counterpart to the loop: with the same win and the same wait, a press on a button that
    // is there succeeds, so the failures above are not a matter of timing.
    const PlayedRun next = play(test_support::followed_by(
        win_script(), Json::parse(R"([{"wait": 1}, {"press": "Canvas/success/panel/next"}, {"wait": 1}])")));
    ASSERT_EQ(next.outcome.exit_code, Quillon::kRunFinished) << next.outcome.message;
}

}  // namespace

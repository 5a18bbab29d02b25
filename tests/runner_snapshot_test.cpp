// The runner's snapshot step: what is shown at a moment, one line per shown
// object, in the pointer's window pixels, without changing the run.
#include <gtest/gtest.h>

#include "game/content/sim_snapshot.h"
#include "tests/support/scenario_runs.h"
#include "tests/support/snapshots.h"

namespace {

using test_support::Json;
using test_support::PlayedRun;
using test_support::Snapshot;

// The first level won along its tip path.
Json first_level_tip_path() {
    return Quillon::tap_script(test_support::shipped_level(0), test_support::shipped_level(0).tips, true);
}

// `script` with a snapshot before every step and one at its end.
Json looked_at_throughout(const Json& script) {
    Json looked = Json::array();
    for (std::size_t i = 0; i < script.size(); ++i) {
        looked.push_back(Json{{"snapshot", "before " + std::to_string(i)}});
        looked.push_back(script[i]);
    }
    looked.push_back(Json{{"snapshot", "end"}});
    return looked;
}

std::string without_snapshots(const PlayedRun& run) {
    std::string rest;
    for (const Json& l : run.lines)
        if (l["type"] != "snapshot") rest += l.dump() + "\n";
    return rest;
}

TEST(RunnerSnapshot, changesNothingElseTheRunTraces) {
    Quillon::SimOptions options;
    options.trace_random = true;
    const PlayedRun plain = test_support::play_target("map_0_0", first_level_tip_path(), options);
    const PlayedRun looked =
        test_support::play_target("map_0_0", looked_at_throughout(first_level_tip_path()), options);
    ASSERT_EQ(plain.outcome.exit_code, Quillon::kRunFinished) << plain.outcome.message;
    ASSERT_EQ(looked.outcome.exit_code, Quillon::kRunFinished) << looked.outcome.message;
    EXPECT_FALSE(Snapshot(looked, "end").empty());
    EXPECT_EQ(without_snapshots(looked), plain.trace);
}

TEST(RunnerSnapshot, tellsEachShownObjectWithItsRectangleTextAndSprite) {
    const PlayedRun run = test_support::play_target(
        "map_0_0", Json::parse(R"([{"wait_until": "idle"}, {"snapshot": "level"}])"));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const Snapshot level(run, "level");
    for (const Json& l : level.lines()) {
        EXPECT_EQ(l["t"], run.lines.back()["t"]) << "taken when the script reached it, no frame later";
        EXPECT_TRUE(l["layer"] == "world" || l["layer"] == "ui") << l.dump();
    }

    // The hero's plate: its number, at the phone's scale of the game's screen.
    const Json* power = level.find("player/plate/label");
    ASSERT_NE(power, nullptr);
    EXPECT_EQ((*power)["text"], "10");
    EXPECT_NEAR((*power)["css_px"].get<double>(),
                (*power)["font_px"].get<double>() * Quillon::kPhoneCssWidth / 1080.0, 0.1);
    EXPECT_EQ((*power)["color"].get<std::string>().size(), 9u) << "#rrggbbaa";

    // The map is drawn through the camera: the guard's checkpoint stands
    // right of the hero's, on the same row.
    const auto start = level.rect_of("map/start/season");
    const auto guard = level.rect_of("map/guard/season");
    ASSERT_TRUE(start && guard);
    EXPECT_EQ(level.find("map/guard/season")->value("sprite", ""), "checkpoint/spring");
    EXPECT_GT(guard->centre_x(), start->centre_x());
    EXPECT_NEAR(guard->centre_y(), start->centre_y(), 1.0);

    // A HUD button: its rectangle in the window, free to press, the title's text above it.
    const Json* restart = level.find("Canvas/hud/btnRestart");
    ASSERT_NE(restart, nullptr);
    EXPECT_EQ((*restart)["button"],
              Json::parse(R"({"enabled": true, "interactable": true, "on_top": true})"));
    EXPECT_EQ((*restart)["sprite"], "ui/btn_restart");
    const auto title = level.rect_of("Canvas/hud/title");
    ASSERT_TRUE(title);
    EXPECT_FALSE(level.find("Canvas/hud/title")->value("text", "").empty());
    // The layers come in drawing order: the world first, then the canvases.
    bool in_ui = false;
    for (const Json& l : level.lines()) {
        if (l["layer"] == "ui") in_ui = true;
        EXPECT_FALSE(in_ui && l["layer"] == "world") << l.dump();
    }
}

// What a snapshot says of a button is what a press there meets.
TEST(RunnerSnapshot, namesWhatCoversAButtonAsAPressWouldMeetIt) {
    const Json open_chapters = Json::parse(R"([{"wait": 2.5}, {"press": "Canvas/start screen/btnStart"},
        {"wait": 1}, {"press": "Canvas/menu/buttons/btnChapter"}, {"wait": 1}, {"snapshot": "chapters"}])");
    const PlayedRun looked = test_support::play_target("", open_chapters);
    ASSERT_EQ(looked.outcome.exit_code, Quillon::kRunFinished) << looked.outcome.message;
    const Snapshot chapters(looked, "chapters");
    const Json* start = chapters.find("Canvas/menu/btnStart");
    ASSERT_NE(start, nullptr);
    ASSERT_FALSE((*start)["button"]["on_top"].get<bool>());
    const std::string cover = (*start)["button"]["covered_by"];
    EXPECT_TRUE((*chapters.find("Canvas/chapterLayer/panel/btnClose"))["button"]["on_top"].get<bool>());

    const PlayedRun pressed = test_support::play_target(
        "", test_support::followed_by(open_chapters, Json::parse(R"([{"press": "Canvas/menu/btnStart"}])")));
    EXPECT_EQ(pressed.outcome.exit_code, Quillon::kRunScriptFailed);
    EXPECT_NE(pressed.outcome.message.find("covered by \"" + cover + "\""), std::string::npos)
        << pressed.outcome.message << " / " << cover;
}

TEST(RunnerSnapshot, isAStepWithALabel) {
    const std::vector<Quillon::ScriptStep> steps =
        Quillon::read_script(Json::parse(R"([{"snapshot": "menu"}])"), "script");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, Quillon::ScriptStep::Kind::snapshot);
    EXPECT_EQ(steps[0].path, "menu");
    EXPECT_THROW(Quillon::read_script(Json::parse(R"([{"snapshot": 3}])"), "script"), Quillon::RunError);
}

}  // namespace

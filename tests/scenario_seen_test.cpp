// What a new player sees, read from the runner's snapshots: every text a
// player must read is at least 12 CSS px tall on a 390 px wide phone, every
// panel's title ribbon says something, nothing of the map lies under the
// HUD's buttons or its title, and the tutorial's hint lies over the
// checkpoint its step wants tapped (in the line mode, on the drag it wants).
//
// A case that the content does not meet yet is skipped with the fix it
// waits for; the check itself runs and is printed, so that lifting the skip
// is all the fix has to do here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/world/world.h"

#include "tests/support/prefs_temp_folder.h"
#include "tests/support/scenario_runs.h"
#include "tests/support/snapshots.h"

namespace {

using test_support::Json;
using test_support::PlayedRun;
using test_support::ScreenRect;
using test_support::Snapshot;

constexpr double kSmallestReadableCssPx = 12.0;

std::string listed(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += "\n  " + item;
    return out;
}

// ---- The screens a player meets ---------------------------------------------

Json launch_to_menu() {
    return Json::parse(R"([{"wait": 2.5}, {"press": "Canvas/start screen/btnStart"}, {"wait": 1}])");
}

Json won_first_level() {
    return Quillon::tap_script(test_support::shipped_level(0), test_support::shipped_level(0).tips, true);
}

// The hero (3) loses to the first guard (4) of the two-fight level.
Json weak_hero_level() {
    Json level = test_support::two_fight_level();
    level["hero"]["power"] = 3;
    return level;
}

struct Screen {
    const char* what;
    // Plays up to the screen and takes the snapshot "seen" there.
    std::function<PlayedRun(const test_support::ContentFolder&, const std::filesystem::path& prefs)> play;
    const char* waits_for;  // the fix a failing case waits for, or null
};

void PrintTo(const Screen& s, std::ostream* out) {
    *out << s.what;
}

Json then_look(Json steps, double after) {
    steps.push_back(Json{{"wait", after}});
    steps.push_back(Json{{"snapshot", "seen"}});
    return steps;
}

PlayedRun launched(const Json& script, const std::filesystem::path& prefs) {
    Quillon::SimOptions options;
    options.prefs_dir = prefs;
    return test_support::play_target("", script, options);
}

const Screen kScreens[] = {
    {"the start screen",
     [](const auto&, const auto& prefs) { return launched(then_look(Json::array(), 2.5), prefs); }, nullptr},
    {"the main menu",
     [](const auto&, const auto& prefs) { return launched(then_look(launch_to_menu(), 0.0), prefs); },
     nullptr},
    {"a level's HUD and map",
     [](const auto&, const auto&) {
         return test_support::play_target("map_0_1",
                                          then_look(Json::parse(R"([{"wait_until": "idle"}])"), 0.0));
     },
     nullptr},
    {"the won screen",
     [](const auto&, const auto&) {
         return test_support::play_target("map_0_0", then_look(won_first_level(), 2.0));
     },
     nullptr},
    {"the failed screen",
     [](const auto& content, const auto&) {
         const Json level = weak_hero_level();
         Json script = test_support::tap_steps(level, {"guard"}, false);
         script.push_back(Json{{"wait_until", "failed"}});
         return test_support::play_scenario(content, level, then_look(script, 2.0));
     },
     nullptr},
};

class ScenarioSeenScreen : public ::testing::TestWithParam<Screen> {
  protected:
    test_support::ContentFolder content;
    test_support::TempFolder prefs;
};

TEST_P(ScenarioSeenScreen, hasNoTextSmallerThanAPhoneCanShowReadably) {
    const Screen& screen = GetParam();
    const PlayedRun run = screen.play(content, prefs.path());
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const Snapshot seen(run, "seen");
    ASSERT_FALSE(seen.empty());
    const std::vector<std::string> small = seen.texts_smaller_than(kSmallestReadableCssPx);
    if (screen.waits_for != nullptr) GTEST_SKIP() << screen.waits_for << listed(small);
    EXPECT_TRUE(small.empty()) << "smaller than " << kSmallestReadableCssPx << " CSS px:" << listed(small);
}

std::string screen_name(const ::testing::TestParamInfo<Screen>& info) {
    return test_support::case_name(info.param.what);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScenarioSeenScreen, ::testing::ValuesIn(kScreens), screen_name);

// ---- Panel titles -----------------------------------------------------------

struct Panel {
    const char* what;
    Json (*script)();   // from a launch, or in the level `level`
    const char* level;  // empty: a launch
    const char* ribbon;
    std::function<void(Json& record)> record;  // the record the player has, or null
    const char* waits_for;
};

void PrintTo(const Panel& p, std::ostream* out) {
    *out << p.what;
}

Json menu_then(const char* button) {
    Json steps = launch_to_menu();
    steps.push_back(Json{{"press", button}});
    return then_look(steps, 1.0);
}

const Panel kPanels[] = {
    {"the chapter list", [] { return menu_then("Canvas/menu/buttons/btnChapter"); }, "",
     "Canvas/chapterLayer/panel/title", nullptr, nullptr},
    {"the wardrobe", [] { return menu_then("Canvas/menu/buttons/btnSkin"); }, "",
     "Canvas/skinLayer/panel/title", nullptr, nullptr},
    {"the settings", [] { return menu_then("Canvas/menu/buttons/btnSet"); }, "",
     "Canvas/setLayer/panel/title", nullptr, nullptr},
    {"the remove-ads panel", [] { return menu_then("Canvas/menu/buttons/btnRemoveAd"); }, "",
     "Canvas/removeADTips/panel/title", nullptr, nullptr},
    {"the won screen", [] { return then_look(won_first_level(), 2.0); }, "map_0_0",
     "Canvas/success/panel/banner", nullptr, nullptr},
    {"the skin offer", [] { return then_look(won_first_level(), 2.0); }, "map_0_0",
     "Canvas/success/panel/videoSkin/panel/title", [](Json& record) { record["video_skin_step"] = 90; },
     nullptr},
};

class ScenarioSeenPanel : public ::testing::TestWithParam<Panel> {
  protected:
    test_support::TempFolder prefs;
};

TEST_P(ScenarioSeenPanel, saysWhatItIsOnItsTitleRibbon) {
    const Panel& panel = GetParam();
    if (panel.record) test_support::seed_record(prefs.path(), panel.record);
    Quillon::SimOptions options;
    options.prefs_dir = prefs.path();
    const PlayedRun run = test_support::play_target(panel.level, panel.script(), options);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const Snapshot seen(run, "seen");
    const std::string ribbon(panel.ribbon);
    ASSERT_TRUE(seen.shows_within(ribbon.substr(0, ribbon.rfind('/')))) << "the panel is up";
    const bool has_ribbon = seen.rect_of(panel.ribbon).has_value();
    const bool titled = has_ribbon && seen.has_text_over(panel.ribbon);
    if (panel.waits_for != nullptr)
        GTEST_SKIP() << panel.waits_for << (has_ribbon ? "" : " (no ribbon shown)")
                     << (titled ? " (titled now)" : "");
    EXPECT_TRUE(has_ribbon) << panel.ribbon << " is not shown";
    EXPECT_TRUE(titled) << "no text over " << panel.ribbon;
}

std::string panel_name(const ::testing::TestParamInfo<Panel>& info) {
    return test_support::case_name(info.param.what);
}

INSTANTIATE_TEST_SUITE_P(Panels, ScenarioSeenPanel, ::testing::ValuesIn(kPanels), panel_name);

// ---- The map beside the HUD -------------------------------------------------

// What of the map a player needs to see or tap lies under the HUD's
// buttons or its title. The ground under everything is not counted.
std::vector<std::string> map_under_hud(const Snapshot& seen) {
    std::vector<std::pair<std::string, ScreenRect>> hud;
    for (const Json& l : seen.layer("ui")) {
        const std::string path = l["path"];
        if (path.rfind("Canvas/hud/", 0) == 0 && (l.contains("button") || path == "Canvas/hud/title"))
            hud.emplace_back(path, ScreenRect::of(l["rect"]));
    }
    const engine::Vec2 screen = engine::WorldOptions{}.screen_size;  // the runner's window
    std::vector<std::string> under;
    for (const Json& l : seen.layer("world")) {
        const ScreenRect r = ScreenRect::of(l["rect"]);
        if (r.width >= screen.x * 0.9f && r.height >= screen.y * 0.9f) continue;  // the ground
        // Walls are ground too: lines a player never taps, like the roads.
        if (l["path"].get<std::string>().rfind("map/walls/", 0) == 0) continue;
        for (const auto& [path, rect] : hud) {
            if (!r.overlaps(rect)) continue;
            std::ostringstream out;
            out << l["path"].get<std::string>() << " " << r << " under " << path;
            under.push_back(out.str());
        }
    }
    return under;
}

struct ShippedLevel {
    std::string name;
    const char* waits_for;
};

void PrintTo(const ShippedLevel& l, std::ostream* out) {
    *out << l.name;
}

// No shipped level waits for a fix.
const char* waits_for(const std::string&) {
    return nullptr;
}

std::vector<ShippedLevel> shipped_levels() {
    std::vector<ShippedLevel> levels;
    for (int i : test_support::shipped_level_indexes()) {
        const std::string name = "map_0_" + std::to_string(i);
        levels.push_back({name, waits_for(name)});
    }
    for (int i : test_support::shipped_line_level_indexes()) {
        const std::string name = "map_1_" + std::to_string(i);
        levels.push_back({name, waits_for(name)});
    }
    return levels;
}

class ScenarioSeenLevel : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(ScenarioSeenLevel, keepsTheMapFreeOfTheHud) {
    const ShippedLevel& level = GetParam();
    const PlayedRun run =
        test_support::play_target(level.name, Json::parse(R"([{"wait": 1.5}, {"snapshot": "seen"}])"));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const Snapshot seen(run, "seen");
    ASSERT_FALSE(seen.layer("world").empty());
    ASSERT_TRUE(seen.find("Canvas/hud/btnRestart")) << "the HUD is up";
    const std::vector<std::string> under = map_under_hud(seen);
    if (level.waits_for != nullptr) GTEST_SKIP() << level.waits_for << listed(under);
    EXPECT_TRUE(under.empty()) << "under the HUD:" << listed(under);
}

std::string shipped_name(const ::testing::TestParamInfo<ShippedLevel>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScenarioSeenLevel, ::testing::ValuesIn(shipped_levels()), shipped_name);

// ---- The tutorial's hint ----------------------------------------------------

// The tutorial's hand, under the hint the level places at each step.
constexpr const char* kHand = "guide/hint/slide/upright/hand";

// Plays a level's tip path, looking before every tap ("step N").
Json tip_path_looked_at(const Quillon::LevelFile& level) {
    Json looked = Json::array();
    int step = 0;
    for (const Json& s : Quillon::tap_script(level, level.tips, true)) {
        if (s.contains("tap")) looked.push_back(Json{{"snapshot", "step " + std::to_string(step++)}});
        looked.push_back(s);
    }
    return looked;
}

// Where the hand lies while the level waits for each tap of the tip path,
// when it is not over the checkpoint that tap wants.
std::vector<std::string> misplaced_hints(const PlayedRun& run, const Quillon::LevelFile& level) {
    std::vector<std::string> wrong;
    for (std::size_t i = 0; i < level.tips.size(); ++i) {
        const Snapshot seen(run, "step " + std::to_string(i));
        const auto hand = seen.rect_of(kHand);
        if (!hand || !Snapshot::visible(*seen.find(kHand))) {
            if (i == 0) wrong.push_back("step 0: no hint shown");
            continue;
        }
        const std::string wanted = "map/" + level.tips[i] + "/season";
        const auto target = seen.rect_of(wanted);
        if (!target) {
            wrong.push_back("step " + std::to_string(i) + ": " + wanted + " is not shown");
            continue;
        }
        // The hand points with the tip of a finger at a corner of its picture,
        // so it is over the checkpoint when their pictures meet.
        if (hand->overlaps(*target)) continue;
        std::ostringstream out;
        out << "step " << i << ": the hand " << *hand << " is not over " << wanted << " " << *target;
        wrong.push_back(out.str());
    }
    return wrong;
}

std::vector<int> tutorial_levels() {
    std::vector<int> indexes;
    for (int i : test_support::shipped_level_indexes())
        if (test_support::shipped_level(i).tutorial) indexes.push_back(i);
    return indexes;
}

class ScenarioSeenTutorial : public ::testing::TestWithParam<int> {};

TEST_P(ScenarioSeenTutorial, pointsItsHintAtTheCheckpointEachStepWants) {
    const Quillon::LevelFile level = test_support::shipped_level(GetParam());
    const PlayedRun run =
        test_support::play_target("map_0_" + std::to_string(GetParam()), tip_path_looked_at(level));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const std::vector<std::string> wrong = misplaced_hints(run, level);
    EXPECT_TRUE(wrong.empty()) << listed(wrong);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScenarioSeenTutorial, ::testing::ValuesIn(tutorial_levels()),
                         test_support::level_name);

// ---- The line mode's tutorial -----------------------------------------------

// Plays a line-mode level's solution, looking whenever it waits for a move ("move N").
Json solution_looked_at(const Quillon::LineLevelFile& level) {
    Json looked = Json::array();
    int move = 0;
    for (const Json& s : Quillon::solution_script(level.solution)) {
        if (s.contains("drag")) looked.push_back(Json{{"snapshot", "move " + std::to_string(move++)}});
        looked.push_back(s);
    }
    return looked;
}

float distance_to_segment(float px, float py, const ScreenRect& a, const ScreenRect& b) {
    const float ax = a.centre_x(), ay = a.centre_y(), dx = b.centre_x() - ax, dy = b.centre_y() - ay;
    const float length2 = dx * dx + dy * dy;
    const float share =
        length2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - (ax + share * dx), py - (ay + share * dy));
}

// Every move the tutorial asks for must show its hint on the way from the
// rope's light to the light it is to be dragged to, while the player can act.
std::vector<std::string> misplaced_drag_hints(const PlayedRun& run, const Quillon::LineLevelFile& level,
                                              std::size_t steps) {
    std::vector<std::string> wrong;
    for (std::size_t i = 0; i < std::min(steps, level.solution.size()); ++i) {
        const std::string at = "move " + std::to_string(i);
        const Snapshot seen(run, at);
        const auto hand = seen.rect_of(kHand);
        if (!hand || !Snapshot::visible(*seen.find(kHand))) {
            wrong.push_back(at + ": no hint shown");
            continue;
        }
        const auto from = seen.rect_of("map/lights/" + level.solution[i][0]);
        const auto to = seen.rect_of("map/lights/" + level.solution[i][1]);
        if (!from || !to) {
            wrong.push_back(at + ": the lights are not shown");
            continue;
        }
        const float reach = std::hypot(hand->width, hand->height) / 2;
        if (distance_to_segment(hand->centre_x(), hand->centre_y(), *from, *to) <= reach) continue;
        std::ostringstream out;
        out << at << ": the hand " << *hand << " is off the drag from " << *from << " to " << *to;
        wrong.push_back(out.str());
    }
    return wrong;
}

std::vector<int> line_tutorial_levels() {
    std::vector<int> indexes;
    for (int i : test_support::shipped_line_level_indexes())
        if (test_support::shipped_line_level(i).tutorial) indexes.push_back(i);
    return indexes;
}

class ScenarioSeenLineTutorial : public ::testing::TestWithParam<int> {};

TEST_P(ScenarioSeenLineTutorial, showsEachHintOnTheDragItsStepWants) {
    const Quillon::LineLevelFile level = test_support::shipped_line_level(GetParam());
    const PlayedRun run =
        test_support::play_target("map_1_" + std::to_string(GetParam()), solution_looked_at(level));
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const std::vector<std::string> wrong = misplaced_drag_hints(run, level, level.tutorial->hints.size());
    EXPECT_TRUE(wrong.empty()) << listed(wrong);
}

std::string line_level_name(const ::testing::TestParamInfo<int>& info) {
    return "map_1_" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScenarioSeenLineTutorial, ::testing::ValuesIn(line_tutorial_levels()),
                         line_level_name);

}  // namespace

// Every shipped tutorial points where it means: played through the runner
// on its own solution, each step's hand stands over the place the level
// file names for that step (a checkpoint to tap, or the light to press and
// the light to release a rope over), on the screen, and the places shown
// while the level waits for the player are the solution's next moves in
// order, each move a step shows among them. The level checker refuses a tutorial step that names nothing.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/scene/scene_error.h"
#include "engine/world/world.h"
#include "game/content/level_waiting.h"
#include "game/content/sim_script.h"
#include "game/screens/guide_controller.h"
#include "tests/support/levels_shipped.h"
#include "tests/support/scenario_runs.h"

namespace {

using test_support::Json;

struct TutorialLevel {
    std::string scene;
    Quillon::LevelTutorial tutorial;
    Json script;
    // The moves the player makes, in order: one name a tap, two a drag.
    std::vector<std::vector<std::string>> moves;
    // Where the targets' objects are: "map/", or "map/lights/" and "map/marshalPoint/".
    std::vector<std::string> place_prefixes;
};

void PrintTo(const TutorialLevel& level, std::ostream* out) {
    *out << level.scene;
}

std::vector<TutorialLevel> shipped_tutorial_levels() {
    std::vector<TutorialLevel> levels;
    for (int i : test_support::shipped_level_indexes()) {
        const Quillon::LevelFile level = test_support::shipped_level(i);
        if (!level.tutorial) continue;
        std::vector<std::vector<std::string>> moves;
        for (const std::string& tip : level.tips) moves.push_back({tip});
        levels.push_back({"map_0_" + std::to_string(i),
                          *level.tutorial,
                          Quillon::tap_script(level, level.tips, true),
                          moves,
                          {"map/"}});
    }
    for (int i : test_support::shipped_line_level_indexes()) {
        const Quillon::LineLevelFile level = test_support::shipped_line_level(i);
        if (!level.tutorial) continue;
        std::vector<std::vector<std::string>> moves;
        for (const Quillon::RopeMove& move : level.solution) moves.push_back({move[0], move[1]});
        levels.push_back({"map_1_" + std::to_string(i),
                          *level.tutorial,
                          Quillon::solution_script(level.solution),
                          moves,
                          {"map/lights/", "map/marshalPoint/"}});
    }
    return levels;
}

float distance_to_segment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 ab = b - a;
    const float span = ab.x * ab.x + ab.y * ab.y;
    float t = span > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / span : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (a + ab * t)).length();
}

// What the frames showed of the tutorial.
struct HintLook {
    std::vector<std::string> faults;
    std::map<int, int> frames_per_step;  // frames a step's hand was shown in
    // The targets shown while the level waited for the player, without repeats.
    std::vector<std::vector<std::string>> shown_while_waiting;
};

void look_at_hint(const TutorialLevel& level, engine::World& world, HintLook& look) {
    const Quillon::GuideController* guide = Quillon::GuideController::instance.get();
    if (guide == nullptr || !guide->object().active_in_hierarchy()) return;
    const int step = guide->guide_step;
    const std::string at = level.scene + " step " + std::to_string(step) + ": ";
    if (step < 0 || step >= static_cast<int>(level.tutorial.targets.size())) {
        look.faults.push_back(at + "the level names no target");
        return;
    }
    const std::vector<std::string>& target = level.tutorial.targets[static_cast<std::size_t>(step)];
    const auto place = [&](const std::string& name) -> const engine::SceneObject* {
        for (const std::string& prefix : level.place_prefixes)
            if (const engine::SceneObject* o = world.find(prefix + name)) return o;
        return nullptr;
    };
    const engine::SceneObject* pressed = place(target.front());
    const engine::SceneObject* released = place(target.back());
    const engine::SceneObject* hint = guide->hint.get();
    const engine::SceneObject* hand = hint ? hint->transform().find("slide/upright/hand") : nullptr;
    if (pressed == nullptr || released == nullptr || hand == nullptr) {
        look.faults.push_back(at + "no target object or no hand");
        return;
    }
    const engine::Vec2 from = pressed->transform().position().xy();
    const engine::Vec2 to = released->transform().position().xy();
    const engine::Vec2 anchor = hint->transform().position().xy();
    if ((anchor - from).length() > 0.01f)
        look.faults.push_back(at + "the hint does not start at " + target.front());
    // The fingertip sits a little above the hand's centre, so the hand's
    // centre keeps within a hand's length of the way it shows.
    // The drag's clip hides the hand for a moment between two strokes.
    if (!hand->active_in_hierarchy()) return;
    {
        const engine::Vec2 h = hand->transform().position().xy();
        if (distance_to_segment(h, from, to) > 1.2f)
            look.faults.push_back(at + "the hand is away from " + target.front());
        const engine::Camera* camera = world.main_camera();
        const engine::Vec3 screen = camera->world_to_screen_point(hand->transform().position());
        const engine::Vec2 size = world.screen_size();
        if (screen.x < 0.0f || screen.y < 0.0f || screen.x > size.x || screen.y > size.y)
            look.faults.push_back(at + "the hand is off the screen");
    }
    ++look.frames_per_step[step];
    if (Quillon::level_waits_for_player(world) &&
        (look.shown_while_waiting.empty() || look.shown_while_waiting.back() != target)) {
        look.shown_while_waiting.push_back(target);
    }
}

class ScenarioTutorialHints : public ::testing::TestWithParam<TutorialLevel> {};

TEST_P(ScenarioTutorialHints, pointsEveryStepAtTheTargetTheLevelNames) {
    const TutorialLevel& level = GetParam();
    HintLook look;
    Quillon::SimOptions options;
    options.after_frame = [&] {
        if (const Quillon::GameController* controller = Quillon::GameController::instance.get())
            look_at_hint(level, controller->world(), look);
    };
    const test_support::PlayedRun run = test_support::play_target(level.scene, level.script, options);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    EXPECT_TRUE(test_support::screen_shown(run, "success"));
    for (const std::string& fault : look.faults) ADD_FAILURE() << fault;
    for (int step = level.tutorial.first_step; step < *level.tutorial.steps; ++step)
        EXPECT_GT(look.frames_per_step[step], 0) << level.scene << ": step " << step << " was never shown";
    // What the hand showed while the player could act is what the solution does next.
    ASSERT_FALSE(look.shown_while_waiting.empty());
    ASSERT_LE(look.shown_while_waiting.size(), level.moves.size());
    for (std::size_t i = 0; i < look.shown_while_waiting.size(); ++i)
        EXPECT_EQ(look.shown_while_waiting[i], level.moves[i]) << level.scene << ": waiting moment " << i;
    // A step that shows a move of the solution shows it while the player can make it.
    for (const std::vector<std::string>& target : level.tutorial.targets) {
        if (std::find(level.moves.begin(), level.moves.end(), target) == level.moves.end()) continue;
        EXPECT_NE(std::find(look.shown_while_waiting.begin(), look.shown_while_waiting.end(), target),
                  look.shown_while_waiting.end())
            << level.scene << ": " << target.front() << " is never shown while the player can act";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScenarioTutorialHints, ::testing::ValuesIn(shipped_tutorial_levels()),
                         [](const auto& param) { return param.param.scene; });

TEST(ScenarioTutorialHints, shipsATutorialInEachMode) {
    const std::vector<TutorialLevel> levels = shipped_tutorial_levels();
    EXPECT_TRUE(
        std::any_of(levels.begin(), levels.end(), [](const auto& l) { return l.scene == "map_0_0"; }));
    EXPECT_TRUE(
        std::any_of(levels.begin(), levels.end(), [](const auto& l) { return l.scene == "map_1_0"; }));
}

struct TargetFault {
    const char* what;
    bool line_mode;
    Json targets;
    const char* message;  // a part of the refusal
};

void PrintTo(const TargetFault& c, std::ostream* out) {
    *out << c.what;
}

const TargetFault kTargetFaults[] = {
    {"no targets", false, Json::array(), "tutorial.targets[0]: step 0 names no target"},
    {"too few targets", false, Json::parse(R"([["guard"], ["sword"]])"), "tutorial.targets[2]: step 2"},
    {"an unknown checkpoint", false, Json::parse(R"([["guard"], ["tower"], ["sword"]])"),
     "tutorial.targets[1]: no checkpoint named \"tower\""},
    {"a drag in the default mode", false, Json::parse(R"([["guard"], ["guard", "sword"], ["sword"]])"),
     "tutorial.targets[1]: the default mode's steps are taps"},
    {"an empty target", false, Json::parse(R"([["guard"], [], ["sword"]])"), "tutorial.targets[1]"},
    {"a line step short of a target", true, Json::parse(R"([["b", "e"]])"), "tutorial.targets[1]: step 1"},
    {"an unknown marshal point", true, Json::parse(R"([["b", "e"], ["flag"], ["c", "f"]])"),
     "tutorial.targets[1]: no light or marshal point named \"flag\""},
    {"an unknown light", true, Json::parse(R"([["b", "x"], ["camp"], ["c", "f"]])"),
     "tutorial.targets[0]: no light named \"x\""},
};

class ScenarioTutorialTargetFaults : public ::testing::TestWithParam<TargetFault> {};

TEST_P(ScenarioTutorialTargetFaults, refusesATutorialWhoseStepNamesNothing) {
    const TargetFault& c = GetParam();
    const std::string scene = c.line_mode ? "map_1_0" : "map_0_0";
    Json document =
        test_support::read_json_file(test_support::shipped_content() / Quillon::level_file_of(scene));
    document["tutorial"]["targets"] = c.targets;
    try {
        if (c.line_mode) {
            Quillon::read_line_level(document, "level.json");
        } else {
            Quillon::read_level(document, "level.json");
        }
        ADD_FAILURE() << "accepted";
    } catch (const engine::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("level.json: ", 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Each, ScenarioTutorialTargetFaults, ::testing::ValuesIn(kTargetFaults),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

}  // namespace

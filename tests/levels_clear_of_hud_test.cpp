// Nothing a level places lies where the HUD draws its buttons or its title:
// the HUD's place in map units is where a finger meets its buttons (a tap
// on the map there is under the button), every shipped level loads clear
// of it, a level that puts a thing there is refused naming the file and
// the thing, and the boss meter covers no HUD button.
#include <gtest/gtest.h>

#include <map>

#include <string>
#include <vector>

#include "game/content/level_hud_area.h"
#include "tests/support/levels_shipped.h"
#include "tests/support/scenario_runs.h"

namespace {

using Quillon::level_hud_area::HudRect;
using test_support::Json;

// The HUD area as the level loader works it out, from the build's content.
std::vector<HudRect> shipped_hud_area() {
    std::map<std::string, Json> read;
    return Quillon::level_hud_area::hud_area([&read](const std::string& name) -> const Json& {
        auto it = read.find(name);
        if (it == read.end())
            it = read.emplace(name, test_support::read_json_file(test_support::shipped_content() / "prefabs" /
                                                                 (name + ".json")))
                     .first;
        return it->second;
    });
}

// The rectangles worked out for the runner's screen, the reference one.
std::vector<HudRect> hud_area_on_the_runner_screen() {
    std::vector<HudRect> out;
    for (const HudRect& r : shipped_hud_area())
        if (r.screen == "1080 x 1920") out.push_back(r);
    return out;
}

Json tap_at(engine::Vec2 p) {
    return Json::array({Json{{"wait", 0.5}}, Json{{"tap", {p.x, p.y}}}});
}

TEST(LevelsClearOfHud, findsTheHudsButtonsAndTitleOnEveryFramedScreen) {
    const std::vector<HudRect> area = shipped_hud_area();
    for (const char* path :
         {"Canvas/hud/title", "Canvas/hud/btnRestart", "Canvas/hud/btnMain", "Canvas/hud/tipsGroup/btnTips",
          "Canvas/hud/btnSkip", "Canvas/hud/removeAdGroup/btnRemoveAd"}) {
        const auto count =
            std::count_if(area.begin(), area.end(), [&](const HudRect& r) { return r.path == path; });
        EXPECT_EQ(count, std::size(Quillon::level_hud_area::kFramedScreens)) << path;
    }
    for (const HudRect& r : area) EXPECT_EQ(r.path.find("meter"), std::string::npos) << "hidden at the start";
}

// A finger on the map point at the middle of a button's rectangle, or just
// inside its corners, presses that button; just beside its inner edge it
// presses none.
TEST(LevelsClearOfHud, putsEachButtonWhereTheFingerMeetsIt) {
    for (const HudRect& r : hud_area_on_the_runner_screen()) {
        if (r.path.ends_with("title")) continue;
        const engine::Vec2 inset{0.1f, 0.1f};
        const engine::Vec2 centre = (r.bounds.min + r.bounds.max) * 0.5f;
        for (engine::Vec2 inside : {centre, r.bounds.min + inset, r.bounds.max - inset}) {
            const test_support::PlayedRun run = test_support::play_target("map_0_3", tap_at(inside));
            EXPECT_EQ(run.outcome.exit_code, Quillon::kRunScriptFailed) << r.path;
            EXPECT_NE(run.outcome.message.find("is under the button \"" + r.path + "\""), std::string::npos)
                << r.path << ": " << run.outcome.message;
        }
        // The buttons stand in two columns at the sides; the map between them is free.
        const bool right_column = centre.x > 0.0f;
        const engine::Vec2 beside{right_column ? r.bounds.min.x - 0.1f : r.bounds.max.x + 0.1f, centre.y};
        const test_support::PlayedRun run = test_support::play_target("map_0_3", tap_at(beside));
        EXPECT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << r.path << ": " << run.outcome.message;
    }
}

TEST(LevelsClearOfHud, loadsEveryShippedLevel) {
    for (int i : test_support::shipped_level_indexes()) {
        const test_support::PlayedRun run =
            test_support::play_target("map_0_" + std::to_string(i), Json::array());
        EXPECT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    }
    for (int i : test_support::shipped_line_level_indexes()) {
        const test_support::PlayedRun run =
            test_support::play_target("map_1_" + std::to_string(i), Json::array());
        EXPECT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    }
}

struct PlacedUnderHud {
    const char* what;
    const char* scene;  // the level changed
    void (*change)(Json&);
    const char* refusal;  // the place named and what covers it
};

void PrintTo(const PlacedUnderHud& c, std::ostream* out) {
    *out << c.what;
}

const PlacedUnderHud kUnderHud[] = {
    {"a boss under the title", "map_0_14",
     [](Json& l) {
         l["checkpoints"][7]["at"] = {0, 7.5};
     },
     "checkpoints[7] (ogre): lies under the HUD's Canvas/hud/title"},
    {"a tower under the skip button", "map_0_13",
     [](Json& l) {
         l["towers"][0]["at"] = {3, 4.5};
     },
     "towers[0] (archers): lies under the HUD's Canvas/hud/btnSkip"},
    {"a checkpoint under the restart button", "map_0_3",
     [](Json& l) {
         l["checkpoints"].push_back({{"name", "corner"}, {"at", {-4, 7.2}}});
     },
     "checkpoints[6] (corner): lies under the HUD's Canvas/hud/btnRestart"},
    {"a plate under the remove-ads button", "map_1_0",
     [](Json& l) {
         l["items"][0]["at"] = {3.75, 2.5};
     },
     "items[0] (guard): lies under the HUD's Canvas/hud/removeAdGroup/btnRemoveAd"},
    {"a light under the main-menu button", "map_1_0",
     [](Json& l) {
         l["lights"].push_back({{"name", "z"}, {"at", {-4.2, 6}}});
     },
     "lights[6] (z): lies under the HUD's Canvas/hud/btnMain"},
};

class LevelsClearOfHudRefusal : public ::testing::TestWithParam<PlacedUnderHud> {};

TEST_P(LevelsClearOfHudRefusal, refusesALevelThatPlacesAThingUnderTheHud) {
    const PlacedUnderHud& c = GetParam();
    // Default-mode maps come from the hand-made rules fixtures, whose
    // checkpoints the cases name by place; line-mode ones are shipped.
    const std::string scene = c.scene;
    const std::filesystem::path source =
        scene.starts_with("map_0_") ? test_support::occupation_fixture_file(std::stoi(scene.substr(6)))
                                    : test_support::shipped_content() / Quillon::level_file_of(c.scene);
    Json level = test_support::read_json_file(source);
    c.change(level);
    test_support::ContentFolder content;
    const std::string file = std::string(c.scene) + ".json";
    content.write(file, level);
    const test_support::PlayedRun run =
        test_support::play_target((content.path() / file).string(), Json::array());
    EXPECT_EQ(run.outcome.exit_code, Quillon::kRunBrokenContent) << run.outcome.message;
    EXPECT_NE(run.outcome.message.find(file + ": " + c.refusal), std::string::npos) << run.outcome.message;
}

INSTANTIATE_TEST_SUITE_P(Each, LevelsClearOfHudRefusal, ::testing::ValuesIn(kUnderHud),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

// The duel's meter is shown while the HUD's buttons still answer: it may
// cover none of them.
TEST(LevelsClearOfHud, keepsTheBossMeterOffTheHudsButtons) {
    const Json hud = test_support::read_json_file(test_support::shipped_content() / "prefabs" / "hud.json");
    const std::vector<Quillon::level_hud_area::CanvasRect> rects = Quillon::level_hud_area::canvas_rects(hud);
    int meter_parts = 0;
    for (const auto& part : rects) {
        if (!part.path.starts_with("Canvas/hud/meter/")) continue;
        ++meter_parts;
        for (const auto& button : rects) {
            if (!button.shown || !button.pressed_or_read) continue;
            const bool overlaps = part.min.x < button.max.x && button.min.x < part.max.x &&
                                  part.min.y < button.max.y && button.min.y < part.max.y;
            EXPECT_FALSE(overlaps) << part.path << " covers " << button.path;
        }
    }
    EXPECT_GE(meter_parts, 5);
}

}  // namespace

// Rope moves played through the runner: where a released rope ends up, a
// press while the hero plays out the last move, and the walk to a marshal
// point when nothing is left in reach.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/hero/player_controller.h"
#include "game/level/game_controller.h"
#include "tests/support/scenario_line_levels.h"

namespace {

using test_support::Json;

// A captive (+5) behind the west gate, a guard (12) behind the east one, a
// rally flag below the wall, and a spare light g below the hero: a rope
// from a to g would lie across it. The boss mark is only an empty object
// to drag to: nothing with a collider stands there.
Json rope_level(engine::Vec2 empty_spot) {
    // The guard's 12 is more than the hero's 10, so a hero that met it first would lose. The tests
    // here open only the west gate, where the captive is.
    Json level =
        test_support::line_level_with("FIGHT", 10,
                                      Json::array({test_support::line_enemy("guard", 2.75, 2, 12),
                                                   test_support::line_captive("cage", -2.75, 2, 5)}));
    level["lights"].push_back(Json{{"name", "g"}, {"at", {1.5, -8}}});
    // The marshal point test measures the hero's distance from these coordinates with its own copy
    // of the numbers, so change both together.
    level["marshal_points"] = Json::array({Json{{"name", "camp"}, {"at", {-1.5, -4.2}}}});
    level["boss_line"] = {empty_spot.x, empty_spot.y};
    return level;
}

struct ReleaseCase {
    const char* what;
    const char* release_over;  // the object the finger lets go over
    // The spot matters only in rows that release over "map/bossLine". The other rows just park it
    // at one common place.
    engine::Vec2 empty_spot;   // where "map/bossLine" stands
    const char* rope_log;      // the rope input's line
    std::vector<std::string> west_ends;
    bool hero_walks;
};

class LineRopeRelease : public testing::TestWithParam<ReleaseCase> {};

TEST_P(LineRopeRelease, LeavesTheRopeWhereThePlayerMayLayIt) {
    const ReleaseCase& c = GetParam();
    test_support::ContentFolder content;
    // The first wait lets the level become ready for a press. The second lets the hero finish its
    // move, so that the rope ends and the log are read in a settled state.
    const Json script = Json::array({Json{{"wait_until", "idle"}},
                                     Json{{"drag", Json::array({"map/lights/b", c.release_over})}},
                                     Json{{"wait_until", "idle"}}});
    const auto run = test_support::play_line_scenario(content, rope_level(c.empty_spot), script);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    // The whole list is compared, so one drag must give exactly one line. This line also tells
    // apart outcomes that leave the rope on the same two lights.
    EXPECT_EQ(test_support::log_lines(run, "rope: "), std::vector<std::string>{c.rope_log});
    const auto ends = test_support::rope_ends(run);
    EXPECT_EQ(ends.at("west_gate"), Json(c.west_ends));
    EXPECT_EQ(ends.at("east_gate"), Json({"c", "d"}));
    const std::vector<std::string> hero = test_support::log_lines(run, "hero: ");
    ASSERT_FALSE(hero.empty());
    // The captive is second in the level's list, hence [2]. The hero has to log something in every
    // row, but only a rope that opened the way makes the captive its first target.
    EXPECT_EQ(hero[0] == "hero: targets captives and props [2]", c.hero_walks) << hero[0];
}

// The first two rows both end on a and b, yet a refused release logs "back to b" while letting go
// over b counts as laying the rope "from b to b". The last two rows both let go over the empty
// object and differ only in where it stands, and so in what the finger crosses on its way: light e
// in one, no light that could take the rope in the other.
INSTANTIATE_TEST_SUITE_P(LineScenario, LineRopeRelease,
                         testing::Values(ReleaseCase{"across the idle hero it springs back",
                                                     "map/lights/g",
                                                     {-4.5, -8},
                                                     "rope: west_gate back to b",
                                                     {"a", "b"},
                                                     false},
                                         ReleaseCase{"over the start light it hangs there again",
                                                     "map/lights/b",
                                                     {-4.5, -8},
                                                     "rope: west_gate from b to b",
                                                     {"a", "b"},
                                                     false},
                                         ReleaseCase{"over no collider the last light passed takes it",
                                                     "map/bossLine",
                                                     {-4.4167, -6},
                                                     "rope: west_gate from b to e",
                                                     {"a", "e"},
                                                     true},
                                         ReleaseCase{"over no collider after bare wall it springs back",
                                                     "map/bossLine",
                                                     {-1.75, -7.5},
                                                     "rope: west_gate back to b",
                                                     {"a", "b"},
                                                     false}),
                         [](const testing::TestParamInfo<ReleaseCase>& c) {
                             return test_support::case_name(c.param.what);
                         });

TEST(LineScenario, ASecondDragWhileTheHeroWalksIsIgnored) {
    test_support::ContentFolder content;
    // Between the two drags there is a fixed wait and not a wait for "idle", so the second press
    // falls while the hero is still walking. Waiting for idle there would make it an ordinary,
    // accepted move.
    const Json script =
        Json::array({Json{{"wait_until", "idle"}}, test_support::rope_drag("b", "e"), Json{{"wait", 1}},
                     test_support::rope_drag("c", "f"), Json{{"wait_until", "idle"}}});
    const auto run = test_support::play_line_scenario(content, rope_level({-4.5, -8}), script);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const std::vector<std::string> presses = test_support::log_lines(run, "can_touch ");
    // Both presses reach the level and are logged; the second is turned down by can_touch, not
    // lost on the way.
    EXPECT_EQ(presses, (std::vector<std::string>{"can_touch True", "can_touch False"}));
    EXPECT_EQ(test_support::rope_ends(run).at("east_gate"), Json({"c", "d"})) << "the guard stays shut in";
    EXPECT_EQ(test_support::end_of(run)["over"], false);
    // The captive adds 5 to the starting 10. The guard adds nothing, since its gate never opened.
    EXPECT_EQ(test_support::end_of(run)["power"], 15);
}

TEST(LineScenario, WithNothingLeftInReachTheHeroWalksToTheMarshalPoint) {
    test_support::ContentFolder content;
    engine::Vec3 hero_at;
    bool touch_given_back = false;
    Quillon::SimOptions options;
    // The callback overwrites both variables each time it runs, so after the run they hold the
    // values it saw last. They are captured by reference and must outlive the run.
    options.after_frame = test_support::watch_level([&](const Quillon::GameController& level) {
        if (const Quillon::PlayerController* hero = level.player.get())
            hero_at = hero->object().transform().position();
        touch_given_back = level.can_touch;
    });
    const auto run = test_support::play_line_scenario(content, rope_level({-4.5, -8}),
                                                      test_support::line_moves({{"b", "e"}}), options);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
    const std::vector<std::string> hero = test_support::log_lines(run, "hero: ");
    // The full sequence matters: the hero frees the captive first, then finds the guard out of
    // reach behind its closed gate, and only then heads for the flag.
    EXPECT_EQ(hero, (std::vector<std::string>{"hero: targets captives and props [2]",
                                              "hero: nothing reachable", "hero: to a marshal point"}));
    // It stops as its box meets the flag's (0.6 each).
    EXPECT_LT(std::hypot(hero_at.x + 1.5f, hero_at.y + 4.2f), 0.65f) << hero_at.x << ", " << hero_at.y;
    EXPECT_TRUE(touch_given_back) << "the flag hands the puzzle back to the player";
}

}  // namespace

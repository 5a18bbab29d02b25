// Thorn roads as a player meets them: the hero crosses the open trap and has
// left it before it reaches the checkpoint it walks to, so what waits there
// starts when the walk ends, whichever way the road is written and walked;
// and a level whose thorn road is too short for that is refused, naming the
// file and the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/world/world.h"
#include "game/hero/player_controller.h"
#include "game/level/game_map_controller.h"
#include "tests/support/scenario_runs.h"

namespace {
namespace thorn_road_scenarios {

using test_support::Json;
using test_support::PlayedRun;

// Builds small levels as JSON, plays them through the scenario runner and checks what the run left
// behind. For roads that are long enough, a hook after each frame records when the hero's sensor
// last overlapped the trap, and that time is set against the times in the run's sound lines. For
// roads that are too short, only the exit code and the refusal text count. A final test hands a
// level straight to the reader without playing it.
Json point(const char* name, double x, double y, const Json& thing = Json::object()) {
    Json p{{"name", name}, {"at", {x, y}}};
    p.update(thing);
    return p;
}

// The thorn key is left out entirely for a plain road. The power of 2 written here is what the
// "-2" pop-up in the walking test looks for, so the two must change together.
Json road(const char* from, const char* to, bool thorn = false) {
    Json r{{"from", from}, {"to", to}};
    if (thorn) r["thorn"] = {{"power", 2}};
    return r;
}

// A power of 1 stays below the hero's 10 even with the thorn's 2 taken off, so the trap does not
// decide the fight.
const Json kWeakGuard{{"enemy", {{"power", 1}}}};
const Json kCaptive{{"captive", {{"power", 3}}}};
constexpr const char* kFight = "战斗音效";
constexpr const char* kPickUp = "解救公主";

// The hero starts at "home", so every checkpoint list passed in needs a point of that name.
Json level_with(const Json& checkpoints, const Json& roads) {
    return Json{{"mission", "FIGHT"},
                {"hero", {{"start", "home"}, {"power", 10}}},
                {"checkpoints", checkpoints},
                {"roads", roads}};
}

struct ThornWalk {
    const char* what;
    Json level;
    std::vector<std::string> taps;  // the last one walks the thorn road
    // The name follows the order in which the road is written, not walked: a road from guard to
    // home is "road_guard_home" even when the hero walks from home to guard.
    const char* thorn;              // the road object holding the trap
    // It must agree with the points' coordinates, because the earliest allowed encounter is worked
    // out from it: 3.0 gives 3 / 5 - 1 / 60, about 0.583 seconds after setting off.
    double length;                  // of the last walk
    const char* encounter;          // the sound that starts what waits at its end
};

// googletest finds this by argument type, so it has to stay in the struct's namespace; a failing
// case is then shown by its description.
void PrintTo(const ThornWalk& c, std::ostream* out) {
    *out << c.what;
}

// The diagonal runs from (-3, -4) to (0, -1), hence the square root of 9 + 9. In the last case the
// hero goes round by west and north, then walks 5 units from north to east, against the order in
// which that road is written.
std::vector<ThornWalk> thorn_walks() {
    return {
        {"a fight at the end of a three unit road",
         level_with(Json::array({point("home", -3, -4), point("guard", 0, -4, kWeakGuard)}),
                    Json::array({road("home", "guard", true)})),
         {"guard"},
         "road_home_guard",
         3.0,
         kFight},
        {"a captive at the end of a diagonal road",
         level_with(Json::array({point("home", -3, -4), point("cage", 0, -1, kCaptive),
                                 point("guard", 3, -1, kWeakGuard)}),
                    Json::array({road("home", "cage", true), road("cage", "guard")})),
         {"cage"},
         "road_home_cage",
         std::sqrt(18.0),
         kPickUp},
        {"a road written from the end the hero walks to",
         level_with(Json::array({point("home", -3, -4), point("guard", 0, -4, kWeakGuard)}),
                    Json::array({road("guard", "home", true)})),
         {"guard"},
         "road_guard_home",
         3.0,
         kFight},
        // The hero can come to either end first: the trap must suit both walks.
        {"a long road walked back from its far end",
         level_with(Json::array({point("home", -3, -7), point("east", 0, -7, kWeakGuard),
                                 point("west", -3, -2), point("north", 0, -2, kWeakGuard)}),
                    Json::array({road("home", "east"), road("east", "north", true), road("home", "west"),
                                 road("west", "north")})),
         {"west", "north", "east"},
         "road_east_north",
         5.0,
         kFight},
    };
}

class ScenarioThornRoads : public ::testing::TestWithParam<ThornWalk> {
  protected:
    test_support::ContentFolder content;
};

// Takes the last set-off, the first encounter sound after it and the last frame on the trap, then
// requires the encounter to come after both the trap and the time the walk needs.
TEST_P(ScenarioThornRoads, startWhatWaitsAtTheEndOnlyOnceTheHeroHasLeftTheTrap) {
    const ThornWalk& c = GetParam();
    // When the hero last stood on the trap: its sensor's box over the trap's.
    double last_on_trap = -1.0;
    // Without this count a hero that never touched the trap would pass, since last_on_trap would
    // stay at -1 and any encounter time is later.
    int frames_on_trap = 0;
    Quillon::SimOptions options;
    // The hook writes to the locals above by reference, so they have to outlive the run.
    options.after_frame = test_support::watch_level([&](const Quillon::GameController& running) {
        const Quillon::PlayerController* hero = running.player.get();
        const engine::SceneObject* trap =
            running.map->object().transform().find(std::string(c.thorn) + "/machine/thorn");
        // Frames in which the hero, its sensor or the trap object does not exist are passed over,
        // not counted as failures.
        if (hero == nullptr || trap == nullptr || hero->check.get() == nullptr) return;
        const auto* trap_box = trap->get_component<engine::BoxCollider>();
        if (trap_box != nullptr && engine::overlap(hero->check.get()->world_box(), trap_box->world_box())) {
            // Each overlapping frame overwrites the time, so the last one remains when the run
            // ends.
            last_on_trap = running.world().clock().time();
            ++frames_on_trap;
        }
    });
    const PlayedRun run = test_support::play_scenario(
        content, c.level, test_support::tap_steps(c.level, c.taps, false), options);
    ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;

    double set_off = -1.0;
    double encounter = -1.0;
    for (const Json& s : test_support::lines_of(run.lines, "sound")) {
        // Indexing a const Json with a missing key is not allowed, so lines without a name are
        // skipped first.
        if (!s.contains("name")) continue;
        if (s["name"] == "战斗开始") {
            set_off = s["t"];
            // A new set-off forgets the encounter of an earlier walk. With taps west, north, east,
            // the fight at north must not stand in for the one at east.
            encounter = -1.0;
        } else if (s["name"] == c.encounter && encounter < 0.0 && set_off >= 0.0) {
            encounter = s["t"];
        }
    }
    ASSERT_GE(set_off, 0.0) << "the hero never set off";
    ASSERT_GE(encounter, 0.0) << "nothing happened at the end of the thorn road";
    ASSERT_GT(frames_on_trap, 0) << "the hero never crossed the trap";
    const std::vector<std::string> pop_ups = test_support::pop_ups(run);
    EXPECT_NE(std::find(pop_ups.begin(), pop_ups.end(), "-2"), pop_ups.end())
        << "the open trap hurt the hero";
    EXPECT_GT(encounter, last_on_trap) << "it started while the hero stood on the trap";
    // Walking at 5 units a second; a frame's slack for the sound's frame.
    EXPECT_GE(encounter, set_off + c.length / 5.0 - 1.0 / 60.0) << "it started before the walk's end";
    EXPECT_EQ(test_support::end_of(run)["stand_point"], c.taps.back());
}

// googletest wants unique names made of letters, digits and underscores, so the descriptions go
// through case_name and no two cases may share one.
INSTANTIATE_TEST_SUITE_P(Each, ScenarioThornRoads, ::testing::ValuesIn(thorn_walks()),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

struct ShortThornRoad {
    const char* what;
    Json level;
    const char* message;
};

void PrintTo(const ShortThornRoad& c, std::ostream* out) {
    *out << c.what;
}

// A 3 unit road passes when walked one way, needing 2.99, but not both ways, needing 3.67. In the
// second level home joins both east and west, so the hero can reach either end of the thorn road
// without crossing it. The road index in the message counts from zero.
std::vector<ShortThornRoad> short_thorn_roads() {
    return {
        {"a road of 2.5 units walked one way",
         level_with(Json::array({point("home", -3, -4), point("guard", -0.5, -4, kWeakGuard)}),
                    Json::array({road("home", "guard", true)})),
         "map_0_0.json: roads[0] (home - guard): is 2.5 units long and too short for its thorn: walked from "
         "home to guard with the trap open, it needs 2.99 so that the hero has left the trap before it "
         "reaches the far checkpoint"},
        {"a road of 3 units walked both ways",
         level_with(Json::array({point("home", -3, -4), point("east", 0, -4), point("west", -3, -1),
                                 point("north", 0, -1, kWeakGuard)}),
                    Json::array({road("home", "east"), road("east", "north", true), road("home", "west"),
                                 road("west", "north")})),
         "map_0_0.json: roads[1] (east - north): is 3 units long and too short for its thorn: walked both "
         "ways "
         "with the trap open, it needs 3.67"},
    };
}

class ScenarioShortThornRoads : public ::testing::TestWithParam<ShortThornRoad> {
  protected:
    test_support::ContentFolder content;
};

TEST_P(ScenarioShortThornRoads, areRefusedNamingTheFileAndTheRoad) {
    const ShortThornRoad& c = GetParam();
    // The script is empty because the level is expected to be refused before any step matters.
    const PlayedRun run = test_support::play_scenario(content, c.level, Json::array());
    EXPECT_EQ(run.outcome.exit_code, Quillon::kRunBrokenContent);
    EXPECT_NE(run.outcome.message.find(c.message), std::string::npos) << run.outcome.message;
}

INSTANTIATE_TEST_SUITE_P(Each, ScenarioShortThornRoads, ::testing::ValuesIn(short_thorn_roads()),
                         [](const auto& param) { return test_support::case_name(param.param.what); });

// A short road the hero can walk only once a switch has shut its trap asks
// nothing of the trap's place.
TEST(ScenarioThornRoadChecks, acceptAShortRoadWalkedOnlyWithItsTrapShut) {
    // The thorn road from (0, -4) to (0, -1.5) is 2.5 units, the length refused above for an open
    // trap. Here the only way to it leads through the lever.
    const Json level =
        level_with(Json::array({point("home", -3, -4), point("lever", 0, -4, {{"switch", Json::object()}}),
                                point("guard", 0, -1.5, kWeakGuard)}),
                   Json::array({road("home", "lever"), road("lever", "guard", true)}));
    EXPECT_NO_THROW(Quillon::read_level(level, "levels/shut.json"));
}

}  // namespace thorn_road_scenarios
}  // namespace

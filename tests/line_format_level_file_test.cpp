// The line-mode level file: what a hand-written file may leave out, and the
// faults it is refused for, each named with the file and the place.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/scene_error.h"
#include "game/content/line_level_file.h"
#include "tests/support/line_format_levels.h"
#include "tests/support/runner_content.h"

namespace {

using test_support::Json;

// These tests take the small hand-made level as JSON in memory, change a few members and hand it
// to read_line_level. Two tests check the values read back, the defaults and the grid sizes; the
// fault table then breaks the level in one way per case and checks the message of the SceneError.
// The JSON is passed in directly, so this path serves as the label that each fault message has to
// begin with.
constexpr const char* kFile = "levels/map_1_7.json";

TEST(LineLevelFile, fillsInWhatAHandWrittenFileLeavesOut) {
    Json level = test_support::small_line_level();
    // Both new enemies are left unnamed on purpose. They land at indexes 3 and 4, after the cage,
    // the stake and the guard.
    level["items"].push_back(Json::parse(R"({"at": [-4, 6], "enemy": {"power": 1}})"));
    level["items"].push_back(Json::parse(R"({"at": [-4, 8], "enemy": {"power": 2}})"));
    level["marshal_points"].push_back(Json::parse(R"({"at": [1.5, -4.2]})"));
    const Quillon::LineLevelFile read = Quillon::read_line_level(level, kFile);

    // The mission is read from the file and is no default: leaving it out is the first fault in
    // the table below.
    EXPECT_EQ(read.mission_type, Quillon::MissionType::FIGHT);
    EXPECT_EQ(read.season_type, Quillon::season::SPRING);
    // The grid covers the whole map in whole nodes of a quarter unit.
    EXPECT_EQ(read.grid.nodes_x, 43);
    // 43 nodes of 0.25 make 10.75 units across, and 76 make 19 units up.
    EXPECT_EQ(read.grid.nodes_y, 76);
    // Unnamed things are named after their kind, the marshal points by place.
    EXPECT_EQ(read.items[3].name, "enemy");
    // The guard is an enemy too but has its own name, so it does not count here: the first unnamed
    // enemy is plain "enemy" and the second gets the suffix 2.
    EXPECT_EQ(read.items[4].name, "enemy_2");
    // The number is the index in the list counted from 0, so the point added behind the level's
    // own first one is point_1.
    EXPECT_EQ(read.marshal_points[1].name, "point_1");
    // A light holds a rope exactly when a rope names it.
    ASSERT_NE(read.rope_at("c"), nullptr);
    EXPECT_EQ(read.rope_at("c")->name, "east_gate");
    EXPECT_EQ(read.rope_at("e"), nullptr);
    // The faults below that rewrite solution[1] rely on there being a second move.
    EXPECT_EQ(read.solution.size(), 2u);
}

TEST(LineLevelFile, takesAGridByItsNodesOrByItsArea) {
    Json level = test_support::small_line_level();
    // Width and depth count nodes, not units: 40 nodes of 0.25 cover 10 units.
    level["grid"] = Json::parse(R"({"width": 40, "depth": 70, "node_size": 0.25})");
    EXPECT_EQ(Quillon::read_line_level(level, kFile).grid.nodes_x, 40);
    // The whole grid object is replaced, since an area left beside the earlier width and depth
    // would be refused as a grid given twice.
    level["grid"] = Json::parse(R"({"area": [10, 18], "node_size": 0.2})");
    const Quillon::LineLevelFile read = Quillon::read_line_level(level, kFile);
    // 10 / 0.2 = 50 and 18 / 0.2 = 90. As 0.2 has no exact binary form, a quotient cut down
    // carelessly could come out one node short.
    EXPECT_EQ(read.grid.nodes_x, 50);
    EXPECT_EQ(read.grid.nodes_y, 90);
}

struct Fault {
    // Also turned into the test's name by case_name, so no two faults may share it.
    const char* what;
    // Breaks a level that is valid until then; it gets a fresh copy for each case.
    std::function<void(Json&)> change;
    const char* message;  // after "levels/map_1_7.json: "
};

class LineLevelFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(LineLevelFaults, areRefusedWithTheFileAndThePlace) {
    Json level = test_support::small_line_level();
    // Runs outside the try block, so a mistake in the change itself, such as a light that does not
    // exist, fails the test instead of passing for a refusal.
    GetParam().change(level);
    try {
        Quillon::read_line_level(level, kFile);
        // Reached only when nothing was thrown. An exception of another type than SceneError is
        // not caught here and fails the test as well.
        FAIL() << "accepted";
    } catch (const engine::SceneError& e) {
        const std::string message = e.what();
        // rfind with start 0 can match only at the very beginning, so this asks whether the
        // message starts with the file.
        EXPECT_EQ(message.rfind(std::string(kFile) + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    }
}

// Returns a reference into the level, so that assigning through it changes the level under test.
// The messages still name lights by index, so the order of the lights in the small level matters
// too.
Json& light(Json& level, const char* name) {
    for (Json& l : level["lights"])
        if (l["name"] == name) return l;
    throw std::runtime_error(std::string("no light ") + name);
}

// A change may break more than one rule, and the expected message then fixes which is reported.
// Taking away all ropes also leaves the solution's moves nothing to move, yet the ropes must be
// named.
INSTANTIATE_TEST_SUITE_P(
    LineLevel, LineLevelFaults,
    ::testing::Values(
        Fault{"no mission", [](Json& l) { l.erase("mission"); }, "mission: missing"},
        Fault{"unknown member", [](Json& l) { l["items"][0]["captive"]["powr"] = 2; }, "powr"},
        Fault{"hero without place", [](Json& l) { l["hero"].erase("at"); },
              "hero: the position \"at\" is missing"},
        Fault{"hero off the map",
              [](Json& l) {
                  l["hero"]["at"] = Json::array({0, -9.4});
              },
              "hero: lies outside the map"},
        Fault{"coarse grid", [](Json& l) { l["grid"] = Json::parse(R"({"node_size": 0.5})"); },
              "grid.node_size: must be more than 0 and at most 0.25"},
        // More nodes than an int holds: refused before the count is converted.
        Fault{"tiny nodes", [](Json& l) { l["grid"] = Json::parse(R"({"node_size": 1e-38})"); },
              "grid: would have "},
        Fault{"grid given twice",
              [](Json& l) { l["grid"] = Json::parse(R"({"area": [10, 10], "width": 4, "depth": 4})"); },
              "grid: give either"},
        Fault{"item off the grid", [](Json& l) { l["grid"] = Json::parse(R"({"area": [4, 4]})"); },
              "hero: lies outside the grid"},
        Fault{"two things in one item", [](Json& l) { l["items"][0]["princess"] = Json::object(); },
              "items[0] (cage): an item is exactly one of"},
        Fault{"a group of five", [](Json& l) { l["items"][2]["enemy"]["count"] = 5; },
              "items[2].enemy.count: a group has 1 to 4 figures"},
        Fault{"a prop of no kind", [](Json& l) { l["items"][1]["prop"]["type"] = "GOLD"; },
              "items[1].prop.type: \"GOLD\" is not one of"},
        Fault{"an item named twice", [](Json& l) { l["items"][1]["name"] = "cage"; },
              "items[1]: the name \"cage\" is taken"},
        Fault{"an item on the hero",
              [](Json& l) {
                  // Moves the stake onto the hero; the item is named as the one at fault, and the
                  // hero as what it hits.
                  l["items"][1]["at"] = Json::array({0.5, -6.2});
              },
              "items[1] (stake): overlaps the hero"},
        Fault{"an item in a wall",
              [](Json& l) {
                  // Walls are named by index in the message, so adding or reordering walls in the
                  // small level can change this expectation.
                  l["items"][0]["at"] = Json::array({-0.5, 2});
              },
              "items[0] (cage): overlaps walls[3]"},
        Fault{"a name with a slash", [](Json& l) { light(l, "e")["name"] = "e/1"; },
              "lights[4]: a name may not hold"},
        Fault{"a light named twice", [](Json& l) { light(l, "f")["name"] = "e"; },
              "lights[5]: a second light named \"e\""},
        Fault{"lights on each other",
              [](Json& l) {
                  // Of the two lights, the later one in the list is reported and the earlier one
                  // is named as what it overlaps.
                  light(l, "f")["at"] = Json::array({-3.5, -5});
              },
              "lights[5] (f): overlaps light e"},
        Fault{"a light on an item",
              [](Json& l) {
                  light(l, "f")["at"] = Json::array({2.5, -7});
              },
              "lights[5] (f): overlaps item stake"},
        Fault{"no rope", [](Json& l) { l["ropes"] = Json::array(); }, "ropes: a line level needs a rope"},
        Fault{"a rope to nowhere", [](Json& l) { l["ropes"][0]["to"] = "z"; },
              "ropes[0].to: no light named \"z\""},
        Fault{"a rope on one light", [](Json& l) { l["ropes"][0]["to"] = "a"; },
              "ropes[0] (west_gate): a rope joins two different lights"},
        Fault{"a light with two ropes", [](Json& l) { l["ropes"][1]["to"] = "b"; },
              "ropes[1] (east_gate): light b already holds rope west_gate"},
        Fault{"a rope across an item",
              [](Json& l) {
                  // A light holds at most one rope, so the extra rope needs free ends: e has none
                  // in the small level, and g is new.
                  l["lights"].push_back(Json::parse(R"({"name": "g", "at": [3.75, -7]})"));
                  l["ropes"].push_back(Json::parse(R"({"name": "x", "from": "e", "to": "g"})"));
              },
              "ropes[2] (x): lies across the hero"},
        Fault{"FIGHT without enemies", [](Json& l) { l["items"].erase(2); }, "mission: FIGHT needs an enemy"},
        Fault{"SAVE without princess", [](Json& l) { l["mission"] = "SAVE"; },
              "mission: SAVE needs a princess"},
        Fault{"two bosses",
              [](Json& l) {
                  // The two stand apart, so that the count of bosses is at fault and not an
                  // overlap.
                  l["items"].push_back(Json::parse(R"({"at": [-4, 6], "boss": {"power": 1}})"));
                  l["items"].push_back(Json::parse(R"({"at": [-4, 8], "boss": {"power": 2}})"));
              },
              "items: a level has at most one boss"},
        Fault{"no solution", [](Json& l) { l["solution"] = Json::array(); }, "solution: list the rope moves"},
        Fault{"a move from an empty light",
              [](Json& l) {
                  // Both e and f are free at the start, so only the missing rope at the source can
                  // be refused.
                  l["solution"][0] = Json::array({"e", "f"});
              },
              "solution[0]: light e holds no rope to move"},
        Fault{"a move onto a held light",
              [](Json& l) {
                  // c does hold a rope, east_gate, so the source is fine; the target a is still
                  // held by west_gate after the first move.
                  l["solution"][1] = Json::array({"c", "a"});
              },
              "solution[1]: light a already holds rope west_gate"},
        Fault{"a move from a light emptied before",
              [](Json& l) {
                  // west_gate hangs from b in the file, but the first move takes that end away.
                  // Moves are therefore checked against the ropes as the earlier moves left them,
                  // not as the file lists them.
                  l["solution"][1] = Json::array({"b", "f"});
              },
              "solution[1]: light b holds no rope to move"},
        Fault{"a move to no light", [](Json& l) { l["solution"][0][1] = "q"; },
              "solution[0][1]: no light named \"q\""},
        Fault{"no chase", [](Json& l) { l["chase_speed"] = 0; }, "chase_speed: must be more than 0"},
        Fault{"a tutorial without hints", [](Json& l) { l["tutorial"] = Json::parse(R"({"hints": []})"); },
              "tutorial.hints: a tutorial shows at least one hint"}),
    [](const ::testing::TestParamInfo<Fault>& param) { return test_support::case_name(param.param.what); });

}  // namespace

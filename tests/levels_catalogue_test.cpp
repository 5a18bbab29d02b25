// The shipped default-mode levels as a set: the mission table lists exactly
// the levels that exist, together they use every mechanic of the game, and
// their archer towers stand on the map clear of the checkpoints and roads.
#include <gtest/gtest.h>

#include <set>

#include "game/content/level_geometry.h"
#include "tests/support/levels_shipped.h"

namespace {

using Quillon::LevelFile;
using Quillon::MissionType;
using Quillon::PropType;
using test_support::Json;

// Keeps the order of the index list, so the front element is the level with the first index.
std::vector<LevelFile> shipped_levels() {
    std::vector<LevelFile> levels;
    for (int index : test_support::shipped_level_indexes())
        levels.push_back(test_support::shipped_level(index));
    return levels;
}

TEST(ShippedLevels, missionTableListsExactlyTheLevelsThatExist) {
    const Json table = test_support::read_json_file(test_support::shipped_content() / "tables/missions.json");
    const Json& missions = table.at("default_mission_data");
    const std::vector<int> indexes = test_support::shipped_level_indexes();
    ASSERT_EQ(indexes.size(), missions.size()) << "one mission entry per level file";
    // Checking that each index equals its position is what allows missions[i] to be compared with
    // the level of the same number. With files 0, 1 and 3, the assertion stops the test at i = 2,
    // before a wrong pair is compared.
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        ASSERT_EQ(indexes[i], static_cast<int>(i)) << "level files are numbered from 0 without gaps";
        EXPECT_EQ(missions[i].get<int>(),
                  Quillon::to_int(test_support::shipped_level(indexes[i]).mission_type))
            << "map_0_" << i << ": the HUD's title and the level's own mission agree";
    }
}

TEST(ShippedLevels, togetherUseEveryMechanic) {
    const std::vector<LevelFile> levels = shipped_levels();
    // Must be an assertion that ends the test, since levels.front() below needs a list that is not
    // empty.
    ASSERT_GE(levels.size(), 12u);
    std::set<MissionType> missions;
    std::set<PropType> props;
    std::set<Quillon::season> seasons;
    bool captive = false, princess = false, dragon = false, boss = false, river_switch = false;
    bool thorn = false, tower = false;
    for (const LevelFile& level : levels) {
        missions.insert(level.mission_type);
        seasons.insert(level.season_type);
        // Reset for each level, unlike the flags above: a river in one level and a switch in
        // another must not add up to a river with its switch.
        bool river = false, lever = false;
        for (const auto& p : level.checkpoints) {
            if (p.prop) props.insert(p.prop->prop_type);
            captive |= p.captive.has_value();
            princess |= p.princess.has_value();
            dragon |= p.dragon.has_value();
            boss |= p.boss.has_value();
            lever |= p.machine_switch.has_value();
        }
        for (const auto& r : level.roads) {
            river |= r.river.has_value();
            thorn |= r.thorn.has_value();
        }
        river_switch |= river && lever;
        tower |= !level.towers.empty();
    }
    // The sets keep distinct values, so repeats across levels do not count. The comparisons are
    // exact: a level using a further mission, prop or season value fails here too, until the
    // number is raised.
    EXPECT_EQ(missions.size(), 3u) << "BOSS, FIGHT and SAVE";
    EXPECT_EQ(props.size(), 6u) << "DOUBLE, INCREASE, TRAPINCREASE, TRAPDOUBLE, WEAKEN and MACHINE";
    EXPECT_EQ(seasons.size(), 4u);
    EXPECT_TRUE(captive && princess && dragon && boss);
    EXPECT_TRUE(river_switch) << "a river with the switch that lowers its bridge";
    EXPECT_TRUE(thorn && tower);
    EXPECT_TRUE(levels.front().tutorial.has_value()) << "the first level teaches the taps";
}

// A tower's archers stand in a group about this wide (the group layout
// reaches about half a unit from the tower's centre).
constexpr engine::Vec2 kTowerFootprint{1.2f, 1.2f};

// Each tower is tested as a box against the map's edges, then against every checkpoint and road of
// its own level. The checks do not stop at the first failure, so one run reports every misplaced
// tower by level and name.
TEST(ShippedLevels, towersStandOnTheMapClearOfCheckpointsAndRoads) {
    namespace geometry = Quillon::level_geometry;
    for (int index : test_support::shipped_level_indexes()) {
        const LevelFile level = test_support::shipped_level(index);
        for (const auto& tower : level.towers) {
            const std::string where = "map_0_" + std::to_string(index) + " " + tower.name;
            const engine::Vec2 at = *tower.at;
            // No rotation and unit scale, so the box reaches 0.6 to each side of the tower's
            // position.
            const auto box = engine::OrientedBox::from(
                engine::Affine::from_trs({at.x, at.y, 0.0f}, 0.0f, {1, 1, 1}), kTowerFootprint, {});
            // Taking the absolute value tests both opposite edges at once, and adding half the
            // footprint keeps the whole group inside, not just its centre: a tower at x = -3
            // reaches 3.6 from the middle, which must not exceed half the map's width.
            EXPECT_LE(std::abs(at.x) + kTowerFootprint.x * 0.5f, geometry::kMapWidth * 0.5f) << where;
            EXPECT_LE(std::abs(at.y) + kTowerFootprint.y * 0.5f, geometry::kMapHeight * 0.5f) << where;
            for (const auto& p : level.checkpoints)
                EXPECT_FALSE(engine::overlap(box, geometry::check_point_box(*p.at)))
                    << where << " on " << p.name;
            for (const auto& r : level.roads) {
                // A road stores only the names of its ends, so its place is worked out from their
                // positions. Both names must be found in the level and have a position, because
                // the results are dereferenced directly.
                const auto road = geometry::place_road(*level.find(r.from)->at, *level.find(r.to)->at);
                EXPECT_FALSE(engine::overlap(box, geometry::road_box(road)))
                    << where << " on the road " << r.from << "-" << r.to;
            }
        }
    }
}

}  // namespace

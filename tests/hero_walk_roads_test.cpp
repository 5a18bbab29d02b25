// Which checkpoints the walk can go between, on bare checkpoints and roads:
// what holds the hero on its point, and which joining road decides.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/world/world.h"
#include "game/hero/hero_walk.h"
#include "game/level/check_point.h"
#include "game/level/land_road.h"

namespace {

using Quillon::CheckPoint;
using Quillon::CheckPointType;
using Quillon::LandRoad;
using Quillon::LandRoadType;
using Quillon::MachineType;

enum class Road { plain, river_up, river_down, thorn };

// The world comes first because the two points are made in it by the initialisers below, and the
// references stay good while it lives. Neither road list is filled here, so a test decides what
// joins the points.
struct Roads {
    engine::World world;
    CheckPoint& from = world.create_object("from").add_component<CheckPoint>();
    CheckPoint& to = world.create_object("to").add_component<CheckPoint>();

    LandRoad& road(Road kind) {
        LandRoad& r = world.create_object("road").add_component<LandRoad>();
        if (kind != Road::plain) {
            r.road_type = LandRoadType::MACHINE;
            // Both river kinds get the same machine type. The flag on the next line is the one
            // thing that tells a lowered bridge from a raised one: true for river_down, false for
            // river_up and thorn.
            r.machine_type = kind == Road::thorn ? MachineType::THORN : MachineType::RIVER;
            r.take_machine = kind == Road::river_down;
        }
        return r;
    }
    // A road on both points' lists.
    void join(LandRoad& r) {
        from.road_list.emplace_back(&r);
        to.road_list.emplace_back(&r);
    }
};

struct JoinCase {
    const char* name;
    std::vector<Road> joining;  // in the order of the start point's list
    bool passable;
};

// The two mixed rows hold the same pair of roads in opposite order. Plain then bridge up gives
// false, bridge up then plain gives true, so neither "one good road is enough" nor "one bad road
// blocks" would pass both.
TEST(HeroWalkRoads, TheLastRoadThatJoinsBothPointsDecides) {
    for (const JoinCase& c :
         {JoinCase{"no road", {}, false}, JoinCase{"plain", {Road::plain}, true},
          JoinCase{"bridge up", {Road::river_up}, false}, JoinCase{"bridge down", {Road::river_down}, true},
          JoinCase{"thorn", {Road::thorn}, true},
          JoinCase{"plain, then bridge up", {Road::plain, Road::river_up}, false},
          JoinCase{"bridge up, then plain", {Road::river_up, Road::plain}, true}}) {
        // A fresh pair of points for each case, as join() appends to the lists and earlier roads
        // would otherwise take part in the next result.
        Roads roads;
        for (Road kind : c.joining) roads.join(roads.road(kind));
        EXPECT_EQ(Quillon::passable_road_between(roads.from, roads.to), c.passable) << c.name;
    }
}

TEST(HeroWalkRoads, ARoadOfOnlyOnePointJoinsNothing) {
    Roads roads;
    // Two separate road objects, one on each list. Both points have a plain road, yet no single
    // road is on both lists, which is what a join needs.
    roads.from.road_list.emplace_back(&roads.road(Road::plain));
    roads.to.road_list.emplace_back(&roads.road(Road::plain));
    EXPECT_FALSE(Quillon::passable_road_between(roads.from, roads.to));
    // A bridge-up road that leads elsewhere does not spoil the one that joins them.
    Roads other;
    other.join(other.road(Road::plain));
    other.from.road_list.emplace_back(&other.road(Road::river_up));
    EXPECT_TRUE(Quillon::passable_road_between(other.from, other.to));
}

struct HoldCase {
    CheckPointType type;
    bool is_active;
    bool is_take_machine;
    bool holds;
};

// Outside the NULL_ row the two flags are opposite in each row, so a rule that reads the wrong one
// fails. An inactive ENEMY holds the hero even with its machine flag set, while a MACHINE point
// holds it when active but not taken, and lets it go once taken.
TEST(HeroWalkRoads, AnUnresolvedPointHoldsTheHero) {
    for (const HoldCase& c : {HoldCase{CheckPointType::NULL_, false, false, false},
                              HoldCase{CheckPointType::ENEMY, false, true, true},
                              HoldCase{CheckPointType::ENEMY, true, false, false},
                              HoldCase{CheckPointType::PROPS, false, true, true},
                              HoldCase{CheckPointType::SOLDIER, false, true, true},
                              HoldCase{CheckPointType::SOLDIER, true, false, false},
                              HoldCase{CheckPointType::MACHINE, true, false, true},
                              HoldCase{CheckPointType::MACHINE, false, true, false}}) {
        Roads roads;
        roads.from.check_point_type = c.type;
        roads.from.is_active = c.is_active;
        roads.from.is_take_machine = c.is_take_machine;
        EXPECT_EQ(Quillon::holds_the_hero(roads.from), c.holds)
            << "type " << static_cast<int>(c.type) << ", active " << c.is_active << ", machine taken "
            << c.is_take_machine;
    }
}

}  // namespace

// Roads: the ends they learn from contacts, the ways they light and the
// direction indicator they turn toward the far end.
#include <gtest/gtest.h>

#include "tests/support/level_scene.h"

namespace {

using Quillon::CheckPoint;
using Quillon::CheckPointType;
using Quillon::LandRoad;
using Quillon::LandRoadType;
using Quillon::MachineType;
using test_support::LevelScene;
using test_support::shown;

// Three points in a row, A - B - C, with a road between each pair of neighbours.
struct Row {
    // B is the point shared by both roads, which makes it the one with two entries in its
    // road_list; A and C have one each. The scene comes first because the other members are
    // created in it.
    LevelScene scene;
    CheckPoint& a = scene.add_check_point("A", {0, 0});
    CheckPoint& b = scene.add_check_point("B", {4, 0});
    CheckPoint& c = scene.add_check_point("C", {8, 0});
    LandRoad& ab = scene.add_road("AB", a, b);
    LandRoad& bc = scene.add_road("BC", b, c);
};

TEST(LevelRoads, learnEachEndAndEachPointItsRoadsFromTheFirstContacts) {
    Row row;
    row.scene.add_level();
    row.scene.finish();
    // A single physics step is enough for both sides to learn of each other: the road fills
    // check_array and the point fills road_list.
    row.scene.run_physics_step();

    ASSERT_EQ(row.ab.check_array.size(), 2u);
    EXPECT_EQ(row.ab.check_array[0].get(), &row.a);
    EXPECT_EQ(row.ab.check_array[1].get(), &row.b);
    ASSERT_EQ(row.b.road_list.size(), 2u);
    EXPECT_EQ(row.b.road_list[0].get(), &row.ab);
    EXPECT_EQ(row.b.road_list[1].get(), &row.bc);
    ASSERT_EQ(row.a.road_list.size(), 1u);
    EXPECT_EQ(row.a.road_list[0].get(), &row.ab);
    // far_end returns whichever end is not the one passed in. Asked from B, AB gives its first
    // entry, A, and BC gives the other neighbour, C.
    EXPECT_EQ(row.ab.far_end(row.b), &row.a);
    EXPECT_EQ(row.bc.far_end(row.b), &row.c);

    row.scene.run(0.5f);  // staying in contact adds nothing
    EXPECT_EQ(row.b.road_list.size(), 2u);
    EXPECT_EQ(row.ab.check_array.size(), 2u);
}

TEST(LevelRoads, showTheSeasonsPictureOnlyAfterTheFirstPhysicsStep) {
    Row row;
    row.scene.add_level(Quillon::MissionType::FIGHT, Quillon::GameType::DEFAULT, Quillon::season::AUTUMN);
    row.scene.finish();
    // The frame is far shorter than a physics step, so the objects have started but no contact has
    // been handled; the clock check below confirms it before the pictures are looked at.
    row.scene.world().run_frame(0.001f);  // started, no physics step yet
    ASSERT_EQ(row.scene.world().clock().physics_steps(), 0u);
    EXPECT_EQ(row.ab.season->sprite, "");
    EXPECT_EQ(row.a.season->sprite, "");

    row.scene.run_physics_step();
    EXPECT_EQ(row.ab.season->sprite, "AB/autumn");
    EXPECT_EQ(row.a.season->sprite, "A/autumn");
}

TEST(LevelRoads, checkFxLightsOnlyAFarEndThatCanBeReached) {
    struct Case {
        const char* name;
        LandRoadType type;
        MachineType machine;
        bool taken;          // the road's machine has been closed
        bool far_is_active;  // the far end is already held
        // The return value of check_fx, 1 for a lit way and 0 for none. A point offers no way on
        // when its roads give only zeros.
        int lit;
        bool ring_shown;
        bool indicator_shown;
    };
    // The two refusals differ. A far end already held switches the indicator off, while a raised
    // bridge leaves it as it was, which is shown here. A thorn road is lit even with its trap
    // open, because the trap costs power but does not block.
    const Case cases[] = {
        {"plain road", LandRoadType::DEFAULT, MachineType::RIVER, false, false, 1, true, true},
        {"far end already held", LandRoadType::DEFAULT, MachineType::RIVER, false, true, 0, false, false},
        {"river, bridge up", LandRoadType::MACHINE, MachineType::RIVER, false, false, 0, false, true},
        {"river, bridge down", LandRoadType::MACHINE, MachineType::RIVER, true, false, 1, true, true},
        {"thorn, trap open", LandRoadType::MACHINE, MachineType::THORN, false, false, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row row;
        row.scene.add_level();
        row.scene.finish();
        row.scene.run_physics_step();
        // The road's state is set after the physics step, so both ends are already known and
        // check_fx alone sees these values. No machine object is needed, since the decision rests
        // on the road's own fields.
        row.ab.road_type = c.type;
        row.ab.machine_type = c.machine;
        row.ab.take_machine = c.taken;
        row.b.is_active = c.far_is_active;
        // The indicator starts shown: a road that refuses must leave it alone.
        row.ab.indicator->set_active(true);

        EXPECT_EQ(row.ab.check_fx(row.a), c.lit);
        EXPECT_EQ(shown(row.b.aperture), c.ring_shown);
        EXPECT_EQ(shown(row.ab.indicator), c.indicator_shown);
        // Only the far end gets a ring; the point from which the way is asked stays dark in every
        // case.
        EXPECT_FALSE(shown(row.a.aperture));
    }
}

TEST(LevelRoads, hideFxHidesBothRingsAndTheIndicator) {
    Row row;
    row.scene.add_level();
    row.scene.finish();
    row.scene.run_physics_step();
    row.ab.check_fx(row.a);
    // check_fx lights only the far ring at B and the indicator, so the near ring is lit by hand.
    // Otherwise hiding it would prove nothing.
    row.a.show_me_can_go();

    row.ab.hide_fx();
    EXPECT_FALSE(shown(row.a.aperture));
    EXPECT_FALSE(shown(row.b.aperture));
    EXPECT_FALSE(shown(row.ab.indicator));
}

TEST(LevelRoads, aRoadThatTouchesOneCheckpointLightsNothing) {
    LevelScene scene;
    CheckPoint& a = scene.add_check_point("A", {0, 0});
    CheckPoint& lonely = scene.add_check_point("far", {20, 0});
    LandRoad& road = scene.add_road("dead end", a, lonely);
    // The collider is cut to 2 units and centred at x = 1, so it spans 0 to 2: it touches A at 0
    // and stays well clear of the other point at 20.
    road.object().get_component<engine::BoxCollider>()->set_size({2.0f, 0.4f});
    road.object().transform().set_position({1.0f, 0.0f, 0.0f});
    scene.add_level();
    scene.finish();
    scene.run_physics_step();
    ASSERT_EQ(road.check_array.size(), 1u);

    // With one entry in check_array there is no far end to light, and check_fx has to cope with
    // that instead of reading a second one.
    EXPECT_EQ(road.check_fx(a), 0);
    EXPECT_FALSE(shown(road.indicator));
}

// The indicator sits fx_offset inside the end next to the start point, at
// depth -5, turned along the road.
TEST(LevelRoads, indicatorSitsAtTheEndNextToTheStartPoint) {
    struct Case {
        const char* name;
        float rotation;       // the road's local rotation
        engine::Vec2 start;   // the start point's position; the road is centred at (4, 4)
        float expected_x;     // in units of e = width / 2 - fx_offset
        float expected_turn;  // degrees
    };
    // Only 90 and -270 compare heights: a start above the centre gives +1, one below gives -1.
    // Other rotations compare x: left of 4 gives -1, while 4 or more gives +1. So the start at (2,
    // 2) on the diagonal gives -1, and a tie at x = 4 falls to the right.
    const Case cases[] = {
        {"horizontal, start on the left", 0.0f, {1, 4}, -1.0f, -90.0f},
        {"horizontal, start on the right", 0.0f, {7, 4}, 1.0f, 90.0f},
        {"horizontal, start level with the centre", 0.0f, {4, 4}, 1.0f, 90.0f},
        {"vertical, start above", 90.0f, {4, 7}, 1.0f, 90.0f},
        {"vertical, start below", 90.0f, {4, 1}, -1.0f, -90.0f},
        {"vertical written as -270", -270.0f, {4, 7}, 1.0f, 90.0f},
        {"turned by -90 uses the horizontal rule", -90.0f, {4, 7}, 1.0f, 90.0f},
        {"turned by 270 uses the horizontal rule", 270.0f, {3, 1}, -1.0f, -90.0f},
        {"diagonal uses the horizontal rule", 45.0f, {2, 2}, -1.0f, -90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene scene;
        // Points far away, so no contact interferes; the ends are given by hand.
        CheckPoint& start = scene.add_check_point("start", {c.start.x + 100, c.start.y});
        CheckPoint& other = scene.add_check_point("other", {200, 200});
        LandRoad& road = scene.add_road("road", start, other);
        road.fx_offset = 0.5f;
        road.object().transform().set_position({4, 4, 0});
        road.object().transform().set_local_rotation(c.rotation);
        road.object().get_component<engine::BoxCollider>()->set_size({6.0f, 0.4f});
        scene.add_level();
        scene.finish();
        scene.run_physics_step();
        // The start is moved into place only after the last physics step, so no contact can add to
        // the two ends set by hand on the next line.
        start.object().transform().set_position({c.start.x, c.start.y, 0});
        road.check_array = {&start, &other};

        ASSERT_EQ(road.check_fx(start), 1);
        // Half the width less the offset, 3 - 0.5 = 2.5, so the arrow is expected at x = -2.5 or
        // 2.5.
        const float e = 6.0f * 0.5f - 0.5f;
        const engine::Transform& arrow = road.indicator->transform();
        EXPECT_FLOAT_EQ(arrow.local_position().x, c.expected_x * e);
        // The position is local to the road, so y stays 0 even for a vertical road: the road's own
        // rotation carries the arrow up or down.
        EXPECT_FLOAT_EQ(arrow.local_position().y, 0.0f);
        EXPECT_FLOAT_EQ(arrow.local_position().z, -5.0f);
        EXPECT_FLOAT_EQ(arrow.local_rotation(), c.expected_turn);
    }
}

}  // namespace

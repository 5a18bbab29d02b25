// Machines on roads: the river's bridge, the thorn trap and the switch that
// closes them, alone and as the hero meets them.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/level_scene.h"

namespace {

using Quillon::CheckPoint;
using Quillon::CheckPointType;
using Quillon::LandRoad;
using Quillon::LandRoadType;
using Quillon::MachineType;
using test_support::LevelScene;
using test_support::shown;

// The list is held in a local so that begin and end belong to the same container, whether sounds()
// hands out a copy or a reference.
int successes(const LevelScene& scene) {
    const auto sounds = scene.sounds();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), Quillon::Quillon::success));
}

// The half must exist and carry a SpriteRenderer, since nothing is checked for null here.
float drawn_width(const engine::ObjectRef& half) {
    return half->get_component<engine::SpriteRenderer>()->size.x;
}

// A (start) - B - C in a row, 4 units apart; the machine, if any, on B - C.
struct Machines {
    // Members are built in declaration order, whatever the constructor's list says: the scene
    // first, since the rest come out of it, then A, B and C, and each road after the points it
    // joins. Moving ab above b would hand add_road a reference that is not bound yet.
    LevelScene scene;
    CheckPoint& a = scene.add_check_point("A", {0, 0});
    CheckPoint& b;
    CheckPoint& c = scene.add_check_point("C", {8, 0});
    LandRoad& ab = scene.add_road("AB", a, b);
    LandRoad& bc;
    Quillon::PlayerController& hero = scene.add_hero(a);

    Machines(CheckPointType b_type, LandRoadType bc_type, MachineType machine)
        : b(scene.add_check_point("B", {4, 0}, b_type)), bc(scene.add_road("BC", b, c, bc_type, machine)) {
        scene.add_camera();
        scene.add_hud();
    }
    // Call this once the test has placed its machines: the level is added last, and the 0.2 s run
    // gives the roads, the switch and the hero time to find each other.
    void start() {
        scene.add_level();
        scene.finish();
        scene.run(0.2f);
    }
    // Taps a point and plays until the hero has arrived there and stands.
    void walk_to(const CheckPoint& point) {
        const engine::Vec3 p = point.transform().position();
        scene.tap(p.xy());
        // In gtest a failed ASSERT leaves only the function it stands in, so the calling test
        // carries on even after a walk that failed.
        ASSERT_TRUE(hero.on_my_way) << "the hero set off";
        ASSERT_TRUE(test_support::run_until(
            scene.world(), [&] { return !hero.on_my_way; }, 5.0f));
        // This must stay short: the switch tests check straight after the walk that the lever or
        // the trap is still moving and that take_machine is still false.
        scene.run(0.1f);
    }
};

TEST(LevelMachines, aRiverRaisesItsBridgeOverOneSecondFromTheRoadsSetUp) {
    Machines m(CheckPointType::NULL_, LandRoadType::MACHINE, MachineType::RIVER);
    Quillon::MachineRiver& river = m.scene.add_river(m.bc, 0.25f);
    river.bridge_close_time = 5.0f;  // has no effect: raising always takes 1 s
    m.scene.finish();
    m.scene.world().run_frame(0.001f);  // started: the bridge stands at full width
    // The distance from B to C. Each half is drawn 0.25 + 4 / 2 = 2.25 wide, where 0.25 is the
    // value given to add_river, and the two roots stand at -2 and 2.
    const float w = 4.0f;
    EXPECT_FLOAT_EQ(drawn_width(river.left_bridge), 0.25f + w * 0.5f);
    EXPECT_FLOAT_EQ(drawn_width(river.right_bridge), 0.25f + w * 0.5f);
    EXPECT_FLOAT_EQ(river.left_root->transform().local_position().x, -w * 0.5f);
    EXPECT_FLOAT_EQ(river.right_root->transform().local_position().x, w * 0.5f);
    const engine::Vec2 water = river.river->get_component<engine::SpriteRenderer>()->size;
    EXPECT_FLOAT_EQ(water.x, w);
    EXPECT_FLOAT_EQ(water.y, 0.65f);
    EXPECT_TRUE(shown(river.river));
    EXPECT_TRUE(shown(river.bridge));
    EXPECT_FLOAT_EQ(river.bridge_close_time, 1.0f);

    // 0.001 + 0.9 s is still short of the one second, so the halves are narrower but not gone. The
    // next 0.3 s pass it, and width 0 means fully raised.
    m.scene.run(0.9f);
    EXPECT_TRUE(river.on_active_bridge);
    EXPECT_GT(drawn_width(river.left_bridge), 0.0f);
    m.scene.run(0.3f);
    EXPECT_FALSE(river.on_active_bridge);
    EXPECT_FLOAT_EQ(drawn_width(river.left_bridge), 0.0f);
    EXPECT_FALSE(m.bc.take_machine);
    EXPECT_EQ(m.bc.machine.get(), &river);
}

TEST(LevelMachines, aRiverRoadOffersNoWayUntilTheSwitchHasLoweredTheBridge) {
    Machines m(CheckPointType::MACHINE, LandRoadType::MACHINE, MachineType::RIVER);
    Quillon::MachineSwitch& lever = m.scene.add_switch(m.b);
    m.scene.add_river(m.bc);
    m.start();
    ASSERT_EQ(lever.machine_road.size(), 1u);
    EXPECT_EQ(lever.machine_road[0].get(), &m.bc);
    // No way is offered although C is free, because a river road counts only once its take_machine
    // is true.
    EXPECT_EQ(m.bc.check_fx(m.b), 0);

    m.walk_to(m.b);
    EXPECT_EQ(lever.animation_player->current_animation(0), "lever_pull");
    EXPECT_FALSE(m.bc.take_machine);
    EXPECT_FALSE(shown(m.c.aperture));
    EXPECT_EQ(successes(m.scene), 0);

    // With the 0.1 s inside walk_to, about 1.1 s have passed since the arrival. B is occupied only
    // after the bridge is down, so its markers, C's ring and the single sound were all absent
    // until now.
    m.scene.run(1.0f);
    EXPECT_TRUE(m.bc.take_machine);
    EXPECT_TRUE(m.b.is_active);
    EXPECT_TRUE(m.b.is_take_machine);
    EXPECT_TRUE(shown(m.b.passed));
    EXPECT_TRUE(shown(m.c.aperture));
    EXPECT_EQ(successes(m.scene), 1);
    EXPECT_EQ(lever.animation_player->current_animation(0), "lever_down");

    m.walk_to(m.c);
    EXPECT_EQ(m.hero.stand_check_point.get(), &m.c);
}

TEST(LevelMachines, anOpenThornTrapCostsItsPowerOncePerCrossing) {
    Machines m(CheckPointType::NULL_, LandRoadType::MACHINE, MachineType::THORN);
    Quillon::MachineThorn& thorn = m.scene.add_thorn(m.ab, 3);
    // The fixture makes AB a plain road, so it is turned into a thorn road by hand before start().
    // The constructor arguments above describe BC, which gets no thorn object here.
    m.ab.road_type = LandRoadType::MACHINE;
    m.ab.machine_type = MachineType::THORN;
    m.start();
    EXPECT_EQ(thorn.text->text, "3");
    EXPECT_EQ(thorn.player->current_animation(0), "thorn_open");
    m.scene.run(0.4f);
    EXPECT_EQ(thorn.player->current_animation(0), "thorn_out");
    EXPECT_EQ(m.ab.machine.get(), &thorn);
    ASSERT_EQ(m.ab.check_fx(m.a), 1) << "a thorn road always offers a way";

    m.walk_to(m.b);
    // The hero starts with 10, so one charge of 3 leaves 7; a second charge during the same
    // crossing would leave 4.
    EXPECT_EQ(m.hero.combat_effectiveness, 10 - 3);
    EXPECT_FALSE(thorn.passed) << "cleared when the hero left the trap";
}

TEST(LevelMachines, aThornTrapShutByTheSwitchCostsNothing) {
    Machines m(CheckPointType::MACHINE, LandRoadType::MACHINE, MachineType::THORN);
    m.scene.add_switch(m.b);
    Quillon::MachineThorn& thorn = m.scene.add_thorn(m.bc, 3);
    m.start();

    m.walk_to(m.b);
    // Pulling the lever only starts the closing. The road's take_machine turns true once
    // thorn_close has given way to thorn_in.
    EXPECT_EQ(thorn.player->current_animation(0), "thorn_close");
    EXPECT_FALSE(m.bc.take_machine);
    m.scene.run(0.4f);
    EXPECT_EQ(thorn.player->current_animation(0), "thorn_in");
    EXPECT_TRUE(m.bc.take_machine);
    // With its collider off the trap cannot touch the hero on the walk to C below, so the 10 stays
    // whole instead of falling to 7.
    EXPECT_FALSE(thorn.object().get_component<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(shown(m.c.aperture));
    EXPECT_EQ(successes(m.scene), 1);

    m.walk_to(m.c);
    EXPECT_EQ(m.hero.combat_effectiveness, 10);
}

TEST(LevelMachines, withSeveralMachinesTheSwitchPointIsOccupiedOncePerMachine) {
    Machines m(CheckPointType::MACHINE, LandRoadType::MACHINE, MachineType::RIVER);
    Quillon::MachineSwitch& lever = m.scene.add_switch(m.b);
    m.scene.add_river(m.bc);
    CheckPoint& d = m.scene.add_check_point("D", {4, 4});
    LandRoad& bd = m.scene.add_road("BD", m.b, d, LandRoadType::MACHINE, MachineType::THORN);
    m.scene.add_thorn(bd, 2);
    m.start();
    ASSERT_EQ(lever.machine_road.size(), 2u);

    m.walk_to(m.b);
    // About 1.3 s after the arrival both the bridge and the trap have finished. Each of them
    // occupies B for itself, hence two sounds and not one.
    m.scene.run(1.2f);
    EXPECT_EQ(successes(m.scene), 2);
    EXPECT_TRUE(m.bc.take_machine);
    EXPECT_TRUE(bd.take_machine);
}

TEST(LevelMachines, aSwitchWithoutMachinesMovesItsLeverAndNothingElse) {
    // The road type decides: with DEFAULT the RIVER argument has no effect, so BC is a plain road
    // and the switch collects nothing.
    Machines m(CheckPointType::MACHINE, LandRoadType::DEFAULT, MachineType::RIVER);
    Quillon::MachineSwitch& lever = m.scene.add_switch(m.b);
    m.start();
    EXPECT_TRUE(lever.machine_road.empty());
    EXPECT_EQ(lever.animation_player->current_animation(0), "lever_up");

    m.walk_to(m.b);
    EXPECT_EQ(lever.animation_player->current_animation(0), "lever_pull");
    m.scene.run(2.0f);
    EXPECT_EQ(lever.animation_player->current_animation(0), "lever_down");
    // With no machine to finish, nothing occupies B. It therefore stays inactive and does not
    // light C, even though BC itself is a plain road. The 2 s wait is longer than in the other
    // switch tests, so a late occupation would show up.
    EXPECT_FALSE(m.b.is_active);
    EXPECT_FALSE(m.b.is_take_machine);
    EXPECT_FALSE(shown(m.c.aperture));
    EXPECT_EQ(successes(m.scene), 0);
}

}  // namespace

// The hero's walk in the default mode: which taps it takes and where it goes.

#include <gtest/gtest.h>

#include "tests/support/hero_scene.h"

namespace {

using Quillon::CheckPointType;
using Quillon::LandRoadType;
using Quillon::MachineType;
using test_support::HeroScene;

enum class Way { plain, river_up, river_down, thorn, none };

struct WalkCase {
    const char* name;
    Way way;
    bool reaches;
};

// Each case builds its own scene from the parameter, so the fixture itself has no state.
class HeroWalkAlongRoads : public testing::TestWithParam<WalkCase> {};

TEST_P(HeroWalkAlongRoads, OnlyPassableRoadsAreWalked) {
    const WalkCase& c = GetParam();
    HeroScene scene;
    auto& a = scene.add_check_point("A", {0, 0});
    auto& b = scene.add_check_point("B", {4, 0});
    if (c.way != Way::none) {
        // Thorn and both river ways are machine roads. For a plain road the machine type passed
        // below is still RIVER, but the road type is DEFAULT, and the case expects the hero to
        // cross.
        const bool machine = c.way != Way::plain;
        auto& road = scene.add_road("AB", a, b, machine ? LandRoadType::MACHINE : LandRoadType::DEFAULT,
                                    c.way == Way::thorn ? MachineType::THORN : MachineType::RIVER);
        // The machine's own object is added along with the road and before start(), so the level
        // starts with it in place.
        if (c.way == Way::thorn) scene.add_thorn(road, 0);
        if (c.way == Way::river_up || c.way == Way::river_down) scene.add_river(road);
    }
    scene.add_full_hero(a);
    scene.start();
    // Done after start(), so the level begins with the bridge up and the change has to be seen by
    // a road already in use. The road is reached through A's list, where it is the one entry.
    if (c.way == Way::river_down) {
        // The switch has closed the river: its bridge is down.
        a.road_list.front()->take_machine = true;
    }

    scene.tap_and_walk(b);
    scene.run(0.2f);

    const engine::Vec3 at = scene.hero_position();
    if (c.reaches) {
        EXPECT_NEAR(at.x, 4.0f, 1e-3f);
        EXPECT_EQ(scene.hero().stand_check_point.get(), &b);
        EXPECT_TRUE(b.is_active);
    } else {
        // A refused tap must leave no trace: the hero has not moved, still stands on A, and the
        // departure sound was not played.
        EXPECT_NEAR(at.x, 0.0f, 1e-3f);
        EXPECT_EQ(scene.hero().stand_check_point.get(), &a);
        EXPECT_EQ(scene.count_sound(Quillon::Quillon::fight), 0);
    }
    // Checked for both outcomes, because walking changes x and y but must leave the hero's depth
    // at -7.
    EXPECT_FLOAT_EQ(at.z, -7.0f);
}

INSTANTIATE_TEST_SUITE_P(HeroRoads, HeroWalkAlongRoads,
                         testing::Values(WalkCase{"plain", Way::plain, true},
                                         WalkCase{"river_with_bridge_up", Way::river_up, false},
                                         WalkCase{"river_with_bridge_down", Way::river_down, true},
                                         WalkCase{"thorn", Way::thorn, true},
                                         WalkCase{"no_road", Way::none, false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A line of three points A - B - C, the hero on A.
struct LineOfThree {
    // The scene is declared before the points because their initialisers use it. Roads, hero and
    // start() follow in the constructor, once all three points exist.
    HeroScene scene;
    Quillon::CheckPoint& a = scene.add_check_point("A", {0, 0});
    Quillon::CheckPoint& b = scene.add_check_point("B", {4, 0});
    Quillon::CheckPoint& c = scene.add_check_point("C", {8, 0});

    LineOfThree() {
        scene.add_road("AB", a, b);
        scene.add_road("BC", b, c);
        scene.add_full_hero(a);
        scene.start();
    }
};

TEST(HeroWalk, WalksAtItsSpeedAndSetsOffWithTheFightSound) {
    LineOfThree level;
    // 4 units at the default 5 units per second: 0.8 s, half-way after 0.4 s.
    level.scene.tap({4, 0});
    // At 0.4 s the hero should be at 0.4 * 5 = 2 units. The wide tolerance of 0.15 allows for
    // frames that do not end exactly there.
    level.scene.run(0.4f);
    EXPECT_NEAR(level.scene.hero_position().x, 2.0f, 0.15f);
    EXPECT_TRUE(level.scene.hero().on_my_way);
    EXPECT_EQ(level.scene.hero_animation(), "dash");
    EXPECT_TRUE(level.scene.hero_faces_positive_x());
    EXPECT_EQ(level.scene.count_sound(Quillon::Quillon::fight), 1);
    // This brings the total to 1.0 s, past the 0.8 s the walk takes, so the hero must have arrived
    // and stopped.
    level.scene.run(0.6f);
    EXPECT_NEAR(level.scene.hero_position().x, 4.0f, 1e-3f);
    EXPECT_FALSE(level.scene.hero().on_my_way);
}

TEST(HeroWalk, TapsWhileWalkingAreIgnored) {
    LineOfThree level;
    level.scene.tap({4, 0});
    level.scene.run(0.2f);
    // Mid-walk: neither going back nor going on is taken.
    level.scene.tap({0, 0});
    // A and C are both joined to B, so these taps would be valid for a hero standing there. If
    // either were stored for later, the 2 s run below would be long enough to carry it out, as one
    // more leg takes 0.8 s.
    level.scene.tap({8, 0});
    level.scene.run(2.0f);
    EXPECT_NEAR(level.scene.hero_position().x, 4.0f, 1e-3f);
    EXPECT_EQ(level.scene.hero().stand_check_point.get(), &level.b);
    // One sound means one departure, which also rules out a walk away from B and back.
    EXPECT_EQ(level.scene.count_sound(Quillon::Quillon::fight), 1);
}

TEST(HeroWalk, TapOnItsOwnPointDoesNothing) {
    LineOfThree level;
    level.scene.tap({0, 0});
    level.scene.run(0.5f);
    EXPECT_NEAR(level.scene.hero_position().x, 0.0f, 1e-3f);
    EXPECT_FALSE(level.scene.hero().on_my_way);
    EXPECT_EQ(level.scene.count_sound(Quillon::Quillon::fight), 0);
}

// A taken point is not walked to again, even over a passable road. The tap still has an effect: it
// puts out the rings that show where the hero can go.
TEST(HeroWalk, TapOnATakenPointHidesTheWaysAndStays) {
    LineOfThree level;
    level.scene.tap_and_walk(level.b);
    level.scene.run(0.2f);
    // From B both A (taken) and C are joined; C's ring shows, A's does not.
    ASSERT_TRUE(level.c.aperture->active_self());
    level.scene.tap({0, 0});
    level.scene.run(0.5f);
    EXPECT_NEAR(level.scene.hero_position().x, 4.0f, 1e-3f);
    EXPECT_FALSE(level.c.aperture->active_self());
    // The one sound belongs to the first walk from A to B.
    EXPECT_EQ(level.scene.count_sound(Quillon::Quillon::fight), 1);
}

TEST(HeroWalk, KeepsItsFacingWhenTheTargetIsStraightAbove) {
    HeroScene scene;
    auto& a = scene.add_check_point("A", {0, 0});
    auto& b = scene.add_check_point("B", {-4, 0});
    auto& c = scene.add_check_point("C", {-4, 4});
    scene.add_road("AB", a, b);
    scene.add_road("BC", b, c);
    scene.add_full_hero(a);
    scene.start();

    scene.tap_and_walk(b);
    // The walk to B went towards negative x, so the facing is known to follow the direction of
    // travel before the vertical case is tried.
    ASSERT_FALSE(scene.hero_faces_positive_x());
    // Standing idle turns the hero at random; a walk straight up keeps whatever facing it has.
    scene.tap({-4, 4});
    // Read straight after the tap, with no frame in between, so an idle turn cannot slip in
    // between this reading and the walk. The walk of 4 units takes 0.8 s, so after 0.3 s the hero
    // is still on its way.
    const bool facing = scene.hero_faces_positive_x();
    scene.run(0.3f);
    EXPECT_EQ(scene.hero_faces_positive_x(), facing);
    EXPECT_TRUE(scene.hero().on_my_way);
}

TEST(HeroWalk, MovingTimeIgnoresDepth) {
    Quillon::PlayerController hero;
    // The distance is taken in x and y: the root of 36 + 64 is 10, and 10 / 5 gives 2 s. With the
    // depth of 7 counted it would be about 2.44 s. Below, 4 units at speed 2 also give 2 s, where
    // counting depth would give 2.5 s.
    EXPECT_FLOAT_EQ(hero.moving_time({0, 0, 0}, {6, 8, -7}), 2.0f);
    hero.moving_speed = 2.0f;
    EXPECT_FLOAT_EQ(hero.moving_time({1, 1, 3}, {1, 5, 0}), 2.0f);
}

}  // namespace

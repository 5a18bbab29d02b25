// Props and captives met on a checkpoint in the default mode.

#include <gtest/gtest.h>

#include "tests/support/hero_scene.h"

namespace {

using Quillon::CheckPointType;
using Quillon::PropType;
using test_support::HeroScene;

struct PropCase {
    const char* name;
    PropType type;
    // A factor for DOUBLE, points for INCREASE and TRAPINCREASE. The TRAPDOUBLE rows use 50 and
    // halve the power, rounding down: 7 becomes 3 and 1 becomes 0.
    int amount;
    int hero_power;
    int squad;
    int power_after;
    // Shows the prop's own amount and not the real change: a stake of 5 on a power of 3 takes only
    // 3 points but still shows "-5".
    const char* pop_up;
    const char* sound;
    // Both traps cost one soldier, so a bomb met by two leaves one, and with no soldiers the count
    // stays at 0. The helpful props leave the squad alone.
    int squad_after;
};

class HeroProps : public testing::TestWithParam<PropCase> {};

TEST_P(HeroProps, ChangeThePowerAndTakeTheFirstSoldier) {
    const PropCase& c = GetParam();
    HeroScene scene;
    auto& start = scene.add_check_point("A", {0, 0});
    auto& point = scene.add_check_point("P", {4, 0}, CheckPointType::PROPS);
    scene.add_road("AP", start, point);
    scene.add_prop(point, c.type, c.amount);
    auto& hero = scene.add_full_hero(start, c.hero_power);
    scene.add_scene_soldiers(c.squad);
    scene.start();

    scene.tap_and_walk(point);
    scene.run(1.0f);

    EXPECT_EQ(hero.combat_effectiveness, c.power_after);
    EXPECT_EQ(scene.power_label(), std::to_string(c.power_after));
    EXPECT_EQ(hero.combatEffectivenessHelper->helper->text, c.pop_up);
    // Exactly one: standing on the point for the rest of the second must not set the prop off
    // again.
    EXPECT_EQ(scene.count_sound(c.sound), 1);
    EXPECT_EQ(scene.squad_size(), c.squad_after);
    // Whatever it cost, the hero stands on and may go on from here.
    EXPECT_TRUE(point.is_active);
    EXPECT_FALSE(scene.failed());
}

INSTANTIATE_TEST_SUITE_P(
    HeroPropKinds, HeroProps,
    testing::Values(
        PropCase{"double", PropType::DOUBLE, 2, 7, 1, 14, "X2", Quillon::Quillon::save, 1},
        PropCase{"double_by_one_still_shows", PropType::DOUBLE, 1, 7, 0, 7, "X1", Quillon::Quillon::save, 0},
        PropCase{"increase", PropType::INCREASE, 5, 7, 0, 12, "+5", Quillon::Quillon::save, 0},
        PropCase{"stake_clamps_at_zero", PropType::TRAPINCREASE, 5, 3, 1, 0, "-5", Quillon::Quillon::brock,
                 0},
        PropCase{"bomb_halves", PropType::TRAPDOUBLE, 50, 7, 2, 3, "-50%", Quillon::Quillon::boom, 1},
        PropCase{"bomb_on_one", PropType::TRAPDOUBLE, 50, 1, 0, 0, "-50%", Quillon::Quillon::boom, 0},
        // Beyond the 32-bit range the power stops at the largest number instead of wrapping.
        PropCase{"double_saturates", PropType::DOUBLE, 3, 1000000000, 0, 2147483647, "X3",
                 Quillon::Quillon::save, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct CaptiveCase {
    const char* name;
    // Soldiers with the hero before the rescue. Four is the limit, so that row checks a squad with
    // no room left.
    int squad;
    int squad_after;
};

class HeroFreesASoldier : public testing::TestWithParam<CaptiveCase> {};

TEST_P(HeroFreesASoldier, GainsItsPowerAndItJoinsWhileThereIsRoom) {
    const CaptiveCase& c = GetParam();
    HeroScene scene;
    auto& start = scene.add_check_point("A", {0, 0});
    auto& point = scene.add_check_point("S", {4, 0}, CheckPointType::SOLDIER);
    scene.add_road("AS", start, point);
    scene.add_captive(point, Quillon::OwnUnitType::SOLDIER, 4);
    auto& hero = scene.add_full_hero(start, 5);
    scene.add_scene_soldiers(c.squad);
    scene.start();

    scene.tap_and_walk(point);
    scene.run(1.5f);

    // The captive's power counts whether or not it finds a place: 5 + 4 = 9 in both rows, even
    // where the squad stays at four.
    EXPECT_EQ(hero.combat_effectiveness, 9);
    EXPECT_EQ(scene.power_label(), "9");
    EXPECT_EQ(hero.combatEffectivenessHelper->helper->text, "+4");
    EXPECT_EQ(scene.squad_size(), c.squad_after);
    // The captive is gone from the point in both rows, also when the full squad could not take it
    // in.
    EXPECT_EQ(point.thing("Soldier"), nullptr);
    EXPECT_TRUE(point.is_active);
    EXPECT_EQ(scene.hero_animation(), "stand");
}

INSTANTIATE_TEST_SUITE_P(HeroCaptives, HeroFreesASoldier,
                         testing::Values(CaptiveCase{"joins", 1, 2}, CaptiveCase{"full_squad_of_four", 4, 4}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(HeroPrincess, RescueStopsShortOfHerAndWinsTheLevel) {
    HeroScene scene;
    auto& start = scene.add_check_point("A", {0, 0});
    auto& point = scene.add_check_point("Q", {4, 0}, CheckPointType::SOLDIER);
    // The princess's point reaches out to where the hero stops.
    point.object().get_component<engine::BoxCollider>()->set_size({2.5f, 1.0f});
    scene.add_road("AQ", start, point);
    scene.add_captive(point, Quillon::OwnUnitType::PRINCESS);
    scene.add_full_hero(start, 5);
    scene.start();

    scene.tap_and_walk(point);
    // She stands at x = 4 and the hero stops one unit before her. The box is 2.5 wide and centred
    // on her point, so it begins at 2.75 and a hero at 3 is still inside it.
    EXPECT_NEAR(scene.hero_position().x, 3.0f, 1e-3f);
    EXPECT_TRUE(scene.hero_faces_positive_x());
    EXPECT_EQ(scene.count_sound(Quillon::Quillon::save), 1);
    // The rescue sound comes on arrival, but the win follows later, so the scene needs time to
    // play on before the win is counted.
    scene.run(3.0f);
    EXPECT_TRUE(point.passed->active_self());
    EXPECT_EQ(scene.count_sound(Quillon::Quillon::win), 1);
    EXPECT_EQ(scene.hero_animation(), "stand");
}

}  // namespace

// Props and captives that the hero touches on a line-mode route.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "tests/support/line_hero_scene.h"

namespace {

using Quillon::PropType;
using test_support::LineHeroScene;

using test_support::kHeroAt;

struct TrapCase {
    const char* name;
    PropType type;
    int amount;
    int power_after_trap;
    const char* sound;
};

class LineHeroTrapOnTheWay : public testing::TestWithParam<TrapCase> {};

// The hero heads for a captive and crosses a trap on the way: the trap costs
// power and the first soldier, and the hero walks on to free the captive.
TEST_P(LineHeroTrapOnTheWay, CostsPowerAndASoldierWithoutStopping) {
    const TrapCase& c = GetParam();
    LineHeroScene scene;
    scene.add_hero(kHeroAt, 10, 2);
    scene.add_prop({-1.5f, 0.125f}, c.type, c.amount);
    engine::Ref<Quillon::OwnUnitHelper> captive(&scene.add_captive({1.0f, 0.125f}, 5));
    scene.start();

    ASSERT_TRUE(scene.plan());
    EXPECT_TRUE(scene.log().contains("hero: targets captives and props [2]"));
    ASSERT_TRUE(scene.run_until([&] { return scene.power() != 10; }, 5.0f));
    EXPECT_EQ(scene.power(), c.power_after_trap);
    EXPECT_EQ(scene.power_label(), std::to_string(c.power_after_trap));
    EXPECT_EQ(scene.count_sound(c.sound), 1);
    EXPECT_EQ(scene.squad_size(), 1);
    EXPECT_EQ(scene.hero_speed(), 2.0f);
    const float at_trap = scene.hero_position().x;
    scene.run(0.3f);
    EXPECT_GT(scene.hero_position().x, at_trap + 0.3f);

    ASSERT_TRUE(scene.run_until([&] { return !captive; }, 10.0f));
    scene.run(1.0f);  // the celebration after the rescue
    EXPECT_EQ(scene.power(), c.power_after_trap + 5);
    EXPECT_EQ(scene.power_label(), std::to_string(c.power_after_trap + 5));
    EXPECT_EQ(scene.squad_size(), 2);
    EXPECT_EQ(scene.effects_shown(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    LineHero, LineHeroTrapOnTheWay,
    testing::Values(TrapCase{"stake", PropType::TRAPINCREASE, 3, 7, Quillon::Quillon::brock},
                    TrapCase{"bomb", PropType::TRAPDOUBLE, 50, 5, Quillon::Quillon::boom}),
    [](const testing::TestParamInfo<TrapCase>& p) { return std::string(p.param.name); });

TEST(LineHeroPickups, APropOnTheRouteIsTakenAndTheHeroPlansAgain) {
    LineHeroScene scene;
    scene.add_hero(kHeroAt, 10);
    engine::Ref<Quillon::Props> boost(&scene.add_prop({-1.5f, 0.125f}, PropType::DOUBLE, 2));
    engine::Ref<Quillon::OwnUnitHelper> captive(&scene.add_captive({-1.5f, 2.0f}, 5));
    scene.start();

    ASSERT_TRUE(scene.plan());
    // Captives first, then props: the order of the route's target points.
    EXPECT_TRUE(scene.log().contains("hero: targets captives and props [2, 1]"));
    ASSERT_TRUE(scene.run_until([&] { return scene.power() == 20; }, 5.0f));
    EXPECT_EQ(scene.power_label(), "20");
    ASSERT_TRUE(scene.run_until([&] { return !captive; }, 10.0f));
    EXPECT_FALSE(boost);
    ASSERT_TRUE(scene.run_until([&] { return scene.won(); }));
    EXPECT_EQ(scene.power(), 25);
    EXPECT_EQ(scene.squad_size(), 1);
}

// Freeing the last captive wins the level even where a marshal point is in
// reach: the hero celebrates instead of walking off, which would cut the
// celebration short and never show the won screen.
TEST(LineHeroPickups, TheLastCaptiveWinsTheLevelWithAMarshalPointInReach) {
    LineHeroScene scene;
    scene.add_hero(kHeroAt, 10);
    scene.add_captive({-1.0f, 0.125f}, 3);
    scene.add_marshal_point({-3.0f, -2.0f});
    scene.start();

    ASSERT_TRUE(scene.plan());
    ASSERT_TRUE(scene.run_until([&] { return scene.won(); }));
    EXPECT_FALSE(scene.log().contains("hero: to a marshal point"));
    EXPECT_EQ(scene.power(), 13);
}

}  // namespace

// A rope's geometry and what it may not be laid across.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/sprite_renderer.h"
#include "game/data/quillon.h"
#include "tests/support/line_ropes_scene.h"

namespace {

using Quillon::IndicatorLightController;
using Quillon::LineController;

// The rope's tint: white when it may be laid, grey while it lies across something.
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

using Square = test_support::RopeSquare;
using test_support::ends_are;

// One rope goes through all directions in turn, so each result must depend on the end point alone
// and not build on the previous angle. Angles are counted anticlockwise, and straight right reads
// 360, not 0. The shallow case {2, 1} gives atan(1 / 2), about 26.565 degrees.
TEST(LineRopesRope, StretchingTurnsTheRopeTowardsItsLooseEnd) {
    struct Case {
        const char* name;
        engine::Vec2 direction;
        float degrees;
    };
    const Case cases[] = {
        {"right", {1, 0}, 360},       {"up", {0, 1}, 90},           {"left", {-1, 0}, 180},
        {"down", {0, -1}, 270},       {"up right", {1, 1}, 45},     {"up left", {-1, 1}, 135},
        {"down left", {-1, -1}, 225}, {"down right", {2, -2}, 315}, {"shallow", {2, 1}, 26.565f},
    };
    test_support::RopeScene scene;
    auto& origin = scene.light("origin", {0.5f, 1.0f});
    auto& other = scene.light("other", {1.5f, 1.0f});
    auto& rope = scene.rope("rope", origin, other);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The origin is away from zero, so the angle has to come from the difference between the
        // two points: for "up" the end is at (0.5, 2.0) and the difference is (0, 1).
        rope.update_line({0.5f + c.direction.x, 1.0f + c.direction.y, 0.0f}, nullptr);
        const float length = c.direction.length();
        EXPECT_NEAR(rope.transform().rotation(), c.degrees, 1e-3f);
        EXPECT_NEAR(rope.colliders->size().x, length, 1e-5f);
        // The box is centred on its offset, so half the length makes it begin at the origin and
        // end at the loose end. For {1, 1} the length is about 1.414 and the offset about 0.707.
        EXPECT_NEAR(rope.colliders->offset().x, length * 0.5f, 1e-5f);
        EXPECT_EQ(rope.colliders->offset().y, 0.0f);
        // The thickness is the one the picture had when the rope was made.
        EXPECT_EQ(rope.colliders->size().y, test_support::kRopeThickness);
        EXPECT_EQ(rope.sprite->size.x, rope.colliders->size().x);
        EXPECT_EQ(rope.sprite->size.y, test_support::kRopeThickness);
    }
    EXPECT_NEAR(Quillon::rope_angle({3, 3, 5}, {4, 3, -2}), 360.0f, 1e-4f) << "depth is ignored";
}

TEST(LineRopesRope, ALoneEndPointKeepsTheRopesDirection) {
    test_support::RopeScene scene;
    auto& origin = scene.light("origin", {0.0f, 0.0f});
    auto& other = scene.light("other", {0.0f, 1.0f});
    auto& rope = scene.rope("rope", origin, other);
    // The end falls on the origin, which leaves no direction to compute an angle from. The rope
    // shrinks to length 0 and keeps the 90 degrees it had from pointing up at the other light.
    rope.update_line({0.0f, 0.0f, 0.0f}, nullptr);
    EXPECT_NEAR(rope.transform().rotation(), 90.0f, 1e-4f);
    EXPECT_EQ(rope.colliders->size().x, 0.0f);
}

TEST(LineRopesRope, PickingARopeUpTurnsItAboutItsOtherEnd) {
    Square s;
    s.scene.begin();
    // Laid from A: picked up at A, the rope's origin becomes B and it points back at A.
    s.rope.change_papa(s.a, s.a.transform().position());
    // Stretching moves only the end away from the origin, so the light that keeps the rope has to
    // become the origin before a drag begins.
    EXPECT_NEAR(s.rope.transform().position().x, Square::kB.x, 1e-5f);
    EXPECT_NEAR(s.rope.transform().position().y, Square::kB.y, 1e-5f);
    const engine::Vec2 end = test_support::far_end(s.rope);
    EXPECT_NEAR(end.x, Square::kA.x, 1e-4f);
    EXPECT_NEAR(end.y, Square::kA.y, 1e-4f);
}

TEST(LineRopesRope, PickingARopeUpFromALightThatIsNoEndChangesNothing) {
    Square s;
    s.scene.begin();
    const engine::Vec3 origin = s.rope.transform().position();
    const float rotation = s.rope.transform().rotation();

    s.rope.change_papa(s.c, s.c.transform().position());

    EXPECT_TRUE(s.scene.logged("do not touch right indicator light"));
    // Compared exactly, without a tolerance: the call must return before it writes the position or
    // the rotation.
    EXPECT_EQ(s.rope.transform().position(), origin);
    EXPECT_EQ(s.rope.transform().rotation(), rotation);
    EXPECT_TRUE(ends_are(s.rope, s.a, s.b));
}

TEST(LineRopesRope, ARopeAcrossTheIdleHeroIsGreyAndRefused) {
    Square s;
    // On the way from A to C.
    s.scene.hero({0.0f, 1.0f}, 10);
    s.scene.item_child("far_enemy", "enemy", Quillon::Indication_plate_type::ENEMY, {10.0f, 10.0f});
    s.scene.begin();
    EXPECT_EQ(s.rope.sprite->color, kWhite);

    s.scene.press(test_support::RopeSquare::kB);
    s.scene.drag(test_support::RopeSquare::kC);
    EXPECT_TRUE(s.rope.touch_anything);
    EXPECT_EQ(s.rope.sprite->color, kGrey);
    // C is empty and would accept the rope, so lying across the hero is the only reason for the
    // refusal.
    s.scene.release(test_support::RopeSquare::kC);

    EXPECT_TRUE(ends_are(s.rope, s.a, s.b));
    EXPECT_TRUE(s.b.we_have_line);
    EXPECT_FALSE(s.c.we_have_line);
    EXPECT_TRUE(s.scene.logged("rope: rope back to B"));
    // The single sound is the pick-up; the refused release adds none.
    EXPECT_EQ(s.scene.sound_count(Quillon::Quillon::canline), 1);
    // Back in its place it lies across nobody.
    s.scene.physics_step();
    // The flag follows the contacts, so it clears only once a physics step has seen the rope back
    // between A and B.
    EXPECT_FALSE(s.rope.touch_anything);
    EXPECT_EQ(s.rope.sprite->color, kWhite);
}

// Guards against a flag that any ended contact clears: the rope stays refused until it has left
// everything it lies across.
TEST(LineRopesRope, LeavingOneOfTwoThingsItLiesAcrossKeepsTheRopeRefused) {
    Square s;
    // Both on the way from A to C: the captive near A, the enemy near C.
    for (auto [tag, at] :
         {std::pair{"own", engine::Vec2{-0.4f, 0.6f}}, std::pair{"enemy", engine::Vec2{0.8f, 1.8f}}}) {
        engine::SceneObject& thing = s.scene.scene.object(tag);
        thing.set_tag(tag);
        thing.transform().set_position(at);
        thing.add_component<engine::BoxCollider>(engine::Vec2{0.4f, 0.4f}, engine::Vec2{}, true);
    }
    s.scene.begin();

    s.scene.press(test_support::RopeSquare::kB);
    s.scene.drag(test_support::RopeSquare::kC);
    EXPECT_TRUE(s.rope.touch_anything);
    // Swung off the enemy, still across the captive; over bare ground C stays chosen.
    s.scene.drag({1.4f, 1.6f});
    EXPECT_TRUE(s.rope.touch_anything);
    EXPECT_EQ(s.rope.sprite->color, kGrey);
    s.scene.release({1.4f, 1.6f});

    // With C still chosen, the rope would have landed there had the contact with the captive been
    // forgotten.
    EXPECT_TRUE(ends_are(s.rope, s.a, s.b));
    EXPECT_FALSE(s.c.we_have_line);
}

}  // namespace

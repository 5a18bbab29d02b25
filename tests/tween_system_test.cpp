// Tweens of positions and floats: values along the way, completion, stopping,
// and owners that go away.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"
#include "engine/world/world.h"

namespace {

using engine::Ease;
using engine::SceneObject;
using engine::Vec3;
using engine::World;

// Advances the tweens alone, as the frame's step 6 does.
void advance(World& world, float seconds, int steps = 1) {
    // Time passes in equal slices: advance(world, 0.5f, 2) is two steps of half a second, one
    // second in all.
    for (int i = 0; i < steps; ++i) world.tweens().advance(seconds);
}

TEST(Tween, LinearMoveIsExactAtItsMidpointAndEnd) {
    World world;
    SceneObject& parent = world.create_object("parent");
    parent.transform().set_local_position({100.0f, 0.0f, 0.0f});
    SceneObject& hero = world.create_object("hero", &parent);

    struct Case {
        const char* what;
        bool local;
        Vec3 expected_mid_local;
        Vec3 expected_end_local;
    };
    // World target (110, 4, 2) is local (10, 4, 2) under the parent at x = 100.
    const Case cases[] = {
        {"world position", false, {5.0f, 2.0f, 1.0f}, {10.0f, 4.0f, 2.0f}},
        {"local position", true, {55.0f, 2.0f, 1.0f}, {110.0f, 4.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases move the same hero, so each starts again from the parent's origin, which is
        // world x = 100.
        hero.transform().set_local_position({0.0f, 0.0f, 0.0f});
        const Vec3 target{110.0f, 4.0f, 2.0f};
        // The same numbers are read in two spaces. As a world target, x = 110 is 10 units from the
        // start, so the midpoint is local 5; as a local target it is 110 units away, so the
        // midpoint is 55.
        auto handle =
            c.local ? world.tweens().move_local(hero, target, 2.0f) : world.tweens().move(hero, target, 2.0f);
        handle.set_ease(Ease::Linear);
        // Two half seconds are half of the two-second tween. These fractions are exact in binary,
        // which is why the positions can be compared without a tolerance.
        advance(world, 0.5f, 2);
        EXPECT_EQ(hero.transform().local_position(), c.expected_mid_local);
        EXPECT_TRUE(handle.running());
        advance(world, 0.5f, 2);
        EXPECT_EQ(hero.transform().local_position(), c.expected_end_local);
        EXPECT_FALSE(handle.running());
    }
}

// No ease is set here, so this pins down the shape of the default one: it never goes back, stays
// ahead of a straight line and ends on the target.
TEST(Tween, DefaultEaseRisesMonotonicallyAheadOfLinearAndLandsOnTarget) {
    World world;
    SceneObject& box = world.create_object("box");
    world.tweens().move(box, {0.0f, 7.0f, 0.0f}, 1.0f);
    float last = 0.0f;
    for (int i = 1; i <= 10; ++i) {
        advance(world, 0.1f);
        const float y = box.transform().position().y;
        EXPECT_GE(y, last) << "step " << i;
        if (i < 10) {
            // Linear motion would be at 7 * i / 10, so step 5 has to be beyond 3.5. The tenth step
            // is left out because both curves meet at 7 there.
            EXPECT_GT(y, 0.7f * static_cast<float>(i)) << "an ease-out is ahead of linear, step " << i;
        }
        last = y;
    }
    // The exact comparison asks for the target itself, whatever rounding ten steps of 0.1 have
    // collected.
    EXPECT_EQ(box.transform().position().y, 7.0f);
    EXPECT_EQ(world.tweens().count(), 0u);
}

TEST(Tween, CompletionFiresOnceAtTheEndWithTheTargetReached) {
    World world;
    SceneObject& box = world.create_object("box");
    struct Seen {
        float time;
        float x;
    };
    std::vector<Seen> seen;
    float now = 0.0f;
    // The callback records the clock and the position together, which shows that the target was
    // already written when the completion ran.
    world.tweens().move(box, {1.0f, 0.0f, 0.0f}, 0.3f).on_complete([&] {
        seen.push_back({now, box.transform().position().x});
    });
    for (int i = 0; i < 10; ++i) {
        // The clock moves before the tweens do, so a completion sees the time at the end of its
        // step. The loop goes on for seven steps past the expected end to catch a second firing.
        now += 0.1f;
        advance(world, 0.1f);
    }
    ASSERT_EQ(seen.size(), 1u);
    // The tolerance covers the rounding of repeated 0.1 additions but is far smaller than one
    // step, so finishing a step early or late fails.
    EXPECT_NEAR(seen[0].time, 0.3f, 1e-5f);
    EXPECT_EQ(seen[0].x, 1.0f);
}

// Starting such a tween changes nothing by itself: the jump to the target and the completion both
// wait for an advance, and one of zero seconds is enough.
TEST(Tween, ZeroDurationCompletesOnTheNextAdvance) {
    World world;
    SceneObject& box = world.create_object("box");
    int completions = 0;
    world.tweens().move(box, {3.0f, 0.0f, 0.0f}, 0.0f).on_complete([&] { ++completions; });
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(box.transform().position().x, 0.0f);
    advance(world, 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(box.transform().position().x, 3.0f);
}

// Object a owns two tweens, one in world and one in local space, and has a child with its own, so
// stop(a) must take both of the first and leave the last.
TEST(Tween, StoppingOneObjectLeavesTheOthersAndFiresNoCompletion) {
    World world;
    SceneObject& a = world.create_object("a");
    SceneObject& b = world.create_object("b");
    SceneObject& child = world.create_object("child", &a);
    int a_done = 0, b_done = 0, child_done = 0;
    world.tweens().move(a, {1.0f, 0.0f, 0.0f}, 1.0f).on_complete([&] { ++a_done; });
    world.tweens().move_local(a, {0.0f, 1.0f, 0.0f}, 1.0f).on_complete([&] { ++a_done; });
    world.tweens().move(b, {1.0f, 0.0f, 0.0f}, 1.0f).on_complete([&] { ++b_done; });
    world.tweens().move_local(child, {1.0f, 0.0f, 0.0f}, 1.0f).on_complete([&] { ++child_done; });
    advance(world, 0.5f);
    // Taken halfway through, after a has moved, so any later write by a stopped tween would show
    // as a difference.
    const Vec3 a_stopped_at = a.transform().position();

    world.tweens().stop(a);
    EXPECT_EQ(world.tweens().count_of(a), 0u);
    // One more second is twice what b and child still need, so both finish while a has to stay
    // put.
    advance(world, 0.5f, 2);
    EXPECT_EQ(a_done, 0);
    EXPECT_EQ(a.transform().position(), a_stopped_at);
    EXPECT_EQ(b_done, 1);
    EXPECT_EQ(child_done, 1) << "a child's tweens are its own";
}

// The handle comes back from on_complete, so the chained call still refers to the tween that move
// started.
TEST(Tween, StopAllAndStopByHandle) {
    World world;
    SceneObject& a = world.create_object("a");
    SceneObject& b = world.create_object("b");
    int done = 0;
    auto first = world.tweens().move(a, {1.0f, 0.0f, 0.0f}, 1.0f).on_complete([&] { ++done; });
    world.tweens().move(b, {1.0f, 0.0f, 0.0f}, 1.0f).on_complete([&] { ++done; });
    first.stop();
    EXPECT_FALSE(first.running());
    EXPECT_EQ(world.tweens().count(), 1u);
    world.tweens().stop_all();
    EXPECT_EQ(world.tweens().count(), 0u);
    // Two seconds is longer than either tween, so one that had survived its stop would have
    // completed here and raised done.
    advance(world, 2.0f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(a.transform().position().x, 0.0f);
    first.stop();  // a stopped handle stays harmless
}

// The tween of a was started first and completes first. Although 0.2 seconds is also past the end
// of b's tween, b must neither move nor complete once stop_all has run inside that same advance.
TEST(Tween, StopAllFromACompletionStopsTheRestOfThatAdvance) {
    World world;
    SceneObject& a = world.create_object("a");
    SceneObject& b = world.create_object("b");
    int b_done = 0;
    world.tweens().move(a, {1.0f, 0.0f, 0.0f}, 0.1f).on_complete([&] { world.tweens().stop_all(); });
    world.tweens().move(b, {1.0f, 0.0f, 0.0f}, 0.1f).on_complete([&] { ++b_done; });
    advance(world, 0.2f);
    EXPECT_EQ(b_done, 0);
    EXPECT_EQ(b.transform().position().x, 0.0f);
}

TEST(Tween, OwnerDestroyedMidTweenEndsItQuietly) {
    World world;
    SceneObject& doomed = world.create_object("doomed");
    int completions = 0;
    float last_value = 0.0f;
    auto move = world.tweens().move(doomed, {5.0f, 0.0f, 0.0f}, 1.0f).on_complete([&] { ++completions; });
    // The setter writes to a local of the test, not to the object, so a call made after the owner
    // is gone can be detected without touching destroyed memory.
    world.tweens().tween_float(
        doomed, [] { return 0.0f; }, [&](float v) { last_value = v; }, 1.0f, 1.0f);
    advance(world, 0.25f);
    const float value_before = last_value;
    world.destroy_immediate(doomed);
    // From here doomed refers to a destroyed object, so the checks use only the handle, the world
    // and the test's own variables.
    EXPECT_FALSE(move.running());
    advance(world, 1.0f, 2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(last_value, value_before);
    EXPECT_EQ(world.tweens().count(), 0u);
}

// The owner disappears in the middle of the advance that would have reached its tween. Afterwards
// b may not be used, so the completion counter is the only evidence checked.
TEST(Tween, CompletionMayDestroyTheOwnerOfALaterTween) {
    World world;
    SceneObject& a = world.create_object("a");
    SceneObject& b = world.create_object("b");
    int b_done = 0;
    world.tweens().move(a, {1.0f, 0.0f, 0.0f}, 0.1f).on_complete([&] { world.destroy_immediate(b); });
    world.tweens().move(b, {1.0f, 0.0f, 0.0f}, 0.1f).on_complete([&] { ++b_done; });
    advance(world, 0.2f);
    EXPECT_EQ(b_done, 0);
}

TEST(Tween, FloatThroughGetterAndSetterStartsFromTheGetter) {
    World world;
    SceneObject& bridge = world.create_object("bridge");
    float zoom = 2.0f;
    world.tweens()
        .tween_float(
            bridge, [&] { return zoom; }, [&](float v) { zoom = v; }, 0.0f, 1.0f)
        .set_ease(Ease::Linear);
    // The getter gives 2 and the target is 0, so a quarter of the way is 2 + (0 - 2) * 0.25 = 1.5.
    advance(world, 0.25f);
    EXPECT_FLOAT_EQ(zoom, 1.5f);
    advance(world, 0.75f);
    EXPECT_EQ(zoom, 0.0f);
}

TEST(Tween, TweenStartedFromACompletionRunsOnTheNextAdvance) {
    World world;
    SceneObject& hero = world.create_object("hero");
    std::vector<int> legs_done;
    world.tweens().move(hero, {1.0f, 0.0f, 0.0f}, 0.5f).set_ease(Ease::Linear).on_complete([&] {
        legs_done.push_back(1);
        world.tweens().move(hero, {1.0f, 2.0f, 0.0f}, 0.5f).set_ease(Ease::Linear).on_complete([&] {
            legs_done.push_back(2);
        });
    });
    // This advance ends the first leg exactly and starts the second from within its completion.
    // The hero must still be at y = 0 afterwards, so the new tween takes no part in the advance
    // that created it.
    advance(world, 0.5f);
    EXPECT_EQ(legs_done, (std::vector<int>{1}));
    EXPECT_EQ(hero.transform().position(), Vec3(1.0f, 0.0f, 0.0f));
    // The second leg covers two units of y in half a second, so a quarter second brings it to y =
    // 1.
    advance(world, 0.25f);
    EXPECT_EQ(hero.transform().position(), Vec3(1.0f, 1.0f, 0.0f));
    advance(world, 0.25f);
    EXPECT_EQ(legs_done, (std::vector<int>{1, 2}));
}

TEST(Tween, RunsOnScaledTimeInTheFrame) {
    World world;
    SceneObject& box = world.create_object("box");
    world.tweens().move(box, {1.0f, 0.0f, 0.0f}, 0.2f).set_ease(Ease::Linear);
    // With time stopped, a whole frame passes without moving the box.
    world.set_time_scale(0.0f);
    world.run_frame(0.1f);
    EXPECT_EQ(box.transform().position().x, 0.0f);
    // At half speed a frame of 0.2 seconds counts as 0.1, which is half of the tween's duration
    // and so x = 0.5.
    world.set_time_scale(0.5f);
    world.run_frame(0.2f);
    EXPECT_FLOAT_EQ(box.transform().position().x, 0.5f);
}

}  // namespace

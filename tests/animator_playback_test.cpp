/*
 * Drives an Animator by hand with explicit time steps and checks the events it fires, the poses it
 * writes to the scene and the state it reports. Clips come from clip_with_events, get tracks where
 * a pose matters, are copied in by add_clip and started by play. Events reach a HeardCalls
 * component on the animator's own object, which records their names in order and can run a react
 * callback in the middle of an advance. Two tests run world frames instead, to cover time scaling
 * and the start of the default state.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/fade_group.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/world/world.h"
#include "support/frames.h"
#include "support/screens_animator.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::ClipProperty;
using engine::ClipTrack;
using engine::Vec3;
using test_support::clip_with_events;
using test_support::HeardCalls;
using test_support::key;

// The world has to stay the first member, since the references after it are initialised from
// objects it creates. Animator and listener sit on the screen with the panel as its child, so the
// track path "panel" means the child and an empty path the screen itself.
struct AnimatorScene {
    engine::World world;
    engine::SceneObject& screen = world.create_object("screen");
    engine::SceneObject& panel = world.create_object("panel", &screen);
    Animator& animator = screen.add_component<Animator>();
    HeardCalls& heard = screen.add_component<HeardCalls>();
};

TEST(AnimatorPlayback, SinglePlayFiresEachEventOnceInTimeOrderAndEndsAtItsLength) {
    AnimatorScene scene;
    // The events are listed out of time order, so the calls checked below can only come out right
    // if firing follows the times.
    scene.animator.add_clip(
        clip_with_events("out", 1.0f, {{1.0f, "at_end"}, {0.0f, "at_start"}, {0.5f, "half"}}));
    ASSERT_TRUE(scene.animator.play("out"));
    EXPECT_TRUE(scene.heard.calls.empty()) << "events wait for the first advance";

    // A step of zero still fires the event at 0, so the first step includes its own start. Later
    // steps must leave theirs out, or the one from 0.5 to 0.8 would fire "half" again.
    scene.animator.advance(0.0f);
    EXPECT_EQ(scene.heard.calls, (std::vector<std::string>{"at_start"}));
    scene.animator.advance(0.5f);
    EXPECT_EQ(scene.heard.calls, (std::vector<std::string>{"at_start", "half"}))
        << "an event exactly at b fires";
    scene.animator.advance(0.3f);
    EXPECT_TRUE(scene.animator.is_playing());
    // From 0.8 this runs far past the length of 1.0: the end event must not be skipped, and
    // normalized time stops at 1 instead of 5.8.
    scene.animator.advance(5.0f);
    EXPECT_EQ(scene.heard.calls, (std::vector<std::string>{"at_start", "half", "at_end"}));
    EXPECT_FALSE(scene.animator.is_playing());
    EXPECT_FLOAT_EQ(scene.animator.normalized_time(), 1.0f);
    EXPECT_EQ(scene.animator.current_state(), "out");

    scene.animator.advance(1.0f);
    EXPECT_EQ(scene.heard.calls.size(), 3u) << "an ended play fires nothing more";
}

TEST(AnimatorPlayback, LoopingClipFiresOnEveryLapAlsoWhenOneAdvanceSpansSeveral) {
    AnimatorScene scene;
    scene.animator.add_clip(clip_with_events("pulse", 0.25f, {{0.25f, "lap"}}, /*loop=*/true));
    scene.animator.play("pulse");
    scene.animator.advance(0.1f);
    EXPECT_TRUE(scene.heard.calls.empty());
    scene.animator.advance(0.9f);  // to 1.0: the ends of laps 1 to 4
    EXPECT_EQ(scene.heard.calls.size(), 4u);
    // For a looping clip the value counts laps and does not wrap: 1.0 / 0.25 = 4. The tolerance
    // absorbs rounding in the summed steps.
    EXPECT_NEAR(scene.animator.normalized_time(), 4.0f, 1e-4f);
    EXPECT_TRUE(scene.animator.is_playing());
}

TEST(AnimatorPlayback, PositionTrackIsLinearBetweenKeysAndHeldAfterTheLast) {
    AnimatorScene scene;
    AnimationClip clip = clip_with_events("in", 1.0f, {});
    clip.tracks.push_back(
        ClipTrack{"panel", ClipProperty::LocalPosition, {key(0, {0, 1920}), key(0.5f, {0, 0})}});
    clip.tracks.push_back(ClipTrack{"", ClipProperty::LocalScale, {key(0, {2, 2, 1})}});
    scene.animator.add_clip(clip);

    scene.animator.play("in");
    EXPECT_EQ(scene.panel.transform().local_position(), Vec3(0, 1920, 0)) << "the first pose is on at once";
    EXPECT_EQ(scene.screen.transform().local_scale(), Vec3(2, 2, 1));
    // Halfway between the keys at 0 and 0.5: 1920 * (1 - 0.25 / 0.5) = 960.
    scene.animator.advance(0.25f);
    EXPECT_EQ(scene.panel.transform().local_position(), Vec3(0, 960, 0));
    // At 0.75 the clip still runs but the last key is past; carrying the line on would give -960.
    scene.animator.advance(0.5f);
    EXPECT_EQ(scene.panel.transform().local_position(), Vec3(0, 0, 0));
}

TEST(AnimatorPlayback, AlphaGoesToAFadeGroupElseToTheImages) {
    AnimatorScene scene;
    auto& fade = scene.panel.add_component<engine::FadeGroup>();
    auto& image = scene.screen.add_component<engine::Image>();
    AnimationClip clip = clip_with_events("fade", 1.0f, {});
    // An alpha key keeps its value in the first component. From 1 at time 0 to 0 at time 1, the
    // pose at 0.75 is 0.25.
    clip.tracks.push_back(ClipTrack{"panel", ClipProperty::Alpha, {key(0, {1, 0, 0}), key(1, {0, 0, 0})}});
    // The screen has an Image and no FadeGroup, so this value lands in the image's colour.
    clip.tracks.push_back(ClipTrack{"", ClipProperty::Alpha, {key(0, {0.2f, 0, 0})}});
    scene.animator.add_clip(clip);
    scene.animator.play("fade");
    scene.animator.advance(0.75f);
    EXPECT_FLOAT_EQ(fade.alpha, 0.25f);
    EXPECT_FLOAT_EQ(image.color.a, 0.2f);
}

TEST(AnimatorPlayback, ActiveTrackSwitchesAtItsKeysAndLeavesTheObjectAloneBeforeTheFirst) {
    AnimatorScene scene;
    scene.panel.set_active(false);
    AnimationClip clip = clip_with_events("out", 0.4f, {});
    // Up to 0.4 there is no key to apply, so the panel must keep the inactive state set above.
    clip.tracks.push_back(ClipTrack{"panel", ClipProperty::Active, {key(0.4f, {0, 0, 0})}});
    scene.animator.add_clip(clip);
    AnimationClip in = clip_with_events("in", 0.4f, {});
    in.tracks.push_back(ClipTrack{"panel", ClipProperty::Active, {key(0, {1, 0, 0}), key(0.2f, {0, 0, 0})}});
    scene.animator.add_clip(in);

    scene.animator.play("out");
    scene.animator.advance(0.2f);
    EXPECT_FALSE(scene.panel.active_self()) << "a closing clip never shows a hidden panel";

    scene.animator.play("in");
    EXPECT_TRUE(scene.panel.active_self());
    // Halfway to the key at 0.2 a blend would give 0.5; an active track keeps the last key it
    // reached, here 1.
    scene.animator.advance(0.1f);
    EXPECT_TRUE(scene.panel.active_self()) << "not blended towards the next key";
    scene.animator.advance(0.1f);
    EXPECT_FALSE(scene.panel.active_self());
}

TEST(AnimatorPlayback, HandlerThatPlaysAnotherStateEndsTheOldRun) {
    AnimatorScene scene;
    // "switch" and "after" share the time 0.5, and events at equal times fire in the order listed.
    scene.animator.add_clip(clip_with_events("a", 1.0f, {{0.5f, "switch"}, {0.5f, "after"}, {1.0f, "end"}}));
    scene.animator.add_clip(clip_with_events("b", 1.0f, {{0.0f, "b_start"}}));
    scene.heard.react = [&](std::string_view name) {
        if (name == "switch") scene.animator.play("b");
    };
    scene.animator.play("a");
    // The step covers the whole of "a", but once the handler plays "b" the rest of the old events
    // are dropped, even the one at the same time. The time left over is not spent on "b" either:
    // its event at 0 waits for the next advance.
    scene.animator.advance(2.0f);
    EXPECT_EQ(scene.heard.calls, (std::vector<std::string>{"switch"}));
    EXPECT_EQ(scene.animator.current_state(), "b");
    scene.animator.advance(0.1f);
    EXPECT_EQ(scene.heard.calls, (std::vector<std::string>{"switch", "b_start"}));
}

TEST(AnimatorPlayback, HandlerMayDisableTheAnimatorOrDestroyItsObject) {
    AnimatorScene scene;
    scene.animator.add_clip(clip_with_events("a", 1.0f, {{0.2f, "stop"}, {0.4f, "later"}}));
    scene.heard.react = [&](std::string_view name) {
        if (name == "stop") scene.animator.set_enabled(false);
    };
    scene.animator.play("a");
    // "later" at 0.4 lies inside this same step, so advance has to look at the enabled state again
    // after each handler.
    scene.animator.advance(1.0f);
    EXPECT_EQ(scene.heard.calls, (std::vector<std::string>{"stop"}));

    engine::World& world = scene.world;
    engine::SceneObject& doomed = world.create_object("doomed");
    auto& animator = doomed.add_component<Animator>();
    auto& heard = doomed.add_component<HeardCalls>();
    int calls = 0;
    // The listener belongs to the object being destroyed, so the count is raised first and nothing
    // follows the destruction.
    heard.react = [&](std::string_view) {
        ++calls;
        world.destroy_immediate(doomed);
    };
    animator.add_clip(clip_with_events("a", 1.0f, {{0.1f, "first"}, {0.2f, "second"}}));
    animator.play("a");
    // After the advance the plain reference dangles; the Ref can still be tested, and is false
    // once its target is gone.
    const engine::Ref<Animator> handle(&animator);
    animator.advance(1.0f);  // the sanitizer build checks that nothing touches the freed animator
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(handle);
}

TEST(AnimatorPlayback, UnknownStateIsLoggedAndChangesNothing) {
    AnimatorScene scene;
    scene.animator.add_clip(clip_with_events("a", 1.0f, {}));
    scene.animator.play("a");
    // The capture has to be open before the failing play for its message to be found.
    engine::LogCapture log(scene.world.log());
    EXPECT_FALSE(scene.animator.play("missing"));
    EXPECT_EQ(scene.animator.current_state(), "a");
    EXPECT_TRUE(log.contains("missing"));
}

TEST(AnimatorPlayback, EachAnimatorChangesOnlyItsOwnCopyOfAClip) {
    AnimatorScene scene;
    auto& other = scene.world.create_object("other").add_component<Animator>();
    const AnimationClip shared = clip_with_events("out", 1.0f, {{1.0f, "original"}});
    scene.animator.add_clip(shared);
    other.add_clip(shared);
    // find_clip gives access to the animator's stored clip, so edits through it last and must not
    // reach the other animator's copy.
    scene.animator.find_clip("out")->clear_events();
    EXPECT_TRUE(scene.animator.find_clip("out")->events.empty());
    ASSERT_EQ(other.find_clip("out")->events.size(), 1u);

    // Instantiating copies the clips as well: an event added to the copy must not turn up in the
    // source, emptied above.
    engine::SceneObject& copy = scene.world.instantiate(scene.screen);
    copy.get_component<Animator>()->find_clip("out")->add_event(0.5f, "copy_only");
    EXPECT_TRUE(scene.animator.find_clip("out")->events.empty());
}

TEST(AnimatorPlayback, UnscaledAnimatorRunsWhileTheGameIsPausedAndAScaledOneWaits) {
    AnimatorScene scene;
    auto& paused = scene.world.create_object("paused").add_component<Animator>();
    scene.animator.unscaled_time = true;
    for (Animator* animator : {&scene.animator, &paused}) {
        animator->add_clip(clip_with_events("a", 0.5f, {}));
        animator->play("a");
    }
    // At scale 0 the scaled animator receives no time and stays at 0, while the unscaled one gets
    // about 1 second, enough to finish its 0.5 second clip.
    scene.world.set_time_scale(0.0f);
    test_support::run_for(scene.world, 1.0f);
    EXPECT_FALSE(scene.animator.is_playing());
    EXPECT_TRUE(paused.is_playing());
    EXPECT_FLOAT_EQ(paused.normalized_time(), 0.0f);
}

TEST(AnimatorPlayback, DefaultStatePlaysAtStartAndAButtonWiredInTheSceneCanPlayAState) {
    engine::World world;
    engine::SceneObject& panel = world.create_object("panel");
    auto& animator = panel.add_component<Animator>();
    animator.default_state = "idle";
    animator.add_clip(clip_with_events("idle", 1.0f, {}, true));
    animator.add_clip(clip_with_events("close", 0.5f, {}));
    // Nothing here calls play: the first frame starts default_state, so the name and its clip must
    // be set before it.
    world.run_frame(test_support::kFrame);
    EXPECT_EQ(animator.current_state(), "idle");

    auto& button = world.create_object("close").add_component<engine::Button>();
    // A wired call pairs a target object with a string, the action before the colon and its
    // argument after it.
    button.calls.push_back({panel.ref(), "play:close"});
    button.click();
    EXPECT_EQ(animator.current_state(), "close");
}

}  // namespace

// Props: the label and picture of each kind, and what each kind does when
// the hero takes it through its checkpoint.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/sprite_renderer.h"
#include "support/opponents_builders.h"

namespace {

using Quillon::Props;
using Quillon::PropType;
using test_support::OpponentScene;
using test_support::playing;

// A prop hangs two levels below its checkpoint. Each step is dereferenced unchecked, so this works
// only for a prop that is still placed under one.
Quillon::CheckPoint& point_of(const Props& prop) {
    return *prop.transform().parent()->transform().parent()->get_component<Quillon::CheckPoint>();
}

// DOUBLE has a special animation only for an amount of 2; 3 and even 1 share the other one. The
// stake is a still picture instead of an animation, and the lever's amount is not shown at all.
TEST(OpponentsProps, EachKindShowsItsLabelAndPicture) {
    struct Case {
        PropType type;
        int amount;
        const char* label;  // nullptr: the label is hidden
        const char* animation;
        const char* sprite;
    };
    const Case cases[] = {
        {PropType::DOUBLE, 2, "X2", "double_two", ""},
        {PropType::DOUBLE, 3, "X3", "double_many", ""},
        {PropType::DOUBLE, 1, "X1", "double_many", ""},
        {PropType::INCREASE, 5, "+5", "", ""},
        {PropType::TRAPINCREASE, 4, "-4", "", "props/stake"},
        {PropType::TRAPDOUBLE, 50, "-50%", "bomb_wait", ""},
        {PropType::WEAKEN, 20, "-20", "sword", ""},
        {PropType::MACHINE, 0, nullptr, "lever_open", ""},
    };
    for (const Case& c : cases) {
        // The lever's label is null, and building a std::string from a null pointer is undefined,
        // so the trace needs a substitute.
        SCOPED_TRACE(std::string(c.label ? c.label : "no label") + " " + c.animation);
        OpponentScene scene;
        Props& prop = test_support::add_prop(scene, c.type, c.amount);
        scene.frame();
        if (c.label != nullptr) {
            EXPECT_TRUE(prop.text->object().active_self());
            EXPECT_EQ(prop.text->text, c.label);
        } else {
            EXPECT_FALSE(prop.text->object().active_self());
        }
        EXPECT_EQ(playing(*prop.animation_player), c.animation);
        EXPECT_TRUE(prop.animation_player->loop()) << "every prop animation loops";
        EXPECT_EQ(prop.sprite->sprite, c.sprite);
        EXPECT_FALSE(prop.m_box->enabled()) << "in the default mode the checkpoint drives the prop";
    }
}

// In line mode the prop keeps its own trigger, in contrast to the default mode, where remove_prop
// on the checkpoint is what sets it off.
TEST(OpponentsProps, LineModeLeavesTheTriggerOn) {
    OpponentScene scene(Quillon::GameType::LINE);
    Props& prop = test_support::add_prop(scene, PropType::INCREASE, 5);
    scene.frame();
    EXPECT_TRUE(prop.m_box->enabled());
}

// These three have no parting animation. The handle is still valid right after remove_prop, so
// code later in that frame can read the prop, and turns false once the frame has run.
TEST(OpponentsProps, TakenBoostsAndTheSwordLeaveAtTheEndOfTheFrame) {
    for (PropType type : {PropType::DOUBLE, PropType::INCREASE, PropType::WEAKEN}) {
        SCOPED_TRACE(static_cast<int>(type));
        OpponentScene scene;
        Props& prop = test_support::add_prop(scene, type, 2);
        scene.frame();
        const engine::Ref<Props> handle(&prop);
        point_of(prop).remove_prop();
        EXPECT_TRUE(handle);
        scene.frame();
        EXPECT_FALSE(handle);
    }
}

TEST(OpponentsProps, SprungStakeBreaksAndStaysOnTheMap) {
    OpponentScene scene;
    Props& prop = test_support::add_prop(scene, PropType::TRAPINCREASE, 4);
    scene.frame();
    const engine::Ref<Props> handle(&prop);
    point_of(prop).remove_prop();
    // Two seconds leave time for a delayed removal to show up. The stake must outlast them with
    // its broken picture and without its label.
    scene.frames(2.0f);
    ASSERT_TRUE(handle);
    EXPECT_EQ(prop.sprite->sprite, "props/stake_broken");
    EXPECT_FALSE(prop.text->object().active_self());
}

// The bomb has to live as long as its explosion: it is still there at 0.2 s and gone by 0.35 s, so
// its removal follows the end of the animation, not the end of the frame.
TEST(OpponentsProps, BombGoesOffThenVanishes) {
    OpponentScene scene;
    Props& prop = test_support::add_prop(scene, PropType::TRAPDOUBLE, 50);
    scene.frame();
    const engine::Ref<Props> handle(&prop);
    point_of(prop).remove_prop();
    EXPECT_EQ(playing(*prop.animation_player), "bomb_go");
    scene.frames(0.2f);
    EXPECT_TRUE(handle) << "the explosion plays out first";
    scene.frames(0.15f);
    EXPECT_FALSE(handle);
}

// The pull plays once and is followed by the closed state by 0.45 s. Three more seconds show that
// it does not spring back to open.
TEST(OpponentsProps, PulledLeverStaysPulled) {
    OpponentScene scene;
    Props& prop = test_support::add_prop(scene, PropType::MACHINE, 0);
    scene.frame();
    point_of(prop).remove_prop();
    EXPECT_EQ(playing(*prop.animation_player), "lever_pull");
    scene.frames(0.45f);
    EXPECT_EQ(playing(*prop.animation_player), "lever_closed");
    scene.frames(3.0f);
    EXPECT_EQ(playing(*prop.animation_player), "lever_closed");
    // The callback that waits for the end of the pull must take itself off. Left subscribed, it
    // could run again for later animation events on the same player.
    EXPECT_EQ(prop.animation_player->subscriber_count(), 0u);
}

}  // namespace

// The boss-fight meter: both powers run down together to what each side
// keeps, over the hero's attack sequence, and the bars and numbers show the
// running values only at the pulses of the meter's clips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/opponents/boss_fight_helper.h"
#include "game/screens/eff_helper.h"
#include "support/opponents_builders.h"

namespace {

using Quillon::bossFightHelper;
using test_support::OpponentScene;

// An event pairs a time in the clip with the name of a method, which is called when playback
// passes that time.
engine::AnimationClip clip(std::string name, float length, std::vector<engine::ClipEvent> events = {}) {
    engine::AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    for (auto& event : events) c.add_event(event.time, event.function);
    return c;
}

// A level with a hero of `hero_power` swinging `extra_swings` extra times, a
// boss of `boss_power`, the two fire effects under the map and, on a hidden
// HUD object, the meter with its bars, numbers, heads and animator.
struct MeterLevel {
    // Before init_self, `time` holds the seconds of one swing; init_self replaces it with the
    // length of the whole run, so a test must pass the swing time here and read the run length
    // later.
    void build(int hero_power, int boss_power, int extra_swings, float swing_time, bool pulses = false) {
        hero = &scene.hero({0.0f, 0.0f, -7.0f}, hero_power);
        hero->boss_fight_attack_num = extra_swings;
        boss = &test_support::add_boss(scene, boss_power, 1);
        engine::SceneObject& map = scene.object("map");
        engine::SceneObject& eff = scene.object("eff", &map);
        // The meter is never handed these effects, so it has to reach them through the scene. They
        // start switched off so that a test can see them being switched on.
        for (const char* name : {"SoftFireBigRed", "SoftFireBigRed (1)"}) {
            engine::SceneObject& effect = scene.object(name, &eff);
            fires.push_back(&effect.add_component<Quillon::effHelper>());
            effect.set_active(false);
        }

        engine::SceneObject& hud = scene.object("bossFight");
        meter = &hud.add_component<bossFightHelper>();
        meter->time = swing_time;
        // The skin number picks the entry: skin 1 gives the red head.
        meter->boss_frame = {"heads/boss_green", "heads/boss_red"};
        meter->own_head = &scene.object("own_head", &hud).add_component<engine::Image>();
        meter->boss_head = &scene.object("boss_head", &hud).add_component<engine::Image>();
        meter->own_com = &scene.object("own_com", &hud).add_component<engine::Text>();
        meter->boss_com = &scene.object("boss_com", &hud).add_component<engine::Text>();
        // Looping over the addresses of the two Refs builds both bars alike and stores each new
        // slider in the meter. Each bar has its own animator, apart from the one on the HUD
        // object.
        for (engine::Ref<engine::Slider>* bar : {&meter->own_slider, &meter->boss_slider}) {
            engine::SceneObject& bar_object = scene.object("bar", &hud);
            *bar = &bar_object.add_component<engine::Slider>();
            bar_object.add_component<engine::Animator>().add_clip(clip("barIn", 0.3f));
            bar_object.add_component<Quillon::bossFightSliderHelper>();
        }
        animator = &hud.add_component<engine::Animator>();
        animator->add_clip(clip("bossHelperIn", 0.5f));
        // The real clips pulse the values out a few times a second.
        const std::vector<engine::ClipEvent> pulse =
            pulses ? std::vector<engine::ClipEvent>{{0.1f, "active_update"}}
                   : std::vector<engine::ClipEvent>{};
        // With pulses on, each 0.2 s clip calls active_update at 0.1 s. With pulses off nothing
        // calls it, so a test can decide the moment of a pulse itself.
        animator->add_clip(clip("bossFight", 0.2f, pulse));
        animator->add_clip(clip("bossFightNext", 0.2f, pulse));
        // The HUD is hidden before the first frame, so showing it is left to init_self.
        hud.set_active(false);
        scene.frame();
    }

    float own_bar() const { return meter->own_slider->value(); }
    float boss_bar() const { return meter->boss_slider->value(); }
    std::string own_number() const { return meter->own_com->text; }
    std::string boss_number() const { return meter->boss_com->text; }

    OpponentScene scene;
    Quillon::PlayerController* hero = nullptr;
    Quillon::EnemyBossDefault* boss = nullptr;
    std::vector<Quillon::effHelper*> fires;
    bossFightHelper* meter = nullptr;
    engine::Animator* animator = nullptr;
};

// Protected inheritance lets the test bodies use the level's members by name. Tests that need a
// new level for each case create a MeterLevel themselves.
class OpponentsMeter : public ::testing::Test, protected MeterLevel {};

TEST_F(OpponentsMeter, SetUpShowsTheMeterWithTheStartingPowersAndTheBossHead) {
    build(120, 80, 2, 0.8f);
    meter->init_self(120, 80, 1);
    EXPECT_TRUE(meter->object().active_self());
    EXPECT_EQ(animator->current_state(), "bossHelperIn");
    EXPECT_EQ(own_number(), "120");
    EXPECT_EQ(boss_number(), "80");
    EXPECT_EQ(meter->boss_head->sprite, "heads/boss_red");
    EXPECT_FLOAT_EQ(meter->time, 2.0f) << "0.8 s per swing, three swings, less 0.4 s";

    // The fires are checked after a frame, whereas the meter's own texts and head are right as
    // soon as init_self returns.
    scene.frame();
    for (const auto* fire : fires) {
        EXPECT_TRUE(fire->object().active_self());
        EXPECT_TRUE(fire->is_active);
    }
    const auto sounds = scene.sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string("boss战斗开始")), 1);
}

// Both sides lose the smaller power in equal steps over 2 s. With 120 against 80 each loses 80:
// after 1 s they hold 80 and 40, at the end 40 and 0. A bar ends at what is kept divided by the
// start, here 40/120, a third.
TEST(OpponentsMeterRun, BothPowersRunDownToWhatEachSideKeeps) {
    struct Case {
        int hero, boss;
        float own_mid_com, own_end_com, own_end_bar;
        float boss_mid_com, boss_end_com, boss_end_bar;
    };
    // The last case has a boss without power. The hero loses nothing and its bar stays full, while
    // the boss's bar still runs from 1 to 0 although its start value cannot be divided by.
    const Case cases[] = {
        {120, 80, 80.0f, 40.0f, 1.0f / 3.0f, 40.0f, 0.0f, 0.0f},
        {80, 120, 40.0f, 0.0f, 0.0f, 80.0f, 40.0f, 1.0f / 3.0f},
        {50, 50, 25.0f, 0.0f, 0.0f, 25.0f, 0.0f, 0.0f},
        {30, 0, 30.0f, 30.0f, 1.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hero) + " against " + std::to_string(c.boss));
        MeterLevel fixture;
        fixture.build(c.hero, c.boss, 2, 0.8f);
        bossFightHelper& m = *fixture.meter;
        m.init_self(c.hero, c.boss, 0);
        m.show_self();
        fixture.scene.frames(1.0f);
        // Halfway values get a tolerance because the run moves in whole frames, which need not add
        // up to exactly one second.
        EXPECT_NEAR(m.own_full_com, c.own_mid_com, 1.0f);
        EXPECT_NEAR(m.boss_full_com, c.boss_mid_com, 1.0f);
        EXPECT_NEAR(m.own_full_zoom, (1.0f + c.own_end_bar) / 2.0f, 0.02f);
        EXPECT_NEAR(m.boss_full_zoom, (1.0f + c.boss_end_bar) / 2.0f, 0.02f);
        // 2.1 s in total is past the end of the run. The powers must equal the end values exactly,
        // so the last step may not overshoot.
        fixture.scene.frames(1.1f);
        EXPECT_FLOAT_EQ(m.own_full_com, c.own_end_com);
        EXPECT_FLOAT_EQ(m.boss_full_com, c.boss_end_com);
        EXPECT_NEAR(m.own_full_zoom, c.own_end_bar, 1e-5f);
        EXPECT_NEAR(m.boss_full_zoom, c.boss_end_bar, 1e-5f);
    }
}

// At 1.9 s the hero should have about 120 - 80 * 1.9 / 2 = 44 left, clearly above the 40.5 limit;
// at 2.05 s it must have settled on 40.
TEST_F(OpponentsMeter, RunLastsTheWholeAttackSequence) {
    build(120, 80, 2, 0.8f);
    meter->init_self(120, 80, 0);
    meter->show_self();
    scene.frames(1.9f);
    EXPECT_GT(meter->own_full_com, 40.5f) << "still running before 2 s";
    scene.frames(0.15f);
    EXPECT_FLOAT_EQ(meter->own_full_com, 40.0f);
}

TEST_F(OpponentsMeter, SecondSetUpKeepsTheFirstPowers) {
    build(120, 80, 0, 1.0f);
    meter->init_self(120, 80, 1);
    meter->init_self(10, 500, 0);
    EXPECT_EQ(own_number(), "120");
    EXPECT_EQ(boss_number(), "80");
    EXPECT_EQ(meter->boss_head->sprite, "heads/boss_red");
    EXPECT_EQ(meter->own_com_step, 40);
    EXPECT_FLOAT_EQ(meter->time, 0.6f);
}

// The boss drops from 50 to 20 before the meter is set up, so the step is 31 - 20 = 11. The meter
// relies on the caller to pass the current powers.
TEST_F(OpponentsMeter, WeakenedBossStartsTheMeterFromItsLoweredPower) {
    build(31, 50, 0, 1.0f);
    boss->delivery_me(30);
    EXPECT_EQ(boss->combat_text->text, "20");
    meter->init_self(hero->combat_effectiveness, boss->combat_effectiveness, boss->use_skin);
    EXPECT_EQ(boss_number(), "20");
    EXPECT_EQ(meter->own_com_step, 11);
}

TEST_F(OpponentsMeter, RunHidesBothPowerLabels) {
    build(120, 80, 0, 1.0f);
    meter->init_self(120, 80, 0);
    meter->show_self();
    // The object hidden is the label's parent, so anything else under that parent disappears with
    // the number.
    EXPECT_FALSE(hero->combat_text->transform().parent()->active_self());
    EXPECT_FALSE(boss->combat_text->transform().parent()->active_self());
    EXPECT_EQ(animator->current_state(), "bossFight");
}

TEST_F(OpponentsMeter, BarsAndNumbersJumpToTheRunningValuesOnlyAtPulses) {
    build(120, 80, 2, 0.8f);
    meter->init_self(120, 80, 0);
    // The bars are filled by hand to give the check before the pulse a known value.
    meter->own_slider->set_value(1.0f);
    meter->boss_slider->set_value(1.0f);
    meter->show_self();
    scene.frames(1.0f);
    EXPECT_EQ(own_number(), "120") << "no pulse yet";
    EXPECT_FLOAT_EQ(own_bar(), 1.0f);

    // As the clip's event calls it, in the animators' step at the end of a frame.
    meter->active_update();
    // The animator is off while a pulse lasts, so the clip stands still until the pulse ends and
    // switches it on again.
    EXPECT_FALSE(animator->enabled());
    // The running values are copied before the frame, because the frame both shows them and moves
    // the run on. The numbers must match the copies with the fraction cut off, so showing has to
    // come before moving.
    const float own_com = meter->own_full_com, boss_com = meter->boss_full_com;
    const float own_zoom = meter->own_full_zoom, boss_zoom = meter->boss_full_zoom;
    scene.frame();
    EXPECT_EQ(own_number(), std::to_string(static_cast<int>(own_com)));
    EXPECT_EQ(boss_number(), std::to_string(static_cast<int>(boss_com)));
    EXPECT_FLOAT_EQ(own_bar(), own_zoom);
    EXPECT_FLOAT_EQ(boss_bar(), boss_zoom);
    EXPECT_NE(own_number(), "120");
    const std::string shown = own_number();

    // After this second frame the pulse has used up its time: the animator is back on and has
    // moved to the follow-up clip.
    scene.frame();
    EXPECT_FALSE(meter->is_active) << "a pulse lasts 0.015 s";
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(animator->current_state(), "bossFightNext");
    // The run continues but these clips have no events, so the shown number has to stay where the
    // pulse left it.
    scene.frames(0.3f);
    EXPECT_EQ(own_number(), shown);
}

TEST_F(OpponentsMeter, ClipsPulseUntilTheFightIsOverThenTheValuesFreeze) {
    build(120, 80, 2, 0.8f, true);
    meter->init_self(120, 80, 0);
    meter->show_self();
    scene.frames(1.0f);
    // After half of the 2 s run the power is near 80. The shown number lags by up to one pulse
    // interval, hence the wide range of 60 to 100.
    EXPECT_LT(std::stoi(own_number()), 100) << "the clips' pulses show the run";
    EXPECT_GT(std::stoi(own_number()), 60);

    meter->fight_over();
    scene.frame();
    EXPECT_EQ(meter->object().get_component<engine::Animator>(), nullptr);
    // A short wait lets a pulse that was already under way finish before the frozen number is
    // read.
    scene.frames(0.1f);
    const std::string frozen = own_number();
    scene.frames(1.5f);
    // About 2.6 s have passed since show_self, so the run has reached 40 while the screen keeps
    // the older number. The final power cannot be read from the text.
    EXPECT_FLOAT_EQ(meter->own_full_com, 40.0f) << "the run itself goes on";
    EXPECT_EQ(own_number(), frozen);
}

// No frame runs between the call and the checks, so both animators must be removed immediately,
// not at the end of the frame.
TEST(OpponentsMeterRun, BothBarAnimatorsGoAtOnce) {
    MeterLevel level;
    level.build(120, 80, 0, 1.0f);
    engine::SceneObject& own_bar_object = level.meter->own_slider->object();
    engine::SceneObject& boss_bar_object = level.meter->boss_slider->object();
    level.meter->destroy_animation_slider();
    EXPECT_EQ(own_bar_object.get_component<engine::Animator>(), nullptr);
    EXPECT_EQ(boss_bar_object.get_component<engine::Animator>(), nullptr);
}

TEST(OpponentsMeterRun, ABarsOwnAnimatorGoesAtTheEndOfTheFrame) {
    MeterLevel level;
    level.build(120, 80, 0, 1.0f);
    // build leaves the HUD hidden, so it is shown before the bar gets its message.
    level.meter->init_self(120, 80, 0);
    engine::SceneObject& bar = level.meter->own_slider->object();
    EXPECT_TRUE(bar.send_message("destroy_animator"));
    // Sent to a single bar, the removal is deferred: the animator must outlive the message and go
    // with the frame, unlike in destroy_animation_slider.
    EXPECT_NE(bar.get_component<engine::Animator>(), nullptr);
    level.scene.frame();
    EXPECT_EQ(bar.get_component<engine::Animator>(), nullptr);
}

}  // namespace

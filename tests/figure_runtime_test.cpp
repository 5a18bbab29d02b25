// The figure component: tracks, the current-animation setting, completion
// notifications, re-initialising, skins, and rigs that are missing or broken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/figures/figure_plays.h"
#include "engine/figures/figure_rig_library.h"
#include "engine/figures/ui_figure.h"
#include "engine/world/world.h"

namespace {

using engine::Figure;
using engine::FigureCompletion;
using engine::SceneObject;
using engine::World;

// The bones count from 0 in this order, so the tests read the arm as bone 1 of the pose. Channels
// run straight between keys, which gives round numbers to check: "swing" turns 90 degrees in 1 s,
// so it stands at 45 after 0.5 s. The arm rests at (0, 1) with no rotation. "pulse" is the short
// one, used where several loop ends are wanted.
constexpr const char* kRig = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "position": [0, 1]}],
  "parts": [{"name": "arm", "bone": "arm", "sprite": "test/arm"}],
  "skins": {"gold": {"sprites": {"arm": "test/gold_arm"}}},
  "animations": {
    "pulse": {"duration": 0.5, "bones": {"arm": {"scale": [[0, 1, 1], [0.5, 2, 2]]}}},
    "swing": {"duration": 1.0, "bones": {"arm": {"rotation": [[0, 0], [1, 90]]}}},
    "wave": {"duration": 2.0, "bones": {"arm": {"rotation": [[0, 0], [1, -30], [2, 0]]}}}
  }
})";

// A content folder of its own with the test rig and a broken one.
class FigureTest : public ::testing::Test {
  protected:
    // Together with the process id this gives every test its own folder, so tests run one after
    // another or in parallel processes don't read or delete each other's rigs.
    static inline std::atomic<int> counter{0};

    // The rigs are on disk before the world is made, and the world gets the folder as its content
    // root. A figure asks for its rig by bare name: "arm" is read from figures/arm.json.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("quillon_figures_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir_ / "figures");
        write("figures/arm.json", kRig);
        write("figures/broken.json",
              R"({"bones": [{"name": "root"}], "animations": {"idle": {"duration": 0}}})");
        engine::WorldOptions options;
        options.content_dir = dir_;
        world_ = std::make_unique<World>(std::move(options));
    }
    void TearDown() override {
        // The world goes first, so that nothing built on the content folder is still alive when
        // the folder is deleted.
        world_.reset();
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(dir_ / relative) << text;
    }

    // The figure belongs to its scene object, which belongs to the world. The reference holds only
    // until that object is destroyed or TearDown drops the world.
    Figure& make_figure(const char* name = "hero") {
        SceneObject& object = world_->create_object(name);
        Figure& figure = object.add_component<Figure>("arm");
        return figure;
    }

    // Collects what a figure notifies.
    struct Heard {
        std::vector<std::string> animations;
        std::vector<int> loops;
        // The handler keeps a pointer to this Heard, so the Heard must stay where it is and
        // outlive every advance of the figure while subscribed. Names are copied into strings of
        // their own, and both lists grow together, one entry per notice.
        std::uint64_t subscribe(Figure& figure) {
            return figure.subscribe_complete([this](const FigureCompletion& c) {
                animations.emplace_back(c.animation);
                loops.push_back(c.loops);
            });
        }
    };

    void frames(float seconds, float frame = 1.0f / 60.0f) {
        // Whole frames are run until the sum reaches the asked time, so the total can pass it by
        // up to one frame. The small margin absorbs rounding in the sum: without it a total just
        // short of the target would add a frame. Zero seconds runs none.
        for (float t = 0.0f; t < seconds - 1e-6f; t += frame) world_->run_frame(frame);
    }

    std::filesystem::path dir_;
    std::unique_ptr<World> world_;
};

TEST_F(FigureTest, LoopingAnimationNotifiesAtTheEndOfEveryLoop) {
    Figure& figure = make_figure();
    figure.play(0, "pulse", true);
    Heard heard;
    heard.subscribe(figure);
    // Unlike a direct advance, this goes through the world's frame, so it also shows that the
    // world drives the figure without help.
    frames(1.6f);  // three whole loops of 0.5 s and a part of the fourth
    EXPECT_EQ(heard.loops, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(heard.animations.front(), "pulse");
    EXPECT_EQ(figure.current_animation(), "pulse");
}

TEST_F(FigureTest, OneStepAcrossSeveralLoopEndsNotifiesOncePerLoop) {
    Figure& figure = make_figure();
    figure.play(0, "pulse", true);
    Heard heard;
    heard.subscribe(figure);
    // The step passes the ends at 0.5 and 1.0 s, which gives loop numbers 1 and 2, and the 0.2 s
    // left over carries into the third loop instead of being lost.
    figure.advance(1.2f);
    EXPECT_EQ(heard.loops, (std::vector<int>{1, 2}));
    EXPECT_NEAR(figure.track(0)->time, 0.2f, 1e-5f);
}

TEST_F(FigureTest, HandlerThatReplacesTheAnimationEndsTheRunOfLoopNotices) {
    Figure& figure = make_figure();
    figure.play(0, "pulse", true);
    Heard heard;
    figure.subscribe_complete([&](const FigureCompletion& c) {
        heard.animations.emplace_back(c.animation);
        // The play is replaced while the figure is still inside advance, with two more ends of
        // "pulse" ahead in the same step.
        if (c.animation == "pulse") figure.play(0, "wave", true);
    });
    // Of the 1.7 s, 0.5 s is used when the first notice goes out. The other 1.2 s is dropped: it
    // neither reports "pulse" again nor moves "wave" forward.
    figure.advance(1.7f);
    EXPECT_EQ(heard.animations, (std::vector<std::string>{"pulse"}));
    EXPECT_EQ(figure.current_animation(), "wave");
    EXPECT_EQ(figure.track(0)->time, 0.0f) << "the new play starts from its beginning";
}

TEST_F(FigureTest, SinglePlayNotifiesOnceAndHoldsItsLastPose) {
    Figure& figure = make_figure();
    figure.play(0, "swing", false);
    Heard heard;
    heard.subscribe(figure);
    frames(0.5f);
    EXPECT_TRUE(heard.loops.empty());
    // The tolerance is wide because time moves in frames of 1/60 s, and one frame turns the arm by
    // 1.5 degrees. A frame more or less still passes.
    EXPECT_NEAR(figure.pose().local[1].rotation, 45.0f, 2.0f);
    // By now 2.5 s have gone by on a 1 s animation. A finished single play keeps its track, so the
    // last key's 90 degrees hold exactly and the name is still reported, until something clears or
    // replaces it.
    frames(2.0f);
    EXPECT_EQ(heard.loops, (std::vector<int>{1}));
    ASSERT_NE(figure.track(0), nullptr);
    EXPECT_TRUE(figure.track(0)->finished);
    EXPECT_EQ(figure.pose().local[1].rotation, 90.0f);
    EXPECT_EQ(figure.current_animation(), "swing");
}

TEST_F(FigureTest, PlayThenSubscribeWithAHandlerThatUnsubscribesItselfFirst) {
    // The pattern the game uses to wait for one animation.
    Figure& figure = make_figure();
    figure.play(0, "pulse", true);
    int calls = 0;
    figure.subscribe_complete([&](const FigureCompletion& c) {
        // The completion carries the token of the subscription being called, so the handler can
        // remove itself without having stored what subscribe_complete returned. The list of
        // subscribers therefore changes while it is being notified.
        figure.unsubscribe(c.token);
        ++calls;
    });
    // Two seconds hold four ends of "pulse". A handler that stayed subscribed would count 4, not
    // 1.
    frames(2.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(figure.subscriber_count(), 0u);
}

TEST_F(FigureTest, HandlerSubscribedDuringANotificationHearsTheNextOne) {
    Figure& figure = make_figure();
    figure.play(0, "pulse", true);
    Heard late;
    bool subscribed = false;
    figure.subscribe_complete([&](const FigureCompletion&) {
        // The flag keeps this to one new subscription, since this handler stays subscribed and
        // runs again at the second loop end.
        if (!subscribed) late.subscribe(figure);
        subscribed = true;
    });
    // Landing exactly on the end of the loop counts as reaching it. The newcomer joins during that
    // notice and is left out of it.
    figure.advance(0.5f);
    EXPECT_TRUE(late.loops.empty());
    figure.advance(0.5f);
    // The loop number counts from the start of the play, not from the subscription, so the first
    // notice the newcomer hears is number 2.
    EXPECT_EQ(late.loops, (std::vector<int>{2}));
}

TEST_F(FigureTest, ReinitialisedFigureNoLongerNotifiesEarlierSubscribers) {
    Figure& figure = make_figure();
    figure.play(0, "pulse", true);
    Heard before, after;
    before.subscribe(figure);
    figure.clear_track(0);
    // Re-initialising drops the subscriptions, and clearing the track alone is not what this test
    // relies on. Whoever wants notices afterwards has to subscribe again, as the second listener
    // does below.
    figure.reinitialise();
    figure.play(0, "swing", false);
    after.subscribe(figure);
    frames(1.2f);
    EXPECT_TRUE(before.loops.empty());
    EXPECT_EQ(after.animations, (std::vector<std::string>{"swing"}));
}

// Either action removes the subscriptions while advance is still going through them. The figure
// must then stop both the round of handlers and the loop ends left in the step: 1.7 s would
// otherwise give three rounds.
TEST_F(FigureTest, HandlerMayReinitialiseOrDestroyTheFigureMidNotification) {
    struct Case {
        const char* what;
        bool destroy;
    };
    for (const Case c : {Case{"re-initialise", false}, Case{"destroy", true}}) {
        SCOPED_TRACE(c.what);
        Figure& figure = make_figure(c.what);
        // The object is fetched beforehand because the handler destroys it, and the figure with
        // it. In that case neither reference may be used after advance returns, so the only check
        // left is on a local counter.
        SceneObject& object = figure.object();
        figure.play(0, "pulse", true);
        int second_calls = 0;
        figure.subscribe_complete([&, destroy = c.destroy](const FigureCompletion&) {
            if (destroy) {
                world_->destroy_immediate(object);
            } else {
                figure.reinitialise();
            }
        });
        figure.subscribe_complete([&](const FigureCompletion&) { ++second_calls; });
        figure.advance(1.7f);
        EXPECT_EQ(second_calls, 0) << "dropped before its turn";
    }
}

TEST_F(FigureTest, ClearedTrackStopsNotifyingAndItsChannelsReturnToRest) {
    Figure& figure = make_figure();
    figure.play(0, "swing", true);
    Heard heard;
    heard.subscribe(figure);
    figure.advance(0.5f);
    EXPECT_NEAR(figure.pose().local[1].rotation, 45.0f, 1e-4f);
    // Clearing acts at once: the rotation is back at its rest value of 0 before any further
    // advance. The 3 s that follow would have ended "swing" three times.
    figure.clear_track(0);
    EXPECT_EQ(figure.current_animation(), "");
    EXPECT_EQ(figure.track(0), nullptr);
    EXPECT_EQ(figure.pose().local[1].rotation, 0.0f);
    figure.advance(3.0f);
    EXPECT_TRUE(heard.loops.empty());
}

TEST_F(FigureTest, UnknownAnimationIsLoggedAndChangesNothing) {
    Figure& figure = make_figure();
    figure.set_loop(true);
    figure.set_animation_name("pulse");
    figure.advance(0.2f);
    // The capture starts only after the valid settings, so what it holds comes from the two
    // refused requests below.
    engine::LogCapture log(world_->log());
    EXPECT_FALSE(figure.play(0, "fly", false));
    // The setting refuses the name just as play does, and it also keeps its old value. Otherwise a
    // later re-initialisation would ask for an animation the rig lacks.
    figure.set_animation_name("fly");
    EXPECT_TRUE(log.contains("no animation \"fly\"")) << (log.lines().empty() ? "" : log.lines().front());
    EXPECT_TRUE(log.contains("rig \"arm\""));
    EXPECT_EQ(figure.current_animation(), "pulse");
    EXPECT_EQ(figure.animation_name(), "pulse");
    EXPECT_NEAR(figure.track(0)->time, 0.2f, 1e-6f);
    // 0.2 s and 0.5 s make 0.7 s, past the end at 0.5, so one loop is counted. The refused names
    // did not stop the play.
    figure.advance(0.5f);  // still playing
    EXPECT_EQ(figure.track(0)->loops, 1);
}

TEST_F(FigureTest, AnimationNameSettingPlaysOnTrackZeroWithTheLoopFlag) {
    Figure& figure = make_figure();
    // The loop flag is set before the name because setting the name is what starts the play, and
    // the play takes the flag as it stands then.
    figure.set_loop(true);
    figure.set_animation_name("pulse");
    ASSERT_NE(figure.track(0), nullptr);
    EXPECT_TRUE(figure.track(0)->loop);
    figure.advance(0.2f);

    // The same name again goes on playing rather than jumping back.
    figure.set_loop(false);
    figure.set_animation_name("pulse");
    EXPECT_NEAR(figure.track(0)->time, 0.2f, 1e-6f);
    EXPECT_FALSE(figure.track(0)->loop) << "the play takes the new loop flag";
    Heard heard;
    heard.subscribe(figure);
    // The play resumes from 0.2 s, and with the loop flag now off it ends at 0.5. The rest of the
    // step brings no second notice.
    figure.advance(1.0f);
    EXPECT_EQ(heard.loops, (std::vector<int>{1}));
    EXPECT_TRUE(figure.track(0)->finished);

    // A finished single play of that name starts again.
    figure.set_animation_name("pulse");
    EXPECT_FALSE(figure.track(0)->finished);
    EXPECT_EQ(figure.track(0)->time, 0.0f);

    // An empty name is not an unknown animation: it stops what plays on track 0.
    figure.set_animation_name("");
    EXPECT_EQ(figure.current_animation(), "");
}

TEST_F(FigureTest, StartingAnimationAndInitialSkinComeBackOnReinitialise) {
    SceneObject& object = world_->create_object("marker");
    // A pointer, because the figure is added inside the build scope and checked after it closes,
    // when it has been created with all its settings.
    Figure* figure = nullptr;
    {
        World::Build build(*world_);  // settings are made before the figure is created
        figure = &object.add_component<Figure>("arm");
        figure->set_initial_skin("gold");
        figure->set_loop(true);
        figure->set_animation_name("wave");
    }
    EXPECT_EQ(figure->current_animation(), "wave");
    EXPECT_EQ(figure->skin(), "gold");
    figure->set_skin("");
    // A direct play and set_skin change only the present state. The starting animation and the
    // initial skin stay as set, and re-initialising goes back to them, loop flag included.
    figure->play(0, "swing", false);
    figure->reinitialise();
    EXPECT_EQ(figure->skin(), "gold");
    EXPECT_EQ(figure->current_animation(), "wave");
    EXPECT_TRUE(figure->track(0)->loop);
}

// Whoever listens to the world's figure plays hears every animation started,
// from a direct play, the animation-name setting and a re-initialisation,
// and nothing of a refused name or of a setting that lets the play go on.
TEST_F(FigureTest, EveryAnimationStartedIsToldToTheWorldsListener) {
    std::vector<std::string> heard;
    world_->service<engine::FigurePlays>().set_sink([&](const engine::FigurePlay& play) {
        heard.push_back(play.figure.object().name() + " " + std::to_string(play.track) + " " +
                        std::string(play.animation) + (play.loop ? " loop" : " once"));
    });
    Figure& figure = make_figure("hero");
    figure.play(1, "swing", false);
    figure.play(0, "fly", false);
    figure.set_loop(true);
    figure.set_animation_name("pulse");
    figure.set_animation_name("pulse");
    // Only the animation-name setting is started again, so "pulse" is heard a second time, while
    // "swing", played directly on track 1, is not.
    figure.reinitialise();
    // An empty sink ends the listening, so the "wave" below goes unheard. It also drops the
    // handler's reference to the local list before the list goes away.
    world_->service<engine::FigurePlays>().set_sink({});
    figure.play(0, "wave", false);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"hero 1 swing once", "hero 0 pulse loop", "hero 0 pulse loop"}));
}

TEST_F(FigureTest, CloneKeepsTheSettingsButNotTheSubscriptions) {
    Figure& figure = make_figure("template");
    figure.set_initial_skin("gold");
    figure.set_loop(true);
    figure.set_animation_name("pulse");
    Heard heard;
    heard.subscribe(figure);
    SceneObject& copy = world_->instantiate(figure.object());
    Figure* cloned = copy.get_component<Figure>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->subscriber_count(), 0u);
    EXPECT_EQ(cloned->current_animation(), "pulse");
    EXPECT_EQ(cloned->skin(), "gold");
    // 0.6 s passes the copy's first loop end at 0.5, so a subscription carried over from the
    // template would have been heard here.
    cloned->advance(0.6f);
    EXPECT_TRUE(heard.loops.empty());
}

TEST_F(FigureTest, SkinsChangeTheDrawnSpritesAndUnknownSkinsAreLogged) {
    Figure& figure = make_figure();
    // Each call asks for the drawn parts afresh, so a skin change shows without advancing the
    // figure.
    auto sprite = [&] { return std::string(figure.drawn_parts().at(0).sprite); };
    EXPECT_EQ(sprite(), "test/arm");
    EXPECT_TRUE(figure.set_skin("gold"));
    EXPECT_EQ(sprite(), "test/gold_arm");
    engine::LogCapture log(world_->log());
    EXPECT_FALSE(figure.set_skin("silver"));
    EXPECT_TRUE(log.contains("no skin \"silver\""));
    EXPECT_EQ(figure.skin(), "gold");
}

TEST_F(FigureTest, AdvancesInTheFrameOnScaledTimeTimesItsOwnScale) {
    Figure& figure = make_figure();
    figure.play(0, "wave", true);
    figure.set_time_scale(2.0f);
    world_->set_time_scale(0.5f);
    // The frame's 0.1 s is halved by the world and doubled by the figure, so the track moves 0.1
    // s. With the world's scale at 0 below, the figure's own factor makes no difference and the
    // track stands still.
    world_->run_frame(0.1f);
    EXPECT_NEAR(figure.track(0)->time, 0.1f, 1e-6f);
    world_->set_time_scale(0.0f);
    world_->run_frame(0.1f);
    EXPECT_NEAR(figure.track(0)->time, 0.1f, 1e-6f);
}

TEST_F(FigureTest, DrawnPartsFollowTheObjectAndUiFiguresSayTheyAreOnACanvas) {
    Figure& figure = make_figure();
    figure.object().transform().set_position({5.0f, 0.0f, 0.0f});
    const auto parts = figure.drawn_parts();
    ASSERT_EQ(parts.size(), 1u);
    // A unit quad centred on the arm bone at (0, 1), moved with the object.
    EXPECT_NEAR(parts[0].corners[0].x, 4.5f, 1e-6f);
    EXPECT_NEAR(parts[0].corners[0].y, 0.5f, 1e-6f);
    EXPECT_NEAR(figure.bone_to_world(1).apply({0.0f, 0.0f, 0.0f}).x, 5.0f, 1e-6f);
    EXPECT_FALSE(figure.in_screen_space());

    auto& ui = world_->create_object("banner").add_component<engine::UiFigure>("arm");
    EXPECT_TRUE(ui.in_screen_space());
    EXPECT_TRUE(ui.play(0, "wave", false));
    // The copy must again be a UiFigure: cloning keeps the derived component type.
    SceneObject& ui_copy = world_->instantiate(ui.object());
    EXPECT_NE(ui_copy.get_component<engine::UiFigure>(), nullptr);
}

TEST_F(FigureTest, MissingOrBrokenRigIsLoggedOnceWithFileAndFieldAndDrawsNothing) {
    struct Case {
        const char* rig;
        const char* expected;
    };
    const Case cases[] = {
        {"ghost", "figures/ghost.json: no such rig file"},
        {"broken", "figures/broken.json: animations.idle.duration: must be above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rig);
        // A new capture for each case keeps the first rig's message out of the second case's count
        // of lines.
        engine::LogCapture log(world_->log());
        SceneObject& a = world_->create_object("a");
        Figure& first = a.add_component<Figure>(c.rig);
        Figure& second = world_->create_object("b").add_component<Figure>(c.rig);
        EXPECT_TRUE(log.contains(c.expected)) << (log.lines().empty() ? "" : log.lines().front());
        // Counted after both figures asked for the rig but before the refused play.
        EXPECT_EQ(log.lines().size(), 1u) << "the library reports a rig once";
        EXPECT_TRUE(first.rig().empty());
        EXPECT_FALSE(second.play(0, "idle", true));
        EXPECT_TRUE(first.drawn_parts().empty());
        // A figure left with an empty rig stays in the world, so both a direct advance and the
        // world's frames must cope with having no bones or animations.
        first.advance(1.0f);
        frames(0.1f);
    }
}

}  // namespace

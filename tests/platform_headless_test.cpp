// The headless platform is a real backend: the app core runs on it as on a
// window, a player's input reaches the game through its pump, and its
// painter counts what a frame would have painted.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>

#include "engine/backends/headless/headless_platform.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/ui_layout.h"
#include "engine/world/world.h"
#include "game/app/game_app.h"
#include "tests/support/data_fresh_statics.h"
#include "tests/support/runner_runs.h"

namespace {

using test_support::Json;

// Drives the whole game without a window and checks what goes in and what comes out: queued
// presses must reach the start button, and the painter's totals must add up. The fixture owns the
// platform, launch() builds the app on its audio and preferences, and play() repeats pump, frame
// and present. The other tests check that an unsupported request is logged once and that a level
// run reports paint counts only when drawing is on.
class HeadlessPlatform : public test_support::FreshGameStatics {
  protected:
    // The game on the platform, from its launch.
    std::unique_ptr<Quillon::GameApp> launch() {
        engine::WorldOptions options;
        // A fixed seed keeps the random choices the same from run to run.
        options.seed = 1;
        options.audio = platform.make_audio();
        options.preferences = platform.make_preferences();
        auto app = std::make_unique<Quillon::GameApp>(std::move(options));
        app->start();
        return app;
    }
    void play(Quillon::GameApp& app, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Pumping comes first so that queued input is there for the frame that follows. A
            // failed ASSERT leaves only play(), not the test that called it.
            ASSERT_TRUE(platform.pump(app.pointer()));
            app.frame(Quillon::kFrameSeconds);
            platform.present(app.picture(platform.drawable_size()));
        }
    }

    // As a fixture member it outlives the app, which is local to the test body.
    engine::HeadlessPlatform platform{{}};
};

// A path that does not exist also gives false, and so does an object hidden through a parent.
bool shown(const engine::World& world, const char* path) {
    const engine::SceneObject* o = world.find(path);
    return o != nullptr && o->active_in_hierarchy();
}

TEST_F(HeadlessPlatform, takesAPressThroughItsPumpAndCountsWhatItWouldHavePainted) {
    const std::unique_ptr<Quillon::GameApp> launched = launch();
    Quillon::GameApp& app = *launched;
    play(app, 150);  // the title's intro
    const engine::SceneObject* start = app.world().find("Canvas/start screen/btnStart");
    ASSERT_NE(start, nullptr);
    // The centre comes from the layout the pointer itself uses, so the press lands where the game
    // looks for the button.
    const std::optional<engine::Vec2> centre =
        engine::ui_centre_of(app.world(), app.pointer().layout(), *start);
    ASSERT_TRUE(centre.has_value());
    // Makes sure that the menu seen later is the result of the press.
    ASSERT_FALSE(shown(app.world(), "Canvas/menu"));

    platform.queue_press(*centre);
    platform.queue_release(*centre);
    play(app, 60);
    EXPECT_TRUE(shown(app.world(), "Canvas/menu")) << "the start button's press came through the pump";

    const engine::PaintCounts& painted = platform.painted();
    // 150 frames of intro and 60 after the press.
    EXPECT_EQ(painted.frames, 210);  // every frame played was presented
    EXPECT_GT(painted.sprites, painted.frames) << "every frame shows the start screen's pictures";
    EXPECT_GT(painted.texts, 0);
    // The same items are counted twice, by layer and by kind, so the two sums must agree.
    EXPECT_EQ(painted.world_items + painted.ui_items + painted.advert_items,
              painted.sprites + painted.rectangles + painted.texts);

    platform.close();
    EXPECT_FALSE(platform.pump(app.pointer())) << "the player closed the app";
}

TEST_F(HeadlessPlatform, saysOnceWhatItCannotServe) {
    engine::Log log;
    engine::LogCapture lines(log);
    // A platform of its own, because the fixture's one is made without this log.
    engine::HeadlessPlatform quiet({}, &log);
    quiet.save_picture("shot.png");
    quiet.save_picture("shot.png");
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_NE(lines.lines()[0].find("cannot serve a picture of the frame"), std::string::npos)
        << lines.lines()[0];
}

TEST(RunnerDrawing, countsWhatEveryFramePaintsOnlyWhenAsked) {
    for (const bool draw : {false, true}) {
        SCOPED_TRACE(draw ? "with --draw" : "without");
        test_support::ContentFolder content;
        Quillon::SimOptions options;
        options.draw = draw;
        const test_support::PlayedRun run = test_support::play_level_file(
            content, test_support::two_fight_level(), test_support::two_fight_script(), options);
        ASSERT_EQ(run.outcome.exit_code, Quillon::kRunFinished) << run.outcome.message;
        const Json& end = run.lines.back();
        ASSERT_EQ(end["type"], "end");
        // Without drawing the key is absent, not present with zeros.
        if (!draw) {
            EXPECT_FALSE(end.contains("painted"));
            continue;
        }
        EXPECT_GT(end["painted"]["frames"].get<long long>(), 60);
        EXPECT_GT(end["painted"]["world"].get<long long>(), 0) << "the map, the hero and the enemies";
        EXPECT_GT(end["painted"]["ui"].get<long long>(), 0) << "the HUD and the won screen";
    }
}

}  // namespace

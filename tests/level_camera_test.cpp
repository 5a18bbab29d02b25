// The camera fit and glide, and the fire effects that follow the boss
// meter's head icons on the HUD.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/opponents/boss_fight_helper.h"
#include "game/screens/camera_helper.h"
#include "game/screens/eff_helper.h"
#include "tests/support/level_scene.h"

namespace {

using Quillon::CameraHelper;
using test_support::LevelScene;

// The view is to be 2 / 0.186, about 10.753 units wide on each screen. The zoom is half the
// height: 10.753 / 2 * 1920 / 1080 = 9.558, and with 2340 it is 11.649. The 720 x 1280 screen has
// the first one's proportions, so it gets the same zoom.
TEST(LevelCamera, fitsTheViewSoTheMapsWidthFillsAnyPortraitScreen) {
    struct Case {
        engine::Vec2 screen;
        float zoom;
    };
    for (const Case c :
         {Case{{1080, 1920}, 9.558f}, Case{{1080, 2340}, 11.649f}, Case{{720, 1280}, 9.558f}}) {
        SCOPED_TRACE(c.screen.y);
        LevelScene scene;
        // The size is set before the scene starts, so the helper's first fit already sees it.
        scene.world().set_screen_size(c.screen);
        engine::Camera& camera = scene.add_camera();
        auto& helper = camera.object().add_component<CameraHelper>();
        scene.finish();
        scene.run(0.05f);
        EXPECT_NEAR(helper.zoom, c.zoom, 0.001f);
        EXPECT_FLOAT_EQ(camera.orthographic_size, helper.zoom);
        // The width is checked apart from the zoom, as it is the quantity that must not vary
        // between screens.
        EXPECT_NEAR(camera.visible_size().x, 2.0f / 0.186f, 1e-4f);
    }
}

// A level whose boss stands on B at (4, 2), with the fitted camera at depth -10.
struct Glide {
    // The order matters: the scene makes everything below it, and the helper is added to the
    // camera's object. The level is made last and gets its boss point after the first frames, when
    // the fit has been done.
    LevelScene scene;
    Quillon::CheckPoint& b = scene.add_check_point("B", {4, 2});
    engine::Camera& camera = scene.add_camera();
    CameraHelper& helper = camera.object().add_component<CameraHelper>();
    Quillon::GameController& level = scene.add_level(Quillon::MissionType::BOSS);

    Glide() {
        scene.finish();
        scene.run(0.05f);
        level.boss_point = &b;
    }
    void expect_camera_at(engine::Vec2 at) {
        const engine::Vec3 p = camera.transform().position();
        EXPECT_NEAR(p.x, at.x, 1e-4f);
        EXPECT_NEAR(p.y, at.y, 1e-4f);
        // Depth is part of each position check, because a camera moved to its target's depth would
        // no longer stand in front of the map.
        EXPECT_FLOAT_EQ(p.z, -10.0f);
    }
};

TEST(LevelCamera, glidesToTheBossPointZoomingInAndKeepsItsDepth) {
    Glide g;
    // The argument is the length of the glide in seconds: the camera must be under way after 0.5 s
    // and there after 1.1 s.
    g.helper.active_self(1.0f);
    EXPECT_TRUE(g.helper.is_active);

    g.scene.run(0.5f);
    const engine::Vec3 half_way = g.camera.transform().position();
    // The half-way checks ask just for a value strictly between start and end, so they hold for
    // any easing. The zoom runs from the fitted 9.558 down to 4.13.
    EXPECT_GT(half_way.x, 0.0f);
    EXPECT_LT(half_way.x, 4.0f);
    EXPECT_FLOAT_EQ(half_way.z, -10.0f);
    EXPECT_LT(g.camera.orthographic_size, 9.558f);
    EXPECT_GT(g.camera.orthographic_size, 4.13f);

    g.scene.run(0.6f);
    g.expect_camera_at({4, 2});
    EXPECT_FLOAT_EQ(g.camera.orthographic_size, 4.13f);
}

TEST(LevelCamera, inTheLineModeGlidesToTheBossLine) {
    Glide g;
    engine::SceneObject& line = g.scene.world().create_object("boss line");
    // The line lies at depth 8, which the camera must not take over. The boss point at (4, 2) is
    // set as well, so arriving at (-3, 5) shows that the game type picks the target.
    line.transform().set_position({-3, 5, 8});
    g.level.boss_line = &line;
    g.level.game_type = Quillon::GameType::LINE;

    g.helper.active_self(0.5f);
    g.scene.run(0.6f);
    g.expect_camera_at({-3, 5});
}

TEST(LevelCamera, glidesToAGivenPointIgnoringItsDepth) {
    Glide g;
    // The first number is the time, and the other three are the point. Its depth of 30 must have
    // no effect.
    g.helper.active_self(0.4f, 1.5f, -2.0f, 30.0f);
    g.scene.run(0.5f);
    g.expect_camera_at({1.5f, -2.0f});
}

// The HUD with the boss meter, whose two head icons sit on a canvas; the
// two fire effects under map/eff.
struct Fires {
    LevelScene scene;
    // The members are built from the top down: the meter is a child of the HUD, and the fires need
    // the map's "eff" object. The constructor can then link the heads to a meter that already
    // exists.
    engine::Camera& camera = scene.add_camera();
    engine::SceneObject& hud = scene.world().create_object("hud");
    engine::SceneObject& meter_object = scene.world().create_object("meter", &hud);
    Quillon::bossFightHelper& meter = meter_object.add_component<Quillon::bossFightHelper>();
    Quillon::effHelper& own_fire = add_fire("SoftFireBigRed", true, {7, 7, 7});
    Quillon::effHelper& boss_fire = add_fire("SoftFireBigRed (1)", false, {8, 8, 8});

    Fires() {
        hud.add_component<engine::Canvas>();
        auto& ui = hud.add_component<Quillon::GameUIController>();
        ui.helper = &meter;
        meter.own_head = &head("own head", {540, 960});      // the screen's centre
        meter.boss_head = &head("boss head", {1080, 1920});  // its upper-right corner
        // Switched off before the scene starts, as the fires are to wait for the meter. Tests
        // begin the fight by switching it on.
        meter_object.set_active(false);
        scene.add_level(Quillon::MissionType::BOSS);
        scene.finish();
        scene.run(0.05f);
    }
    engine::Image& head(const char* name, engine::Vec2 at) {
        engine::SceneObject& o = scene.world().create_object(name, &meter_object);
        o.transform().set_local_position({at.x, at.y, 0});
        return o.add_component<engine::Image>();
    }
    Quillon::effHelper& add_fire(const char* name, bool is_player, engine::Vec3 at) {
        // The map must already have a child called "eff" when this runs, since the new object is
        // placed under it.
        engine::SceneObject& o = scene.world().create_object(name, scene.map().transform().find("eff"));
        o.transform().set_position(at);
        // Each fire starts out hidden. When the meter starts, the effect has to show itself as
        // well as move, which the follow test asserts.
        o.set_active(false);
        auto& fire = o.add_component<Quillon::effHelper>();
        fire.is_player = is_player;
        return fire;
    }
    // Compares all three axes, since depth decides whether a fire is drawn in front of the map.
    static void expect_at(const Quillon::effHelper& fire, engine::Vec3 at) {
        const engine::Vec3 p = fire.transform().position();
        EXPECT_NEAR(p.x, at.x, 1e-3f);
        EXPECT_NEAR(p.y, at.y, 1e-3f);
        EXPECT_NEAR(p.z, at.z, 1e-3f);
    }
};

TEST(LevelCamera, aFireEffectStaysWhereTheScenePutItUntilTheMeterStarts) {
    Fires f;
    EXPECT_FALSE(f.own_fire.is_active);
    // Time has to pass here, or an effect that moves on its first update would go unnoticed.
    f.scene.run(0.2f);
    Fires::expect_at(f.own_fire, {7, 7, 7});
}

TEST(LevelCamera, fireEffectsFollowTheMetersHeadIconsHoweverTheCameraMoves) {
    Fires f;
    f.meter_object.set_active(true);  // the boss fight begins
    f.scene.run(0.05f);
    ASSERT_TRUE(f.own_fire.is_active);
    ASSERT_TRUE(f.own_fire.object().active_self());
    const engine::Vec2 view = f.camera.visible_size();
    // The own head is at the screen's centre, so its fire goes to the camera's x and y. The depth
    // is the camera's -10 plus 1, which keeps the effect in front of it.
    Fires::expect_at(f.own_fire, {0, 0, -9});
    Fires::expect_at(f.boss_fire, {view.x / 2, view.y / 2, -9});

    f.camera.transform().set_position({3, -1, -10});
    // A size of 2 gives a view 4 units high and, on the 1080 x 1920 screen, 2.25 wide. The boss
    // fire belongs at the upper-right corner, (3 + 1.125, -1 + 2). No camera helper is in this
    // scene to fit the size again.
    f.camera.orthographic_size = 2.0f;
    f.scene.run(0.05f);
    const engine::Vec2 zoomed = f.camera.visible_size();
    Fires::expect_at(f.own_fire, {3, -1, -9});
    Fires::expect_at(f.boss_fire, {3 + zoomed.x / 2, -1 + zoomed.y / 2, -9});
}

}  // namespace

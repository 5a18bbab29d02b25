// How a rope is drawn: its picture repeated from the rope's origin along its
// turned +x axis for its drawn length, in its tint, with picture coordinates
// a backend accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/sprite_catalogue.h"
#include "engine/world/world.h"

namespace {

using engine::Vec2;

constexpr Vec2 kScreen{1080.0f, 1920.0f};

class RopeDrawing : public ::testing::Test {
  protected:
    RopeDrawing() {
        world_.set_screen_size(kScreen);
        engine::SceneObject& eye = world_.create_object("Main Camera");
        eye.set_tag("MainCamera");
        eye.transform().set_position({0.0f, 0.0f, -10.0f});
        camera_ = &eye.add_component<engine::Camera>();
        camera_->orthographic_size = 5.0f;
        // A rope picture of 40 x 30 pixels: 0.4 x 0.3 units at its native size.
        world_.service<engine::SpriteCatalogue>().set_native_size("line/rope", {40.0f, 30.0f});
    }

    engine::SpriteRenderer& rope(engine::Vec3 origin, float rotation, float length) {
        engine::SceneObject& o = world_.create_object("rope");
        o.transform().set_position(origin);
        o.transform().set_rotation(rotation);
        auto& r = o.add_component<engine::SpriteRenderer>();
        r.sprite = "line/rope";
        r.draw_mode = engine::SpriteDrawMode::tiled;
        r.size = {length, 0.3f};
        r.pivot = {0.0f, 0.5f};
        return r;
    }

    // The game's screen drawn into a window of the same size.
    std::vector<engine::DrawItem> drawn() {
        engine::DrawOptions options;
        options.window_size = kScreen;
        return engine::build_draw_list(world_, options).items;
    }
    Vec2 window_point(Vec2 world) const {
        const Vec2 screen = camera_->world_to_screen_point({world.x, world.y, 0.0f});
        return {screen.x, kScreen.y - screen.y};
    }

    engine::World world_;
    engine::Camera* camera_ = nullptr;
};

struct Laid {
    const char* name;
    float rotation;
    Vec2 direction;
};

class RopeDrawingTurned : public RopeDrawing, public ::testing::WithParamInterface<Laid> {};

TEST_P(RopeDrawingTurned, runsFromItsOriginForItsLengthWhateverItsTurn) {
    const Laid laid = GetParam();
    const Vec2 origin{1.0f, -2.0f};
    // Ten whole pictures and a half: long enough for the running sums of the
    // tiling to stray from whole pictures.
    const float length = 4.2f;
    rope({origin.x, origin.y, 0.0f}, laid.rotation, length);
    const std::vector<engine::DrawItem> items = drawn();
    ASSERT_EQ(items.size(), 11u);

    const Vec2 start = window_point(origin);
    const Vec2 end = window_point(origin + laid.direction * length);
    const Vec2 along = (end - start) * (1.0f / (end - start).length());
    const Vec2 across{-along.y, along.x};
    const float pixels_per_unit = (end - start).length() / length;
    float nearest = 1e9f, farthest = -1e9f;
    for (const engine::DrawItem& item : items) {
        EXPECT_EQ(item.sprite, "line/rope");
        for (const engine::DrawVertex& v : item.polygon) {
            const Vec2 d = v.position - start;
            const float a = d.x * along.x + d.y * along.y;
            const float c = d.x * across.x + d.y * across.y;
            nearest = std::min(nearest, a);
            farthest = std::max(farthest, a);
            // Half the rope's thickness either side of the line between its ends.
            EXPECT_NEAR(std::abs(c), 0.15f * pixels_per_unit, 0.01f * pixels_per_unit);
            // A backend may refuse a whole shape for a coordinate a hair outside the picture.
            EXPECT_GE(v.uv.x, 0.0f);
            EXPECT_LE(v.uv.x, 1.0f);
            EXPECT_GE(v.uv.y, 0.0f);
            EXPECT_LE(v.uv.y, 1.0f);
        }
    }
    EXPECT_NEAR(nearest, 0.0f, 0.01f * pixels_per_unit);
    EXPECT_NEAR(farthest, length * pixels_per_unit, 0.01f * pixels_per_unit);
}

INSTANTIATE_TEST_SUITE_P(LineFormat, RopeDrawingTurned,
                         ::testing::Values(Laid{"right", 360.0f, {1, 0}}, Laid{"up", 90.0f, {0, 1}},
                                           Laid{"left", 180.0f, {-1, 0}}, Laid{"down", 270.0f, {0, -1}},
                                           Laid{"almostLeft",
                                                174.8f,
                                                {std::cos(174.8f * engine::kDegreesToRadians),
                                                 std::sin(174.8f * engine::kDegreesToRadians)}}),
                         [](const ::testing::TestParamInfo<Laid>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(RopeDrawing, showsTheRopesTintOnEveryPicture) {
    rope({0.0f, 0.0f, 0.0f}, 30.0f, 1.0f).color = {0.5f, 0.5f, 0.5f, 1.0f};
    const std::vector<engine::DrawItem> items = drawn();
    ASSERT_FALSE(items.empty());
    for (const engine::DrawItem& item : items) EXPECT_EQ(item.color, (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

TEST_F(RopeDrawing, picturesTileFromTheOriginEndSoTheCutPieceLiesAtTheFarLight) {
    rope({0.0f, 0.0f, 0.0f}, 360.0f, 1.0f);  // two whole pictures and a half
    std::vector<engine::DrawItem> items = drawn();
    ASSERT_EQ(items.size(), 3u);
    auto leftmost = [](const engine::DrawItem& item) {
        float x = 1e9f;
        for (const engine::DrawVertex& v : item.polygon) x = std::min(x, v.position.x);
        return x;
    };
    std::sort(items.begin(), items.end(), [&](const engine::DrawItem& a, const engine::DrawItem& b) {
        return leftmost(a) < leftmost(b);
    });
    auto shown_u = [](const engine::DrawItem& item) {
        float u = 0.0f;
        for (const engine::DrawVertex& v : item.polygon) u = std::max(u, v.uv.x);
        return u;
    };
    EXPECT_FLOAT_EQ(shown_u(items[0]), 1.0f);
    EXPECT_FLOAT_EQ(shown_u(items[1]), 1.0f);
    EXPECT_NEAR(shown_u(items[2]), 0.5f, 1e-4f);
}

}  // namespace

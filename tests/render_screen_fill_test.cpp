// A phone of any portrait shape: the interface keeps to the 9:16 frame inside
// the screen's safe insets, while the world and the full-screen layers fill
// the whole screen at the frame's scale, and taps land where things are drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen_layout.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui_pointer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_catalogue.h"
#include "engine/world/world.h"

namespace {

using engine::DrawItem;
using engine::DrawList;
using engine::PixelRect;
using engine::SafeInsets;
using engine::SceneObject;
using engine::ScreenLayout;
using engine::Vec2;

constexpr Vec2 kGame{1080.0f, 1920.0f};

void expect_rect(const PixelRect& got, const PixelRect& want, const char* what) {
    EXPECT_NEAR(got.position.x, want.position.x, 0.01f) << what << " x";
    EXPECT_NEAR(got.position.y, want.position.y, 0.01f) << what << " y";
    EXPECT_NEAR(got.size.x, want.size.x, 0.01f) << what << " width";
    EXPECT_NEAR(got.size.y, want.size.y, 0.01f) << what << " height";
}

TEST(ScreenLayout, FramesTheInterfaceInTheSafeAreaAndFillsTheWindowWithTheWorld) {
    struct Case {
        const char* name;
        Vec2 window;
        SafeInsets insets;
        PixelRect viewport;  // the 9:16 frame
        PixelRect shown;     // what the world fills
        float scale;
    };
    const std::vector<Case> cases = {
        {"9:16", {1080, 1920}, {}, {{0, 0}, {1080, 1920}}, {{0, 0}, {1080, 1920}}, 1.0f},
        {"9:19.5", {1080, 2340}, {}, {{0, 210}, {1080, 1920}}, {{0, 0}, {1080, 2340}}, 1.0f},
        {"9:21", {1080, 2520}, {}, {{0, 300}, {1080, 1920}}, {{0, 0}, {1080, 2520}}, 1.0f},
        // A 390 x 844 phone at density 2 with a notch and a home bar.
        {"9:19.5, notch and home bar",
         {780, 1688},
         {94, 0, 68, 0},
         {{0, 163}, {780, 1387}},
         {{0, 0}, {780, 1688}},
         780.0f / 1080.0f},
        // A 9:16 screen with a notch: the frame shrinks under it, the world fills its sides.
        {"9:16, notch",
         {1080, 1920},
         {120, 0, 0, 0},
         {{33, 120}, {1013, 1800}},
         {{0, 0}, {1080, 1920}},
         1800.0f / 1920.0f},
        {"insets leaving too little are not believed",
         {1080, 1920},
         {1200, 0, 0, 0},
         {{0, 0}, {1080, 1920}},
         {{0, 0}, {1080, 1920}},
         1.0f},
        // A wide desktop window keeps its bars left and right.
        {"wide window", {1280, 720}, {}, {{437, 0}, {405, 720}}, {{437, 0}, {405, 720}}, 0.375f},
        {"a little wider than 9:16",
         {1200, 1920},
         {},
         {{60, 0}, {1080, 1920}},
         {{60, 0}, {1080, 1920}},
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenLayout layout = ScreenLayout::fit(c.window, kGame, c.insets);
        expect_rect(layout.viewport, c.viewport, "frame");
        expect_rect(layout.shown, c.shown, "shown");
        EXPECT_NEAR(layout.scale, c.scale, 1e-4f);
        // Game pixels outside the game screen follow the same line: the
        // screen's top edge is game pixels above it (to within the frame's
        // rounding to whole window pixels).
        const Vec2 top = layout.window_to_game({0.0f, 0.0f});
        EXPECT_NEAR(top.y, 1920.0f + layout.viewport.position.y / layout.scale, 1.0f / layout.scale);
        const Vec2 back = layout.game_to_window(layout.window_to_game({12.0f, 34.0f}));
        EXPECT_NEAR(back.x, 12.0f, 1e-3f);
        EXPECT_NEAR(back.y, 34.0f, 1e-3f);
    }
}

// A world of a camera 10 units high on the 1080 x 1920 game screen, a
// canvas of that reference size, and a few pictures of known sizes.
class ScreenFillTest : public ::testing::Test {
  protected:
    ScreenFillTest() {
        world_.set_screen_size(kGame);
        SceneObject& eye = world_.create_object("Main Camera");
        eye.set_tag("MainCamera");
        eye.transform().set_position({0.0f, 0.0f, -10.0f});
        eye.add_component<engine::Camera>().orthographic_size = 5.0f;
        auto& catalogue = world_.service<engine::SpriteCatalogue>();
        catalogue.set_native_size("test/field", {1080.0f, 1920.0f});
        catalogue.set_native_size("test/box", {100.0f, 100.0f});
        SceneObject& ui = world_.create_object("Canvas");
        auto& canvas = ui.add_component<engine::Canvas>();
        canvas.match_width_or_height = 0.5f;
        ui_ = &ui;
    }

    engine::Image& image(const std::string& name, Vec2 at, Vec2 size, std::string picture = "") {
        SceneObject& o = world_.create_object(name, ui_);
        o.transform().set_local_position(at);
        o.add_component<engine::RectTransform>().size = size;
        auto& i = o.add_component<engine::Image>();
        i.sprite = std::move(picture);
        return i;
    }

    DrawList draw(Vec2 window, SafeInsets insets = {}) {
        engine::DrawOptions options;
        options.window_size = window;
        options.insets = insets;
        return engine::build_draw_list(world_, options);
    }

    static std::vector<const DrawItem*> items_of(const DrawList& list, const std::string& name) {
        std::vector<const DrawItem*> out;
        for (const DrawItem& item : list.items) {
            if (item.source && item.source->name() == name) out.push_back(&item);
        }
        return out;
    }

    static PixelRect bounds(const std::vector<const DrawItem*>& items) {
        Vec2 low{1e9f, 1e9f};
        Vec2 high{-1e9f, -1e9f};
        for (const DrawItem* item : items) {
            for (const engine::DrawVertex& v : item->polygon) {
                low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
                high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
            }
        }
        return {low, high - low};
    }

    engine::World world_;
    SceneObject* ui_ = nullptr;
};

// On a 9:19.5 window (540 x 1170, frame 540 x 960 at y 105) with a notch
// and a home bar of 30 pixels each.
constexpr Vec2 kTall{540.0f, 1170.0f};

TEST_F(ScreenFillTest, FullScreenLayersCoverTheWholeScreenAndTheRestStaysInTheFrame) {
    image("dimming", {540, 960}, {1080, 1920});
    image("background", {540, 960}, {1080, 1920}, "test/field");
    image("corner button", {100, 1820}, {200, 200}, "test/box");
    const SafeInsets notch{30, 0, 30, 0};
    const DrawList list = draw(kTall, notch);
    const PixelRect frame = list.layout.viewport;
    expect_rect(frame, {{0, 105}, {540, 960}}, "frame");
    expect_rect(list.layout.shown, {{0, 0}, kTall}, "shown");

    expect_rect(bounds(items_of(list, "dimming")), {{0, 0}, kTall}, "a plain layer covers the screen");
    const std::vector<const DrawItem*> background = items_of(list, "background");
    ASSERT_EQ(background.size(), 1u);
    expect_rect(bounds(background), {{0, 0}, kTall}, "a picture layer covers the screen");
    // It keeps its shape: grown evenly to the screen's height (1170 / 960),
    // it shows the middle of its width.
    const float grow = 1170.0f / 960.0f;
    EXPECT_NEAR(background[0]->raster_size.x, 540.0f * grow, 0.5f);
    EXPECT_NEAR(background[0]->raster_size.y, 1170.0f, 0.5f);
    float u_low = 1.0f, u_high = 0.0f, v_low = 1.0f, v_high = 0.0f;
    for (const engine::DrawVertex& v : background[0]->polygon) {
        u_low = std::min(u_low, v.uv.x);
        u_high = std::max(u_high, v.uv.x);
        v_low = std::min(v_low, v.uv.y);
        v_high = std::max(v_high, v.uv.y);
    }
    EXPECT_NEAR(u_low, 0.5f - 0.5f / grow, 1e-4f);
    EXPECT_NEAR(u_high, 0.5f + 0.5f / grow, 1e-4f);
    EXPECT_NEAR(v_low, 0.0f, 1e-4f);
    EXPECT_NEAR(v_high, 1.0f, 1e-4f);

    // The button at the canvas's top left corner stays at the frame's.
    expect_rect(bounds(items_of(list, "corner button")), {{0, 105}, {100, 100}}, "the corner button");

    // Without room to spare nothing grows: the headless 1080 x 1920 screen.
    const DrawList phone = draw(kGame);
    expect_rect(bounds(items_of(phone, "background")), {{0, 0}, kGame}, "on the game's own screen");
    expect_rect(bounds(items_of(phone, "dimming")), {{0, 0}, kGame}, "on the game's own screen");
}

// A panel scaling in (at 0.9 of its size here) or sliding in takes its
// dimming along: what the dimming covers beside the frame scales and
// slides with the part over the frame, as on a 9:16 phone.
TEST_F(ScreenFillTest, AFullScreenLayerMovesWithItsPanelWhileItAnimates) {
    SceneObject& panel = world_.create_object("panel", ui_);
    panel.transform().set_local_position({540, 960, 0});
    panel.transform().set_local_scale({0.9f, 0.9f, 1.0f});
    SceneObject& dimming = world_.create_object("dimming", &panel);
    dimming.add_component<engine::RectTransform>().size = {1080, 1920};
    dimming.add_component<engine::Image>();
    const Vec2 middle{270.0f, 585.0f};  // the frame's middle in the window
    expect_rect(bounds(items_of(draw(kTall), "dimming")), {middle - kTall * 0.45f, kTall * 0.9f},
                "the screen at 0.9, about the frame's middle");

    panel.transform().set_local_scale({1.0f, 1.0f, 1.0f});
    panel.transform().set_local_position({540 + 200, 960, 0});  // 100 window pixels to the right
    expect_rect(bounds(items_of(draw(kTall), "dimming")), {{100, 0}, kTall}, "the screen, 100 pixels on");
}

TEST_F(ScreenFillTest, AWorldBackdropKeepsItsRimsAtTheScreensEdges) {
    SceneObject& back = world_.create_object("back");
    auto& field = back.add_component<engine::SpriteRenderer>();
    field.sprite = "test/field";
    field.draw_mode = engine::SpriteDrawMode::sliced;
    field.size = {5.625f, 10.0f};  // the camera's view
    SceneObject& stone = world_.create_object("stone");
    stone.add_component<engine::SpriteRenderer>().sprite = "test/box";

    const DrawList list = draw(kTall);
    const std::vector<const DrawItem*> bands = items_of(list, "back");
    ASSERT_EQ(bands.size(), 3u) << "the stretched middle, then a bottom and a top rim";
    expect_rect(bounds(bands), {{0, 0}, kTall}, "the backdrop covers the screen");
    // 96 window pixels a unit; a rim is 8 % of the shorter side (0.45 units).
    const float rim = 0.45f * 96.0f;
    expect_rect(bounds({bands[0]}), {{0, rim - 1}, {540, kTall.y - 2 * rim + 2}},
                "the middle, reaching a pixel under each rim");
    expect_rect(bounds({bands[1]}), {{0, kTall.y - rim}, {540, rim}}, "the bottom rim");
    expect_rect(bounds({bands[2]}), {{0, 0}, {540, rim}}, "the top rim");
    EXPECT_NEAR(bands[2]->polygon[0].uv.y + bands[2]->polygon[2].uv.y, 0.045f, 1e-4f)
        << "the top rim shows the picture's own top rim";
    // Other world things are not stretched.
    expect_rect(bounds(items_of(list, "stone")), {{270 - 48, 585 - 48}, {96, 96}}, "a stone in the middle");

    // The camera pans: a backdrop that no longer covers the frame stays as it is.
    world_.main_camera()->object().transform().set_position({3.0f, 0.0f, -10.0f});
    EXPECT_EQ(items_of(draw(kTall), "back").size(), 1u);
}

TEST_F(ScreenFillTest, TapsLandWhereTheLayoutDrawsThings) {
    engine::UiPointer pointer(world_);
    pointer.set_window_size(kTall);
    pointer.set_safe_insets({30, 0, 30, 0});
    image("corner button", {100, 1820}, {200, 200}, "test/box");
    using Kind = engine::PressTarget::Kind;
    EXPECT_EQ(pointer.target_at({50, 155}).kind, Kind::interface) << "the button, in the frame";
    // Above the frame the world is shown, and hears the tap where it is.
    EXPECT_EQ(pointer.target_at({50, 20}).kind, Kind::world);
    pointer.press({270, 20});
    pointer.release({270, 20});
    world_.run_frame(1.0f / 60.0f);
    EXPECT_NEAR(world_.input().pointer_position().y, 1920.0f + 85.0f * 2.0f, 0.01f) << "in game pixels";
    const engine::Vec3 at = world_.main_camera()->screen_to_world_point(world_.input().pointer_position());
    EXPECT_NEAR(at.y, 5.0f + 85.0f / 96.0f, 1e-3f) << "the world point drawn under the tap";

    // A full-screen panel takes the taps over the world beside the frame too.
    image("panel", {540, 960}, {1080, 1920});
    EXPECT_EQ(pointer.target_at({50, 20}).kind, Kind::interface);
    EXPECT_EQ(pointer.target_at({50, 1160}).kind, Kind::interface);

    // A wide window's bars take nothing.
    pointer.set_window_size({1280, 720});
    pointer.set_safe_insets({});
    EXPECT_EQ(pointer.target_at({100, 360}).kind, Kind::outside);
    EXPECT_EQ(pointer.target_at({640, 360}).kind, Kind::interface);
}

}  // namespace

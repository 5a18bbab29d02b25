// The draw list: what a frame shows, where, in which order and how faded,
// worked out without any window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/fade_group.h"
#include "engine/core/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_shapes.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_catalogue.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"

namespace {

using engine::DrawItem;
using engine::DrawKind;
using engine::DrawLayer;
using engine::DrawList;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// Half of this each way is the default window of draw(), so 192 game pixels per world unit become
// 96 window pixels there.
constexpr Vec2 kPhone{1080.0f, 1920.0f};

// A world with a camera whose view is easy to reckon with: 10 units high
// on a 1080 x 1920 screen, so 192 game pixels per unit.
class DrawListTest : public ::testing::Test {
  protected:
    DrawListTest() {
        world_.set_screen_size(kPhone);
        SceneObject& eye = world_.create_object("Main Camera");
        eye.set_tag("MainCamera");
        eye.transform().set_position({0.0f, 0.0f, -10.0f});
        camera_ = &eye.add_component<engine::Camera>();
        // Half the height of the view: 5 gives 10 units, and 1920 / 10 = 192 game pixels for one
        // unit.
        camera_->orthographic_size = 5.0f;
        catalogue().set_native_size("test/box", {100.0f, 100.0f});
        catalogue().set_native_size("test/wide", {200.0f, 100.0f});
    }

    engine::SpriteCatalogue& catalogue() { return world_.service<engine::SpriteCatalogue>(); }

    engine::SpriteRenderer& sprite(const std::string& name, Vec3 at, std::string picture = "test/box",
                                   SceneObject* parent = nullptr) {
        SceneObject& o = world_.create_object(name, parent);
        o.transform().set_position(at);
        auto& r = o.add_component<engine::SpriteRenderer>();
        r.sprite = std::move(picture);
        return r;
    }

    SceneObject& canvas(const std::string& name, int sorting_order = 0, float match = 0.5f) {
        SceneObject& o = world_.create_object(name);
        auto& c = o.add_component<engine::Canvas>();
        c.sorting_order = sorting_order;
        c.match_width_or_height = match;
        return o;
    }

    // The position is relative to the parent. Directly under a canvas it counts in canvas units
    // from the lower-left corner with y upwards, so {540, 960} is the middle of a 1080 x 1920
    // canvas. An empty picture name gives a plain coloured rectangle.
    engine::Image& image(const std::string& name, SceneObject& parent, Vec2 at, Vec2 size,
                         std::string picture = "") {
        SceneObject& o = world_.create_object(name, &parent);
        o.transform().set_local_position(at);
        o.add_component<engine::RectTransform>().size = size;
        auto& i = o.add_component<engine::Image>();
        i.sprite = std::move(picture);
        return i;
    }

    // Builds a new list from the world as it stands, so a change to a component shows only in a
    // later call. Items point back at their scene objects, which must still exist when names are
    // read from the list.
    DrawList draw(Vec2 window = {540.0f, 960.0f}) {
        engine::DrawOptions options;
        options.window_size = window;
        return engine::build_draw_list(world_, options);
    }

    // Keeps the list's order, which is the drawing order. An object that yields several items is
    // named once for each.
    static std::vector<std::string> names(const DrawList& list, DrawLayer layer) {
        std::vector<std::string> out;
        for (const DrawItem& item : list.items) {
            if (item.layer == layer && item.source) out.push_back(item.source->name());
        }
        return out;
    }

    // Returns the first item of that object, by reference into the list. Keep the list in a
    // variable, or finish with the item inside the same expression, as the reference dies with a
    // temporary list.
    static const DrawItem& item_of(const DrawList& list, const std::string& name) {
        for (const DrawItem& item : list.items) {
            if (item.source && item.source->name() == name) return item;
        }
        ADD_FAILURE() << "nothing drawn for " << name;
        // ADD_FAILURE marks the test failed but does not leave it, so a reference still has to be
        // returned; the static item outlives the call.
        static const DrawItem none;
        return none;
    }

    // The mean of the corners, which is the true centre for the four-cornered shapes it is used
    // on. The polygon must not be empty.
    static Vec2 centre(const DrawItem& item) {
        Vec2 sum;
        for (const auto& v : item.polygon) sum = sum + v.position;
        return sum * (1.0f / static_cast<float>(item.polygon.size()));
    }

    static void expect_near(Vec2 actual, Vec2 expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
        EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    }

    engine::World world_;
    engine::Camera* camera_ = nullptr;
};

// The camera sits at z = -10 looking towards positive z, so depths are 12 for far, 10 for the
// middle group and 9 for near. Distance comes first: near covers middle_late in spite of its order
// of 5. Within the group the label's order 3 falls between 0 and 5, so texts and sprites are
// sorted together, and the two sprites with equal order keep the order they were created in.
TEST_F(DrawListTest, WorldThingsAreDrawnFarthestFirstThenBySortingOrderThenInSceneOrder) {
    sprite("near", {0, 0, -1});
    sprite("far", {0, 0, 2});
    sprite("middle_late", {0, 0, 0}).sorting_order = 5;
    sprite("middle_first", {0, 0, 0});
    sprite("middle_second", {0, 0, 0});
    SceneObject& label = world_.create_object("label");
    label.transform().set_position({0, 0, 0});
    auto& text = label.add_component<engine::TextLabel>();
    text.text = "12";
    text.sorting_order = 3;
    EXPECT_EQ(
        names(draw(), DrawLayer::world),
        (std::vector<std::string>{"far", "middle_first", "middle_second", "label", "middle_late", "near"}));
}

TEST_F(DrawListTest, HiddenDisabledAndUnknownSpritesAreLeftOut) {
    sprite("shown", {0, 0, 0});
    sprite("hidden", {0, 0, 0}).object().set_active(false);
    sprite("disabled", {0, 0, 0}).set_enabled(false);
    sprite("unknown", {0, 0, 0}, "test/never_drawn");
    sprite("empty", {0, 0, 0}, "");
    EXPECT_EQ(names(draw(), DrawLayer::world), std::vector<std::string>{"shown"});
}

TEST_F(DrawListTest, CameraMapsWorldUnitsToTheWindowAtTheSpriteNativeSize) {
    camera_->transform().set_position({1.0f, 2.0f, -10.0f});
    camera_->background = {0.1f, 0.2f, 0.3f, 1.0f};
    sprite("centred", {1.0f, 2.0f, 0.0f});
    sprite("off_centre", {2.0f, 0.0f, 0.0f}, "test/wide");
    const DrawList list = draw();  // 540 x 960: 96 window pixels per unit
    EXPECT_EQ(list.background, camera_->background);
    // Corner 0 is the bottom left and corner 2 the top right. Window y grows downwards, so the
    // bottom corner has the larger y: 480 + 48 = 528.
    const DrawItem& centred = item_of(list, "centred");
    expect_near(centred.polygon[0].position, {270.0f - 48.0f, 480.0f + 48.0f}, "bottom left");
    expect_near(centred.polygon[2].position, {270.0f + 48.0f, 480.0f - 48.0f}, "top right");
    expect_near(centred.raster_size, {96.0f, 96.0f}, "rasterised as drawn");
    const DrawItem& wide = item_of(list, "off_centre");
    expect_near(centre(wide), {270.0f + 96.0f, 480.0f + 192.0f}, "one unit right, two down");
    expect_near(wide.raster_size, {192.0f, 96.0f}, "200 x 100 pixels are 2 x 1 units");
}

TEST_F(DrawListTest, RotationUnevenScaleAndFlipReachTheCorners) {
    // Scale acts before rotation: the box's local corner (-0.5, -0.5) is first doubled along x to
    // (-1, -0.5), then turned. The flip only swaps picture coordinates; corner 0 is still the
    // sprite's own bottom left.
    auto& r = sprite("turned", {0, 0, 0});
    r.object().transform().set_local_rotation(90.0f);
    r.object().transform().set_local_scale({2.0f, 1.0f, 1.0f});
    r.flip_x = true;
    const DrawList list = draw();
    const DrawItem& item = item_of(list, "turned");
    // Local (-1, -0.5) turns a quarter anticlockwise to (0.5, -1) world units.
    expect_near(item.polygon[0].position, {270.0f + 48.0f, 480.0f + 96.0f}, "bottom-left corner");
    // Measured along the sprite's own axes, so the quarter turn does not swap 192 and 96.
    expect_near(item.raster_size, {192.0f, 96.0f}, "stretched along its own x");
    EXPECT_EQ(item.polygon[0].uv.x, 1.0f) << "flipped: the left corner shows the picture's right edge";
    EXPECT_EQ(item.polygon[0].uv.y, 1.0f) << "the bottom corner shows the picture's bottom";
}

TEST_F(DrawListTest, TiledSpritesRepeatTheNativeSizeAndCutTheLastTile) {
    auto& r = sprite("road", {0, 0, 0});
    r.draw_mode = engine::SpriteDrawMode::tiled;
    // The box is 1 x 1 units, so a width of 2.5 units gives tiles of 96, 96 and 48 pixels.
    r.size = {2.5f, 1.0f};
    const DrawList list = draw();
    std::vector<const DrawItem*> tiles;
    for (const DrawItem& item : list.items) {
        if (item.source && item.source->name() == "road") tiles.push_back(&item);
    }
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_NEAR(tiles[2]->polygon[1].uv.x, 0.5f, 1e-5f) << "the last tile shows half the picture";
    EXPECT_NEAR(tiles[2]->polygon[1].position.x - tiles[2]->polygon[0].position.x, 48.0f, 0.01f);
    expect_near(tiles[0]->raster_size, {96.0f, 96.0f},
                "every tile is rasterised at the whole picture's size");

    r.draw_mode = engine::SpriteDrawMode::sliced;
    const DrawList sliced = draw();
    const DrawItem& stretched = item_of(sliced, "road");
    expect_near(stretched.raster_size, {240.0f, 96.0f}, "sliced stretches the picture to the drawn size");
}

TEST_F(DrawListTest, FadeGroupsMultiplyDownTheTree) {
    // The groups above an item multiply into its alpha, and so does its own colour: faded is 0.5 x
    // 0.5 x 0.8 = 0.2, and panel 0.5 x 0.5 = 0.25.
    SceneObject& group = world_.create_object("group");
    group.add_component<engine::FadeGroup>().alpha = 0.5f;
    SceneObject& inner = world_.create_object("inner", &group);
    inner.add_component<engine::FadeGroup>().alpha = 0.5f;
    auto& r = sprite("faded", {0, 0, 0}, "test/box", &inner);
    r.color.a = 0.8f;
    SceneObject& ui = canvas("ui");
    ui.add_component<engine::FadeGroup>().alpha = 0.5f;
    image("panel", ui, {540, 960}, {100, 100}).color.a = 0.5f;
    auto& text_object = world_.create_object("words", &ui);
    text_object.add_component<engine::RectTransform>();
    auto& text = text_object.add_component<engine::Text>();
    text.text = "a<color=#ff000080>b</color>";

    const DrawList list = draw();
    EXPECT_NEAR(item_of(list, "faded").color.a, 0.2f, 1e-5f);
    EXPECT_NEAR(item_of(list, "panel").color.a, 0.25f, 1e-5f);
    const DrawItem& words = item_of(list, "words");
    ASSERT_EQ(words.text.runs.size(), 2u);
    EXPECT_NEAR(words.text.runs[0].color->a, 0.5f, 1e-5f);
    // The tag's alpha 80 is hexadecimal, 128 of 255, and is multiplied by the canvas's 0.5 to
    // about 0.251.
    EXPECT_NEAR(words.text.runs[1].color->a, 0.5f * 128.0f / 255.0f, 1e-4f);
    EXPECT_NEAR(words.text.runs[1].color->r, 1.0f, 1e-5f) << "the run keeps its own colour";

    group.get_component<engine::FadeGroup>()->alpha = 0.0f;
    EXPECT_EQ(names(draw(), DrawLayer::world), std::vector<std::string>{"faded"})
        << "a sprite faded out is still listed; its alpha says it shows nothing";
    EXPECT_EQ(item_of(draw(), "faded").color.a, 0.0f);
}

// The game sees a phone's screen; the window shows it as large as fits, centred.
TEST_F(DrawListTest, WindowsOfAnotherShapeLetterboxTheGameAndItsCanvasesAlike) {
    SceneObject& ui = canvas("ui");
    image("middle", ui, {540, 960}, {108, 192});
    sprite("origin", {0, 0, 0});
    struct Case {
        Vec2 window;
        engine::PixelRect viewport;
    };
    // The scale is the smaller of the two window-to-screen ratios, and the space left over is
    // split evenly. For 1000 x 960 that is 960 / 1920 = 0.5, a 540 x 960 picture and (1000 - 540)
    // / 2 = 230 pixels on the left. For 540 x 1200 the spare 240 leaves 120 at the top.
    for (const Case& c :
         {Case{{540, 960}, {{0, 0}, {540, 960}}}, Case{{1000, 960}, {{230, 0}, {540, 960}}},
          Case{{540, 1200}, {{0, 120}, {540, 960}}}, Case{{1080, 1920}, {{0, 0}, {1080, 1920}}}}) {
        const DrawList list = draw(c.window);
        SCOPED_TRACE(std::to_string(c.window.x) + " x " + std::to_string(c.window.y));
        expect_near(list.layout.viewport.position, c.viewport.position, "viewport corner");
        expect_near(list.layout.viewport.size, c.viewport.size, "viewport size");
        const Vec2 middle = c.viewport.position + c.viewport.size * 0.5f;
        expect_near(centre(item_of(list, "middle")), middle, "the canvas centre is the viewport's");
        expect_near(centre(item_of(list, "origin")), middle, "the camera looks at the viewport's centre");
        EXPECT_NEAR(
            item_of(list, "middle").polygon[1].position.x - item_of(list, "middle").polygon[0].position.x,
            c.viewport.size.x / 10.0f, 0.01f)
            << "a tenth of the reference width is a tenth of the viewport";
    }
}

// On a screen of another shape than the reference, the canvas scale follows
// match_width_or_height and the reference area stays centred.
TEST_F(DrawListTest, CanvasScaleFollowsMatchWidthOrHeightOnTallerScreens) {
    world_.set_screen_size({1080.0f, 2340.0f});
    struct Case {
        float match;
        float scale;  // window pixels per canvas unit (the window is the game screen here)
    };
    // Width alone gives 1080 / 1080 = 1, height alone 2340 / 1920 = 1.21875. A match of one half
    // gives the geometric mean, the square root of their product, about 1.104, not the arithmetic
    // mean of 1.109.
    for (const Case& c :
         {Case{0.0f, 1.0f}, Case{1.0f, 2340.0f / 1920.0f}, Case{0.5f, std::sqrt(2340.0f / 1920.0f)}}) {
        SCOPED_TRACE(c.match);
        SceneObject& ui = canvas("ui", 0, c.match);
        image("corner", ui, {0, 0}, {100, 100}).object().add_component<engine::RectTransform>();
        // With the pivot at its lower left, the image's own corner lies on canvas point (0, 0), so
        // polygon[0] shows where the reference area begins.
        ui.transform().find("corner")->get_component<engine::RectTransform>()->pivot = {0.0f, 0.0f};
        const DrawList list = draw({1080.0f, 2340.0f});
        const DrawItem& corner = item_of(list, "corner");
        // An offset is negative when the reference area is larger than the screen. With match 1 it
        // is 1316.25 wide and starts at (1080 - 1316.25) / 2 = -118.125; with match 0 it fills the
        // width and leaves 210 pixels below and above.
        const Vec2 offset{(1080.0f - 1080.0f * c.scale) / 2.0f, (2340.0f - 1920.0f * c.scale) / 2.0f};
        expect_near(corner.polygon[0].position, {offset.x, 2340.0f - offset.y},
                    "the canvas's lower-left corner");
        EXPECT_NEAR(corner.polygon[1].position.x - corner.polygon[0].position.x, 100.0f * c.scale, 0.01f);
        // Without this the next round could pick up the old canvas's image, since item_of() stops
        // at the first match by name.
        world_.destroy_immediate(ui);
    }
}

TEST_F(DrawListTest, CanvasesDrawOverTheWorldByTheirSortingOrder) {
    sprite("ground", {0, 0, 0});
    SceneObject& top = canvas("top", 2);
    SceneObject& bottom = canvas("bottom", 1);
    image("top_image", top, {540, 960}, {10, 10});
    image("bottom_image", bottom, {540, 960}, {10, 10});
    // A child comes directly after its parent image and still before the next canvas, so one
    // canvas's tree is finished before another starts.
    image("bottom_child", *bottom.transform().find("bottom_image"), {0, 0}, {10, 10});
    const DrawList list = draw();
    std::vector<std::string> order;
    // Takes the items of both layers together, which names() would not. Reading source without a
    // check relies on these items having an object.
    for (const DrawItem& item : list.items) order.push_back(item.source->name());
    EXPECT_EQ(order, (std::vector<std::string>{"ground", "bottom_image", "bottom_child", "top_image"}));
}

TEST_F(DrawListTest, ImagesPlainFilledAndNativeSized) {
    SceneObject& ui = canvas("ui");
    auto& plain = image("plain", ui, {540, 960}, {200, 100});
    plain.color = {1.0f, 0.0f, 0.0f, 1.0f};
    auto& bar = image("bar", ui, {540, 960}, {200, 100}, "test/box");
    bar.type = engine::ImageType::filled;
    bar.set_fill_amount(0.25f);
    image("missing", ui, {540, 960}, {200, 100}, "test/never_drawn");
    auto& native = image("native", ui, {540, 960}, {10, 10}, "test/wide");
    ASSERT_TRUE(native.set_native_size());

    const DrawList list = draw({1080, 1920});
    EXPECT_EQ(item_of(list, "plain").kind, DrawKind::rectangle);
    const DrawItem& filled = item_of(list, "bar");
    EXPECT_EQ(filled.kind, DrawKind::sprite);
    // A quarter of 200 is 50 pixels, and the picture coordinate stops at 0.25 too, so the visible
    // part keeps its proportions.
    EXPECT_NEAR(filled.polygon[1].position.x - filled.polygon[0].position.x, 50.0f, 0.01f);
    EXPECT_NEAR(filled.polygon[1].uv.x, 0.25f, 1e-5f);
    expect_near(filled.raster_size, {200, 100}, "rasterised whole, shown in part");
    EXPECT_EQ(names(list, DrawLayer::ui), (std::vector<std::string>{"plain", "bar", "native"}))
        << "a picture nobody knows draws nothing, not a plain rectangle";
    expect_near(item_of(list, "native").raster_size, {200, 100}, "native size from the catalogue");

    // An empty fill gives no item, unlike an alpha of zero, which stays in the list.
    bar.set_fill_amount(0.0f);
    EXPECT_EQ(names(draw(), DrawLayer::ui), (std::vector<std::string>{"plain", "native"}));
}

TEST_F(DrawListTest, SliderShowsATrackAndAFillUpToItsValue) {
    SceneObject& ui = canvas("ui");
    SceneObject& bar = world_.create_object("bar", &ui);
    bar.transform().set_local_position({540, 960});
    bar.add_component<engine::RectTransform>().size = {300, 40};
    auto& slider = bar.add_component<engine::Slider>();
    slider.set_value(0.5f);
    const DrawList list = draw({1080, 1920});
    std::vector<const DrawItem*> parts;
    for (const DrawItem& item : list.items) {
        if (item.source && item.source->name() == "bar") parts.push_back(&item);
    }
    ASSERT_EQ(parts.size(), 2u);
    const float track = parts[0]->polygon[1].position.x - parts[0]->polygon[0].position.x;
    const float fill = parts[1]->polygon[1].position.x - parts[1]->polygon[0].position.x;
    EXPECT_NEAR(track, 300.0f, 0.01f);
    // Bounds rather than exact sizes: at a value of 0.5 the fill may be inset from the track, so
    // for 300 pixels anything between 120 and 150 passes, and it may start just under 15 pixels
    // in.
    EXPECT_GT(fill, 0.4f * track);
    EXPECT_LT(fill, 0.5f * track);
    const float fill_start = parts[1]->polygon[0].position.x - parts[0]->polygon[0].position.x;
    EXPECT_GE(fill_start, 0.0f) << "fills from the left";
    EXPECT_LT(fill_start, 0.05f * track) << "fills from the left";
}

TEST_F(DrawListTest, TextsCarryTheirBoxFontAndColourRuns) {
    SceneObject& ui = canvas("ui");
    SceneObject& o = world_.create_object("title", &ui);
    o.transform().set_local_position({540, 960});
    o.transform().set_local_scale({2, 2, 1});
    o.add_component<engine::RectTransform>().size = {400, 100};
    auto& text = o.add_component<engine::Text>();
    text.text = "第<color=yellow>1</color>关";
    text.font_size = 40;
    text.alignment = engine::TextAlignment::middle_center;
    const DrawList list = draw();  // 540 x 960: half size
    const DrawItem& item = item_of(list, "title");
    ASSERT_EQ(item.kind, DrawKind::text);
    EXPECT_NEAR(item.text.font_pixels, 40.0f, 1e-4f)
        << "40 units, doubled by the scale, halved by the window";
    expect_near(item.text.box_size, {400, 100}, "the box in the same pixels");
    ASSERT_EQ(item.text.runs.size(), 3u);
    EXPECT_EQ(item.text.runs[1].text, "1");
    EXPECT_EQ(*item.text.runs[1].color, (engine::Color{1, 1, 0, 1}));
    // Box coordinates start at the top left with y downwards, like the window's. The 400 x 100 box
    // is centred on (270, 480), so it reaches from (70, 430) to (470, 530).
    expect_near(item.text.box_to_window.apply(Vec3(0, 0)).xy(), {270.0f - 200.0f, 480.0f - 50.0f},
                "the box's top-left corner");
    expect_near(item.text.box_to_window.apply(Vec3(400, 100)).xy(), {270.0f + 200.0f, 480.0f + 50.0f},
                "its bottom-right corner");
    EXPECT_FALSE(item.text.outline) << "a UI text has no rim unless it asks for one";
    text.outline = true;
    const DrawList rimmed = draw();
    EXPECT_TRUE(item_of(rimmed, "title").text.outline);
}

TEST_F(DrawListTest, WorldLabelsAreCentredOnTheirObjectAtTheirCharacterSize) {
    SceneObject& o = world_.create_object("power");
    o.transform().set_position({1.0f, 0.0f, 0.0f});
    auto& label = o.add_component<engine::TextLabel>();
    label.text = "25";
    label.character_size = 0.5f;
    const DrawList list = draw();
    const DrawItem& item = item_of(list, "power");
    // The character size is in world units: 0.5 x 96 window pixels = 48.
    EXPECT_NEAR(item.text.font_pixels, 48.0f, 1e-3f);
    expect_near(item.text.box_size, {0, 0}, "a point, not a box");
    expect_near(item.text.box_to_window.apply(Vec3(0, 0)).xy(), {270.0f + 96.0f, 480.0f}, "on the object");
    EXPECT_TRUE(item.text.outline);
}

// ---- Fills ------------------------------------------------------------------

double area(const std::vector<engine::DrawVertex>& fan) {
    // The shoelace formula: the cross products of successive corners add up to twice the signed
    // area. The modulo closes the outline, and the absolute value makes the result the same for
    // either winding.
    double twice = 0.0;
    for (std::size_t i = 0; i < fan.size(); ++i) {
        const Vec2 a = fan[i].position, b = fan[(i + 1) % fan.size()].position;
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::abs(twice) / 2.0;
}

TEST(DrawFill, FilledShapesCoverTheirShareOfTheRectangleOnTheRightSide) {
    using engine::FillMethod;
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        double area;    // of the unit square
        Vec2 centroid;  // roughly where the shape lies
    };
    // The square has y upwards. Origin 0 is the left for horizontal and the bottom for vertical
    // and radial_360; 1 is the opposite side for the first two. For example, radial_360 from
    // origin 2 starts straight up, and a clockwise quarter covers the upper right, with area 0.25
    // and its middle near (0.75, 0.75). radial_90 turns about the lower-left corner instead of the
    // centre: half of it anticlockwise is the triangle under the diagonal.
    const Case cases[] = {
        {FillMethod::horizontal, 0, true, 0.25f, 0.25, {0.125f, 0.5f}},
        {FillMethod::horizontal, 1, true, 0.25f, 0.25, {0.875f, 0.5f}},
        {FillMethod::vertical, 0, true, 0.5f, 0.5, {0.5f, 0.25f}},
        {FillMethod::vertical, 1, true, 0.5f, 0.5, {0.5f, 0.75f}},
        {FillMethod::radial_360, 0, true, 0.5f, 0.5, {0.25f, 0.5f}},   // from straight down, clockwise: the
                                                                       // left
        {FillMethod::radial_360, 0, false, 0.5f, 0.5, {0.75f, 0.5f}},  // anticlockwise: the right
        {FillMethod::radial_360, 2, true, 0.25f, 0.25, {0.75f, 0.75f}},
        {FillMethod::radial_360, 0, true, 0.75f, 0.75, {0.4f, 0.6f}},
        {FillMethod::radial_360, 1, true, 1.0f, 1.0, {0.5f, 0.5f}},
        {FillMethod::radial_90, 0, false, 0.5f, 0.5, {0.6f, 0.3f}},  // from the bottom edge up
        {FillMethod::radial_90, 0, true, 0.5f, 0.5, {0.3f, 0.6f}},   // from the left edge down
        {FillMethod::radial_180, 0, false, 0.5f, 0.5, {0.75f, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin) +
                     (c.clockwise ? " cw " : " ccw ") + std::to_string(c.amount));
        const auto fan =
            engine::fill_polygon(engine::Affine{}, {0, 0}, {1, 1}, c.method, c.origin, c.clockwise, c.amount);
        ASSERT_GE(fan.size(), 3u);
        EXPECT_NEAR(area(fan), c.area, 1e-4);
        Vec2 mean;
        for (const auto& v : fan) mean = mean + v.position;
        mean = mean * (1.0f / static_cast<float>(fan.size()));
        // The mean of the corners depends on how many of them lie on each side, so it is only near
        // the true centroid. The tolerance of 0.15 allows for that and still tells the left half
        // from the right, whose middles are 0.5 apart.
        EXPECT_NEAR(mean.x, c.centroid.x, 0.15f);
        EXPECT_NEAR(mean.y, c.centroid.y, 0.15f);
        for (const auto& v : fan) {
            EXPECT_NEAR(v.uv.x, v.position.x, 1e-5f) << "the picture is cut, not squeezed";
            // Picture y runs downwards while the shape's y runs upwards, so the bottom edge, y =
            // 0, maps to 1.
            EXPECT_NEAR(v.uv.y, 1.0f - v.position.y, 1e-5f);
        }
    }
    // A zero amount gives no corners at all, not a flattened shape of zero area.
    EXPECT_TRUE(engine::fill_polygon(engine::Affine{}, {0, 0}, {1, 1}, FillMethod::radial_360, 0, true, 0.0f)
                    .empty());
}

}  // namespace

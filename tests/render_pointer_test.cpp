// The window's pointer: which button a press lands on, clicks on release
// over the same button, what the world's pointer hears, and the simulated
// adverts taking presses while they show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_mediation.h"
#include "engine/animation/fade_group.h"
#include "engine/render/ad_overlay.h"
#include "engine/render/draw_list.h"
#include "engine/render/ui_pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"

namespace {

using engine::Button;
using engine::SceneObject;
using engine::Vec2;

// 1080 x 1920 game pixels in a 540 x 960 window: window point = canvas point / 2, y flipped.
constexpr Vec2 kWindow{540.0f, 960.0f};
// Canvas points count y upwards from the bottom, window points downwards from the top, so {540,
// 1900} near the top of the canvas becomes {270, 10}. The factor holds just for kWindow; tests
// that choose another window size pass window points directly.
Vec2 window_of(Vec2 canvas_point) {
    return {canvas_point.x / 2.0f, (1920.0f - canvas_point.y) / 2.0f};
}

// Builds a small interface in a real world and drives it through the pointer alone. Results come
// back two ways: button clicks land in clicks_ as soon as the release is handled, while the
// world's own input shows a press only after run_frame.
class PointerTest : public ::testing::Test {
  protected:
    // Both sizes have the same 9:16 shape, so the game fills the window without bars and window_of
    // needs no offset.
    PointerTest() {
        world_.set_screen_size({1080.0f, 1920.0f});
        pointer_.set_window_size(kWindow);
    }

    // A higher sorting_order lies on top and is offered the press first. Tests also use negative
    // orders to put a canvas beneath the one at 0.
    SceneObject& canvas(const std::string& name, int sorting_order) {
        SceneObject& o = world_.create_object(name);
        o.add_component<engine::Canvas>().sorting_order = sorting_order;
        return o;
    }

    // A 200 x 200 button with an image at a canvas point, counting its clicks.
    Button& button(const std::string& name, SceneObject& parent, Vec2 at) {
        // The position is the button's centre: one at x 540 spans 440 to 640. For a parent that is
        // itself placed somewhere, the point is relative to that parent.
        SceneObject& o = world_.create_object(name, &parent);
        o.transform().set_local_position(at);
        o.add_component<engine::RectTransform>().size = {200.0f, 200.0f};
        o.add_component<engine::Image>();
        Button& b = o.add_component<Button>();
        // The name is captured by value because the listener outlives this call. clicks_ thus
        // records both which buttons were clicked and in what order.
        b.add_listener([this, name] { clicks_.push_back(name); });
        return b;
    }

    // An image without a Button: it can stop a press but adds nothing to clicks_ itself. Placed
    // under a button object, it passes the press on to that button.
    SceneObject& panel(const std::string& name, SceneObject& parent, Vec2 at, Vec2 size) {
        SceneObject& o = world_.create_object(name, &parent);
        o.transform().set_local_position(at);
        o.add_component<engine::RectTransform>().size = size;
        o.add_component<engine::Image>();
        return o;
    }

    // Press and release follow each other with no frame between them, so a test that wants to read
    // world_.input() has to run a frame afterwards.
    void tap(Vec2 canvas_point) {
        pointer_.press(window_of(canvas_point));
        pointer_.release(window_of(canvas_point));
    }

    // Members are built in the order of declaration, so world_ has to stay above pointer_, which
    // is constructed from it.
    engine::World world_;
    engine::UiPointer pointer_{world_};
    std::vector<std::string> clicks_;
};

TEST_F(PointerTest, TheTopmostButtonTakesThePress) {
    SceneObject& low = canvas("low", 0);
    SceneObject& high = canvas("high", 1);
    // Along x the three buttons span 440 to 640, 460 to 660 and 600 to 800, all at the same
    // height. The canvas order is compared before the order of siblings.
    button("on_high", high, {540, 960});
    button("on_low", low, {560, 960});  // drawn first, under the other
    button("later_sibling", low, {700, 960});
    tap({540, 960});
    tap({690, 960});  // both low buttons; the later sibling is drawn over the first
    // x 630 lies within all three buttons, so this shows that a higher canvas beats even the
    // button created last.
    tap({630, 960});  // still the high button: it reaches to 640
    EXPECT_EQ(clicks_, (std::vector<std::string>{"on_high", "later_sibling", "on_high"}));
}

TEST_F(PointerTest, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    SceneObject& ui = canvas("ui", 0);
    button("a", ui, {300, 960});
    button("b", ui, {780, 960});
    pointer_.press(window_of({300, 960}));
    EXPECT_TRUE(clicks_.empty()) << "nothing happens on the press";
    // While the pointer is away, pressed_button() is null, yet the press itself is remembered; the
    // second half of the test relies on that.
    pointer_.move(window_of({780, 960}));
    EXPECT_EQ(pointer_.pressed_button(), nullptr) << "moved off: not drawn pressed";
    pointer_.release(window_of({780, 960}));
    EXPECT_TRUE(clicks_.empty()) << "released over another button";

    pointer_.press(window_of({300, 960}));
    EXPECT_NE(pointer_.pressed_button(), nullptr);
    // {900, 100} is over no button at all, and {310, 950} is back inside "a", which spans 200 to
    // 400 across and 860 to 1060 up.
    pointer_.move(window_of({900, 100}));
    pointer_.move(window_of({310, 950}));
    pointer_.release(window_of({310, 950}));
    EXPECT_EQ(clicks_, std::vector<std::string>{"a"}) << "wandering off and back still clicks";
    EXPECT_EQ(pointer_.pressed_button(), nullptr);
}

TEST_F(PointerTest, PanelsDisabledButtonsAndHiddenOnesStopOrSkipThePress) {
    SceneObject& ui = canvas("ui", 0);
    button("under_panel", ui, {200, 400});
    // Created after the button with the same parent, so the panel lies over it and takes the press
    // at {200, 400}.
    panel("panel", ui, {200, 400}, {400, 400});
    Button& disabled = button("disabled", ui, {540, 960});
    button("under_disabled", canvas("lower", -1), {540, 960});
    // A button that is not interactable still occupies its place: the press ends there with no
    // click and does not fall through to the canvas at -1.
    disabled.interactable = false;
    Button& hidden = button("hidden", ui, {800, 1500});
    button("under_hidden", canvas("lowest", -2), {800, 1500});
    // An inactive object is passed over entirely, unlike the disabled button above.
    hidden.object().set_active(false);
    SceneObject& faded = canvas("faded", 5);
    // Order 5 puts this canvas above everything else here, so its panel would be the first to take
    // the press if an alpha of 0 did not rule it out.
    faded.add_component<engine::FadeGroup>().alpha = 0.0f;
    panel("faded_panel", faded, {800, 1500}, {400, 400});
    SceneObject& words = world_.create_object("words", &ui);
    words.transform().set_local_position({800, 1500});
    words.add_component<engine::RectTransform>().size = {400, 400};
    words.add_component<engine::Text>().text = "a text over the button";

    tap({200, 400});
    tap({540, 960});
    // Down through the layers at this point lie the faded panel, the text, the hidden button and
    // finally the button at order -2, the only one that may answer.
    tap({800, 1500});
    EXPECT_EQ(clicks_, std::vector<std::string>{"under_hidden"})
        << "a panel and a disabled button keep the press; hidden, faded-out and text things do not";
}

TEST_F(PointerTest, AnImageOnAButtonPressesTheButton) {
    SceneObject& ui = canvas("ui", 0);
    Button& b = button("btn", ui, {540, 960});
    // {0, 0} is relative to the button, so the icon sits on its centre and is the topmost image
    // under the tap. The click still belongs to the button above it in the hierarchy.
    panel("icon", b.object(), {0, 0}, {80, 80});
    tap({540, 960});
    EXPECT_EQ(clicks_, std::vector<std::string>{"btn"});
}

TEST_F(PointerTest, RotatedAndScaledButtonsAreHitWhereTheyAreDrawn) {
    SceneObject& ui = canvas("ui", 0);
    Button& b = button("turned", ui, {540, 960});
    // 400 x 100 about {540, 960} covers x 340 to 740 and y 910 to 1010. Turned by 90 degrees it
    // covers x 490 to 590 and y 760 to 1160, so each of the next two taps is inside just one of
    // the two shapes.
    b.object().get_component<engine::RectTransform>()->size = {400, 100};
    b.object().transform().set_local_rotation(90.0f);
    tap({540, 1100});  // along its long side, now upright
    tap({700, 960});   // where it would be unturned
    b.object().transform().set_local_rotation(0.0f);
    // A quarter of 400 leaves a width of 100, x 490 to 590: 700 misses and 560 hits. Together with
    // the first tap that makes two clicks.
    b.object().transform().set_local_scale({0.25f, 1.0f, 1.0f});
    tap({700, 960});  // outside its squeezed width
    tap({560, 960});
    EXPECT_EQ(clicks_, (std::vector<std::string>{"turned", "turned"}));
}

// The level's tap handling reads the world pointer without asking about
// widgets, as the game expects; presses beside the game reach nothing.
TEST_F(PointerTest, TheWorldPointerHearsPressesOnButtonsButNotInTheBars) {
    SceneObject& ui = canvas("ui", 0);
    button("btn", ui, {540, 960});
    tap({540, 960});
    // The world's input takes up the pointer's events when a frame runs. A press and release made
    // between two frames are both reported in that one frame.
    world_.run_frame(1.0f / 60.0f);
    EXPECT_TRUE(world_.input().pointer_down());
    EXPECT_TRUE(world_.input().pointer_up());
    EXPECT_EQ(world_.input().pointer_position(), (Vec2{540.0f, 960.0f})) << "in game pixels";

    // The game keeps its 540 x 960 shape in the middle, which leaves (1000 - 540) / 2 = 230 on
    // each side. x 100 is therefore in a bar, and x 500 maps to (500 - 230) * 2 = 540, on the
    // button again.
    pointer_.set_window_size({1000.0f, 960.0f});  // bars of 230 pixels left and right
    pointer_.press({100.0f, 480.0f});
    pointer_.release({100.0f, 480.0f});
    world_.run_frame(1.0f / 60.0f);
    EXPECT_FALSE(world_.input().pointer_down());
    pointer_.press({500.0f, 480.0f});
    pointer_.release({500.0f, 480.0f});
    world_.run_frame(1.0f / 60.0f);
    EXPECT_TRUE(world_.input().pointer_down());
    EXPECT_EQ(world_.input().pointer_position(), (Vec2{540.0f, 960.0f})) << "the middle of the game";
    EXPECT_EQ(clicks_, (std::vector<std::string>{"btn", "btn"}));
}

TEST_F(PointerTest, APressedButtonIsDrawnSmallerAndDarker) {
    SceneObject& ui = canvas("ui", 0);
    button("btn", ui, {540, 960});
    engine::DrawOptions options;
    options.window_size = kWindow;
    // Taken before the press, with options.pressed left unset, as the measure for the second list.
    // The draw list learns of the pressed button just through that option.
    const engine::DrawList before = engine::build_draw_list(world_, options);
    pointer_.press(window_of({540, 960}));
    options.pressed = pointer_.pressed_button();
    const engine::DrawList pressed = engine::build_draw_list(world_, options);
    // The canvas itself draws nothing, so the one item is the button's image and items[0] can be
    // compared in both lists.
    ASSERT_EQ(before.items.size(), 1u);
    ASSERT_EQ(pressed.items.size(), 1u);
    // Corners 0 and 1 are taken as the two ends of one horizontal edge, so their distance in x is
    // the drawn width.
    auto width = [](const engine::DrawList& list) {
        return list.items[0].polygon[1].position.x - list.items[0].polygon[0].position.x;
    };
    EXPECT_LT(width(pressed), width(before));
    EXPECT_GT(width(pressed), 0.8f * width(before)) << "a little smaller, not gone";
    EXPECT_LT(pressed.items[0].color.r, before.items[0].color.r);
}

// ---- The simulated adverts -----------------------------------------------------

constexpr const char* kPlacement = "b0123456789ab2";

// start() is given a listener, but these tests look at the adverts' state instead, so both
// outcomes are ignored.
class Started : public engine::AdStartListener {
  public:
    void on_start_succeeded() override {}
    void on_start_failed(const std::string&) override {}
};

// Adds started adverts to the pointer fixture. They are a service of the same world, so their time
// moves with run(), and tests find their buttons by laying out the overlay with the pointer's own
// layout.
class AdvertPointerTest : public PointerTest {
  protected:
    AdvertPointerTest() {
        // With no delay for starting or loading, a few frames are enough for each. The 5 seconds
        // are the number the countdown test expects to read.
        engine::AdBehaviour quick;
        quick.start_seconds = 0.0;
        quick.load_seconds = 0.0;
        quick.interstitial_seconds = 5.0;
        // Set before start() so that the start already goes by the zero delay; the frames run at
        // the end let it complete.
        adverts_.use_behaviour(quick);
        pointer_.set_adverts(&adverts_);
        adverts_.start("a0123456789abc", std::string(32, 'a'), listener_);
        run(0.1f);
    }

    // Advances in whole frames of 1/60 second and rounds up: 0.02 seconds takes two frames, and
    // zero takes none.
    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) world_.run_frame(1.0f / 60.0f);
    }

    engine::DrawList draw() {
        engine::DrawOptions options;
        options.window_size = kWindow;
        options.adverts = &adverts_;
        return engine::build_draw_list(world_, options);
    }

    // Looks for the words inside a single text run of the advert layer, so text split over two
    // runs is not found, nor is the game's own text. It matches parts of a run: "5" would also be
    // found in "15".
    static bool says(const engine::DrawList& list, const std::string& words) {
        for (const engine::DrawItem& item : list.items) {
            for (const engine::TextRun& run : item.text.runs) {
                if (item.layer == engine::DrawLayer::advert && run.text.find(words) != std::string::npos)
                    return true;
            }
        }
        return false;
    }

    // Loading is finished by the frames in between, so show() comes after run(). The helper
    // returns void because ASSERT_TRUE needs that, and a failure there leaves this helper but not
    // the calling test.
    void show_interstitial() {
        adverts_.interstitial().load(kPlacement, engine::AdExtras::object());
        run(0.1f);
        adverts_.interstitial().show(kPlacement);
        ASSERT_TRUE(adverts_.full_screen_advert());
    }

    engine::AdMediation& adverts_ = world_.service<engine::AdMediation>();
    std::shared_ptr<Started> listener_ = std::make_shared<Started>();
};

TEST_F(AdvertPointerTest, AFullScreenAdvertIsMarkedCountsDownAndTakesEveryPress) {
    button("btn", canvas("ui", 0), {540, 960});
    show_interstitial();
    const engine::DrawList list = draw();
    EXPECT_TRUE(says(list, "模拟广告"));
    EXPECT_TRUE(says(list, "SIMULATED AD"));
    EXPECT_TRUE(says(list, "5")) << "the seconds left";
    run(2.0f);
    EXPECT_TRUE(says(draw(), "3"));

    tap({540, 960});
    // Without this frame the check on pointer_down() would say nothing, as the input would not yet
    // have had a chance to hear the tap.
    world_.run_frame(1.0f / 60.0f);
    EXPECT_TRUE(clicks_.empty()) << "the game's button is under the advert";
    EXPECT_FALSE(world_.input().pointer_down()) << "so is the world";
    EXPECT_EQ(adverts_.count(engine::AdFormat::Interstitial, engine::AdHappening::Clicked), 1)
        << "a tap on the advert clicks it";
    EXPECT_TRUE(adverts_.full_screen_advert());

    // Laid out with the pointer's own layout, so the rectangles are window points and go to
    // press() without window_of.
    const engine::AdOverlay overlay = engine::lay_out_ad_overlay(adverts_, pointer_.layout());
    ASSERT_TRUE(overlay.full_screen);
    const Vec2 close = overlay.full_screen->close.position + overlay.full_screen->close.size * 0.5f;
    pointer_.press(close);
    // The close button follows the same rule as the game's buttons: press and release must both be
    // on it. About three seconds are still left on the countdown, so it is the next press and
    // release that end the advert.
    pointer_.release({close.x, close.y + 300.0f});
    EXPECT_TRUE(adverts_.full_screen_advert()) << "released off the close button";
    pointer_.press(close);
    pointer_.release(close);
    EXPECT_FALSE(adverts_.full_screen_advert());
    EXPECT_FALSE(says(draw(), "SIMULATED AD"));
    tap({540, 960});
    EXPECT_EQ(clicks_, std::vector<std::string>{"btn"}) << "the game is back under the pointer";
}

// On a tall phone with a notch and a home bar (540 x 1170, the game's
// frame 540 x 960 at y 105, insets of 30), the advert's curtain covers the
// whole screen, its close button stays in the frame, and a banner sits at
// the edge of the safe area, across the screen.
TEST_F(AdvertPointerTest, AdvertsOnATallPhoneCoverItAndKeepTheirButtonsInTheSafeArea) {
    // The insets leave y 30 to 1140, a height of 1110. The 960 high frame is centred in it, hence
    // 30 + (1110 - 960) / 2 = 105.
    pointer_.set_window_size({540.0f, 1170.0f});
    pointer_.set_safe_insets({30.0f, 0.0f, 30.0f, 0.0f});
    show_interstitial();
    const engine::AdOverlay full = engine::lay_out_ad_overlay(adverts_, pointer_.layout());
    ASSERT_TRUE(full.full_screen);
    EXPECT_EQ(full.full_screen->area.position, (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(full.full_screen->area.size, (Vec2{540.0f, 1170.0f}));
    EXPECT_TRUE(pointer_.layout().viewport.contains(full.full_screen->close.position));
    EXPECT_GE(full.full_screen->close.position.y, 105.0f) << "below the notch, in the frame";
    // y 10 is above the frame and within the top inset, where only the curtain reaches.
    pointer_.press({270.0f, 10.0f});
    pointer_.release({270.0f, 10.0f});
    EXPECT_EQ(adverts_.count(engine::AdFormat::Interstitial, engine::AdHappening::Clicked), 1)
        << "a tap above the frame lands on the curtain";
    const Vec2 close = full.full_screen->close.position + full.full_screen->close.size * 0.5f;
    pointer_.press(close);
    pointer_.release(close);
    ASSERT_FALSE(adverts_.full_screen_advert());

    engine::AdExtras extras = engine::AdExtras::object();
    // 150 game pixels at half size are 75 window pixels, so the strip starts at 1170 - 30 - 75 =
    // 1065, exactly where the frame ends (105 + 960).
    extras[engine::AdMediation::kExtraBannerSize] = engine::AdMediation::banner_size_extra(1080, 150, true);
    adverts_.banner().load(kPlacement, extras);
    run(0.1f);
    adverts_.banner().show(kPlacement, engine::AdMediation::kBannerBottom);
    const engine::AdOverlay banner = engine::lay_out_ad_overlay(adverts_, pointer_.layout());
    ASSERT_TRUE(banner.banner);
    EXPECT_EQ(banner.banner->strip.position.y, 1170.0f - 30.0f - 75.0f) << "on the home bar's edge";
    EXPECT_EQ(banner.banner->strip.size.x, 540.0f);
}

TEST_F(AdvertPointerTest, ABannerIsAMarkedStripThatKeepsItsPressesAndCanBeClosed) {
    // y 1900 is window y 10, well inside the 75 pixels the top banner will cover.
    button("top_button", canvas("ui", 0), {540, 1900});
    engine::AdExtras extras = engine::AdExtras::object();
    extras[engine::AdMediation::kExtraBannerSize] = engine::AdMediation::banner_size_extra(1080, 150, true);
    adverts_.banner().load(kPlacement, extras);
    run(0.1f);
    adverts_.banner().show(kPlacement, engine::AdMediation::kBannerTop);
    ASSERT_TRUE(adverts_.banner_view());
    const engine::AdOverlay overlay = engine::lay_out_ad_overlay(adverts_, pointer_.layout());
    ASSERT_TRUE(overlay.banner);
    EXPECT_EQ(overlay.banner->strip.position.y, 0.0f) << "at the top of the game";
    EXPECT_EQ(overlay.banner->strip.size.x, kWindow.x);
    EXPECT_EQ(overlay.banner->strip.size.y, 75.0f) << "150 game pixels in a half-size window";
    EXPECT_TRUE(says(draw(), "SIMULATED AD"));

    tap({540, 1900});
    EXPECT_TRUE(clicks_.empty()) << "the banner lies over the button";
    EXPECT_EQ(adverts_.count(engine::AdFormat::Banner, engine::AdHappening::Clicked), 1);
    // Window y is (1920 - 300) / 2 = 810, clear of the strip and of the button, so this tap is the
    // world's alone.
    tap({540, 300});
    world_.run_frame(1.0f / 60.0f);
    EXPECT_TRUE(world_.input().pointer_down()) << "below the banner the game is played";

    const Vec2 close = overlay.banner->close.position + overlay.banner->close.size * 0.5f;
    pointer_.press(close);
    pointer_.release(close);
    EXPECT_FALSE(adverts_.banner_view());
    // The same point as the first tap, with no frame run since the close: the strip stops taking
    // presses at once.
    tap({540, 1900});
    EXPECT_EQ(clicks_, std::vector<std::string>{"top_button"});
}

}  // namespace

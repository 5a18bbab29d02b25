/*
 * Exercises the interface widgets directly, without drawing or input events. The button tests
 * share a fixture with a button under a panel and a list that listeners and scene handlers append
 * to, so order and omission can be read from one place. The other tests feed images, sliders and
 * canvases with values inside, at and beyond their limits and compare what they keep. Several
 * steps build on the state left by the step before, so their order matters.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_catalogue.h"
#include "engine/world/world.h"

namespace {

using engine::Button;
using engine::Image;
using engine::Slider;

// Answers the named handler by writing it down.
class Handlers : public engine::ComponentOf<Handlers> {
  public:
    // Points at the test's own list and has to be set before the message arrives. A cloned
    // component goes on writing to the same list.
    std::vector<std::string>* heard = nullptr;

  private:
    bool on_message(std::string_view name) override {
        // Returning false tells the sender that the name is not handled here. The object's name
        // goes into the entry so that an original and its copy can be told apart.
        if (name != "on_click_restart") return false;
        heard->push_back(object().name() + "." + std::string(name));
        return true;
    }
};

// The members are initialised in the order they are declared, and each reference is obtained from
// one above it, so the world has to come first and the panel before the button's object.
class ButtonTest : public ::testing::Test {
  protected:
    engine::World world_;
    engine::SceneObject& panel_ = world_.create_object("panel");
    engine::SceneObject& object_ = world_.create_object("btn_restart", &panel_);
    Button& button_ = object_.add_component<Button>();
    std::vector<std::string> heard_;
};

TEST_F(ButtonTest, ClickReachesListenersOnlyWhenTheButtonCanBePressed) {
    struct Case {
        const char* name;
        bool interactable, object_active, parent_active, enabled, clicked;
    };
    const std::vector<Case> cases = {
        {"pressable", true, true, true, true, true},
        {"not interactable", false, true, true, true, false},
        {"object hidden", true, false, true, true, false},
        {"parent hidden", true, true, false, true, false},
        {"component disabled", true, true, true, false, false},
    };
    button_.add_listener([this] { heard_.push_back("listener"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard_.clear();
        // Each case sets all four switches, so nothing carries over from the case before.
        button_.interactable = c.interactable;
        object_.set_active(c.object_active);
        panel_.set_active(c.parent_active);
        button_.set_enabled(c.enabled);
        EXPECT_EQ(button_.click(), c.clicked);
        EXPECT_EQ(heard_.size(), c.clicked ? 1u : 0u);
    }
}

TEST_F(ButtonTest, ListenersRunInOrderAndCanBeRemovedEvenDuringAClick) {
    // Declared ahead of the listener that captures it by reference: the id is assigned only later,
    // yet the first listener sees it when the click comes.
    Button::ListenerId second = 0;
    button_.add_listener([&] {
        heard_.push_back("first");
        button_.remove_listener(second);  // removed before its turn: skipped
        // A listener added during a click waits for the next one. The second click below therefore
        // hears one such listener, although by then it has added another.
        button_.add_listener([&] { heard_.push_back("added during click"); });
    });
    second = button_.add_listener([&] { heard_.push_back("second"); });
    const Button::ListenerId third = button_.add_listener([&] { heard_.push_back("third"); });

    button_.click();
    EXPECT_EQ(heard_, (std::vector<std::string>{"first", "third"}));

    heard_.clear();
    EXPECT_TRUE(button_.remove_listener(third));
    EXPECT_FALSE(button_.remove_listener(third));
    button_.click();
    EXPECT_EQ(heard_, (std::vector<std::string>{"first", "added during click"}));
}

// After the first listener has run, button_ and object_ refer to destroyed objects. The click must
// still return true without reaching the second listener, and the checks then use only the world
// and the list.
TEST_F(ButtonTest, ListenerThatDestroysTheButtonEndsTheClick) {
    button_.add_listener([&] { world_.destroy_immediate(object_); });
    button_.add_listener([&] { heard_.push_back("after destroy"); });
    EXPECT_TRUE(button_.click());
    EXPECT_TRUE(heard_.empty());
    EXPECT_EQ(world_.find("panel/btn_restart"), nullptr);
}

TEST_F(ButtonTest, SceneCallsReachTheTargetAndCloneIntoTheCopy) {
    Handlers& handlers = panel_.add_component<Handlers>();
    handlers.heard = &heard_;
    // A scene call is data, a target and a message name, so it can be cloned with the object,
    // unlike a listener added in code. It also runs before the listeners.
    button_.calls.push_back({panel_.ref(), "on_click_restart"});
    button_.add_listener([&] { heard_.push_back("listener"); });
    button_.click();
    EXPECT_EQ(heard_, (std::vector<std::string>{"panel.on_click_restart", "listener"}));

    heard_.clear();
    // The whole panel is copied, button included. The call's target lay inside the copied tree, so
    // it must now mean the copy: the click is heard from "copy" alone and not from the original
    // panel.
    engine::SceneObject& copy = world_.instantiate(panel_);
    copy.set_name("copy");
    Button* copied = copy.transform().child(0)->get_component<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->listener_count(), 0u) << "code-added listeners belong to the original";
    copied->click();
    EXPECT_EQ(heard_, (std::vector<std::string>{"copy.on_click_restart"}));
}

TEST(ImageFill, IsClampedToTheUnitRange) {
    // Every ordering comparison with NaN is false, so a plain clamp could let it through; here it
    // has to end up as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::pair<float, float>> cases = {
        {-0.5f, 0.0f}, {0.0f, 0.0f}, {0.9f, 0.9f}, {1.0f, 1.0f}, {1.7f, 1.0f}, {nan, 0.0f},
    };
    Image image;
    for (const auto& [given, shown] : cases) {
        image.set_fill_amount(given);
        EXPECT_EQ(image.fill_amount(), shown) << given;
    }
}

TEST(ImageNativeSize, ResizesToTheSpriteFromTheCatalogue) {
    engine::World world;
    engine::LogCapture log(world.log());
    world.service<engine::SpriteCatalogue>().set_native_size("ui/tips_on", {64.0f, 72.0f});
    engine::SceneObject& tips = world.create_object("tips");
    Image& image = tips.add_component<Image>();

    image.sprite = "ui/tips_on";
    EXPECT_TRUE(image.set_native_size());
    // The test itself added only an Image, so the size must have somewhere to go without the
    // caller supplying a RectTransform.
    ASSERT_NE(tips.get_component<engine::RectTransform>(), nullptr);
    EXPECT_EQ(tips.get_component<engine::RectTransform>()->size, (engine::Vec2{64.0f, 72.0f}));

    // An unknown sprite is reported by the return value and by a log line with its name, and the
    // earlier size stays.
    image.sprite = "ui/unknown";
    EXPECT_FALSE(image.set_native_size());
    EXPECT_EQ(tips.get_component<engine::RectTransform>()->size, (engine::Vec2{64.0f, 72.0f}));
    EXPECT_TRUE(log.contains("ui/unknown"));
}

TEST(SliderValue, StaysInRangeAndNotifiesOnlyChanges) {
    engine::World world;
    Slider& slider = world.create_object("own_slider").add_component<Slider>();
    std::vector<float> heard;
    slider.add_listener([&](float v) { heard.push_back(v); });

    // In the range from 0 to 1 the calls give 0.25, silence, 1 for 3, 0 for -1, and silence again
    // because NaN also becomes the minimum already held.
    slider.set_value(0.25f);
    slider.set_value(0.25f);  // unchanged: silent
    slider.set_value(3.0f);
    slider.set_value(-1.0f);
    slider.set_value(std::numeric_limits<float>::quiet_NaN());  // already at the minimum
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f, 0.0f}));

    heard.clear();
    slider.set_value_without_notify(0.5f);
    EXPECT_EQ(slider.value(), 0.5f);
    // Moving 0.5 up to 10 counts as a change and is notified, so the list begins with 10 and does
    // not hold the silent 0.5.
    slider.set_range(10.0f, 20.0f);  // the value moves into the new range
    EXPECT_EQ(slider.value(), 10.0f);
    // Half of the way from 10 to 20 is 15.
    slider.set_normalized_value(0.5f);
    EXPECT_EQ(slider.value(), 15.0f);
    slider.set_whole_numbers(true);
    // 12.6 is rounded to 13, which is (13 - 10) / 10 = 0.3 of the range.
    slider.set_value(12.6f);
    EXPECT_EQ(slider.value(), 13.0f);
    EXPECT_FLOAT_EQ(slider.normalized_value(), 0.3f);
    EXPECT_EQ(heard, (std::vector<float>{10.0f, 15.0f, 13.0f}));

    slider.set_range(5.0f, 1.0f);  // an upside-down range collapses onto its minimum
    EXPECT_EQ(slider.value(), 5.0f);
    // The collapsed range has no width, so the normalized value is defined as 0 instead of coming
    // from a division by zero.
    EXPECT_EQ(slider.normalized_value(), 0.0f);
}

TEST(CanvasScale, FitsTheReferenceToTheWindow) {
    struct Case {
        engine::Vec2 screen;
        float match;
        float scale;
    };
    // The reference is 1080 by 1920. Match 0 uses the width ratio and 1 the height ratio; between
    // them the ratios are blended as powers, so 2 and 1 at one half give the square root of 2, not
    // 1.5, and 2 and 0.5 cancel to 1. An empty window gives 1.
    const std::vector<Case> cases = {
        {{1080.0f, 1920.0f}, 0.5f, 1.0f}, {{540.0f, 960.0f}, 0.5f, 0.5f},
        {{1080.0f, 3840.0f}, 0.0f, 1.0f}, {{1080.0f, 3840.0f}, 1.0f, 2.0f},
        {{2160.0f, 960.0f}, 0.5f, 1.0f},  {{2160.0f, 1920.0f}, 0.5f, std::sqrt(2.0f)},
        {{0.0f, 0.0f}, 0.5f, 1.0f},
    };
    engine::Canvas canvas;
    for (const Case& c : cases) {
        canvas.match_width_or_height = c.match;
        EXPECT_FLOAT_EQ(canvas.scale_factor(c.screen), c.scale) << c.screen.x << "x" << c.screen.y;
    }
    canvas.match_width_or_height = 0.0f;
    // The scale is 720 / 1080, two thirds, so 1280 pixels of height are 1920 canvas units and the
    // window's centre (360, 640) becomes (540, 960).
    const engine::Vec2 phone{720.0f, 1280.0f};
    EXPECT_EQ(canvas.canvas_size(phone), (engine::Vec2{1080.0f, 1920.0f}));
    const engine::Vec2 p = canvas.screen_to_canvas({360.0f, 640.0f}, phone);
    EXPECT_FLOAT_EQ(p.x, 540.0f);
    EXPECT_FLOAT_EQ(p.y, 960.0f);
    EXPECT_FLOAT_EQ(canvas.canvas_to_screen(p, phone).x, 360.0f);
}

}  // namespace

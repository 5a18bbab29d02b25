#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/ad_overlay.h"
#include "engine/render/screen_layout.h"

namespace engine {

class AdMediation;
class Button;
class World;

// The button a press at a window point lands on: the topmost image, button or
// slider under it (highest canvas, last drawn) takes the press, and the
// nearest button on that object or above it on its canvas answers, if it is
// interactable and enabled. Anything else under the point (a panel, a
// disabled button) keeps the press from the buttons below it. Texts and
// faded-out groups (alpha 0) take no presses. Null when no button answers.
Button* button_at(const World& world, const ScreenLayout& layout, Vec2 window_point);

// The topmost shown object at a window point that takes presses (an image,
// button or slider not faded out), or null where the interface lets a press
// through to the world.
const SceneObject* ui_object_at(const World& world, const ScreenLayout& layout, Vec2 window_point);

// What a press at a window point lands on, as the pointer would deliver it.
struct PressTarget {
    enum class Kind {
        outside,    // the bars beside what the game fills: nobody hears it
        advert,     // a simulated advert takes it
        interface,  // a shown element of the interface takes it (and the world hears it too)
        world,      // nothing of the interface is there: only the world hears it
    };
    Kind kind = Kind::outside;
    const SceneObject* object = nullptr;  // interface: the topmost element there
    Button* button = nullptr;             // interface: the button that answers, if any
};

// Turns the window's pointer (mouse or first finger, in window pixels) into
// what the game hears: a click of the button pressed and released over the
// same button, and the engine pointer (engine::Input, in game pixels) for the
// world. A press on a button reaches the world's pointer too: the level's tap
// handling reads the pointer without asking about widgets, as the game
// expects of its touch input. Presses in the bars beside the game, and on a
// simulated advert, reach neither: the advert takes them.
class UiPointer {
  public:
    explicit UiPointer(World& world) : world_(world) {}

    void set_window_size(Vec2 drawable_pixels) { window_ = drawable_pixels; }
    // The window's edges the interface keeps off (a notch, a home bar).
    void set_safe_insets(const SafeInsets& insets) { insets_ = insets; }
    const SafeInsets& safe_insets() const { return insets_; }
    void set_adverts(AdMediation* adverts) { adverts_ = adverts; }

    void press(Vec2 window_point);
    void move(Vec2 window_point);
    void release(Vec2 window_point);

    PressTarget target_at(Vec2 window_point) const;
    // A press where `target_at` just said it lands (nothing has moved since):
    // one look at what is under the point instead of two.
    void press_at(Vec2 window_point, const PressTarget& target);

    // The button to draw pressed: the one pressed, while the pointer is over it.
    const Button* pressed_button() const;
    ScreenLayout layout() const;

  private:
    AdOverlay::Target overlay_target(Vec2 window_point) const;

    World& world_;
    Vec2 window_;
    SafeInsets insets_;
    AdMediation* adverts_ = nullptr;
    Ref<Button> pressed_;
    bool over_pressed_ = false;
    AdOverlay::Target overlay_pressed_ = AdOverlay::Target::none;
    bool forwarded_ = false;  // the world's pointer heard this press
};

}  // namespace engine

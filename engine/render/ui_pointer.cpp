/*
 * Turns presses, moves and releases in window pixels into advert taps, button clicks and input for
 * the world. A press looks for its target in the advert overlay, then the interface, then the
 * world, and keeps what it found; move and release act on that kept state. Presses on an advert or
 * outside the shown area are not forwarded to the world, but those on the interface are, even when
 * a button takes them. A click or an advert tap needs the release to land on the target that was
 * pressed.
 */
#include "engine/render/ui_pointer.h"

#include <optional>

#include "engine/ads/ad_mediation.h"
#include "engine/core/scene_object.h"
#include "engine/render/ui_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/world/world.h"

namespace engine {

namespace {

// An object with none of these enabled, such as a bare text, lets the press through to what is
// drawn beneath it.
bool takes_presses(const SceneObject& object) {
    for (const auto& component : object.components()) {
        const Component* c = component.get();
        if (!c->enabled()) continue;
        if (dynamic_cast<const Image*>(c) != nullptr || dynamic_cast<const Button*>(c) != nullptr ||
            dynamic_cast<const Slider*>(c) != nullptr)
            return true;
    }
    return false;
}

// Climbs from the hit object to the canvas root, so a picture inside a button presses that button.
// The nearest button decides: if it is disabled or not interactable the answer is null, and a
// button further up is not tried.
Button* answering_button(const UiElement& hit) {
    const SceneObject* root = &hit.canvas->object();
    for (const SceneObject* o = hit.object; o != nullptr; o = o->transform().parent()) {
        if (Button* button = o->get_component<Button>()) {
            return button->interactable && button->is_active_and_enabled() ? button : nullptr;
        }
        // Tested after the lookup, so a button on the canvas object itself still counts.
        if (o == root) break;
    }
    return nullptr;
}

}  // namespace

namespace {

std::optional<UiElement> element_at(const World& world, const ScreenLayout& layout, Vec2 window_point) {
    if (!layout.in_shown(window_point)) return std::nullopt;
    // Laid out with no pressed button, so the hit area keeps its full size: a button 100 pixels
    // wide may be drawn at 94 while held, yet its rim still answers.
    const std::vector<UiElement> elements = lay_out_ui(world, layout, nullptr);
    // Elements come in drawing order, so walking backwards meets the topmost first.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (it->group_alpha <= 0.0f || !takes_presses(*it->object)) continue;
        if (element_contains(*it, window_point)) return *it;
    }
    return std::nullopt;
}

}  // namespace

// Null also when the topmost hit has no answering button: an image lying over a button blocks it.
Button* button_at(const World& world, const ScreenLayout& layout, Vec2 window_point) {
    const std::optional<UiElement> hit = element_at(world, layout, window_point);
    return hit ? answering_button(*hit) : nullptr;
}

const SceneObject* ui_object_at(const World& world, const ScreenLayout& layout, Vec2 window_point) {
    const std::optional<UiElement> hit = element_at(world, layout, window_point);
    return hit ? hit->object : nullptr;
}

PressTarget UiPointer::target_at(Vec2 p) const {
    if (overlay_target(p) != AdOverlay::Target::none) return {PressTarget::Kind::advert};
    const ScreenLayout now = layout();
    if (!now.in_shown(p)) return {PressTarget::Kind::outside};
    const std::optional<UiElement> hit = element_at(world_, now, p);
    if (!hit) return {PressTarget::Kind::world};
    return {PressTarget::Kind::interface, hit->object, answering_button(*hit)};
}

ScreenLayout UiPointer::layout() const {
    return ScreenLayout::fit(window_, world_.screen_size(), insets_);
}

AdOverlay::Target UiPointer::overlay_target(Vec2 p) const {
    if (adverts_ == nullptr) return AdOverlay::Target::none;
    return lay_out_ad_overlay(*adverts_, layout()).target_at(p);
}

void UiPointer::press(Vec2 p) {
    press_at(p, target_at(p));
}

void UiPointer::press_at(Vec2 p, const PressTarget& target) {
    // Clears whatever an earlier press left behind, in case no release followed it.
    pressed_ = Ref<Button>();
    over_pressed_ = false;
    forwarded_ = false;
    overlay_pressed_ = AdOverlay::Target::none;
    switch (target.kind) {
        case PressTarget::Kind::outside:
            return;
        case PressTarget::Kind::advert:
            // The target carries only its kind, so the exact part of the overlay is looked up
            // again from the point.
            overlay_pressed_ = overlay_target(p);
            return;
        case PressTarget::Kind::interface:
            if (target.button != nullptr) {
                pressed_ = Ref<Button>(target.button);
                over_pressed_ = true;
            }
            break;
        case PressTarget::Kind::world:
            break;
    }
    world_.input().press(layout().window_to_game(p));
    forwarded_ = true;
}

void UiPointer::move(Vec2 p) {
    // Sliding off keeps pressed_, so sliding back onto the same button counts as over it again.
    if (Button* button = pressed_.get()) over_pressed_ = button_at(world_, layout(), p) == button;
    if (forwarded_) world_.input().move(layout().window_to_game(p));
}

void UiPointer::release(Vec2 p) {
    const AdOverlay::Target pressed_target = overlay_pressed_;
    overlay_pressed_ = AdOverlay::Target::none;
    if (pressed_target != AdOverlay::Target::none) {
        if (adverts_ != nullptr && overlay_target(p) == pressed_target)
            tap_ad_overlay(*adverts_, pressed_target);
        // An advert press was never forwarded, so the world gets no release for it.
        return;
    }
    // Copied and cleared first, so the pointer no longer holds the button when the world's release
    // and the click run.
    Ref<Button> pressed = pressed_;
    pressed_ = Ref<Button>();
    over_pressed_ = false;
    const ScreenLayout now = layout();
    if (forwarded_) world_.input().release(now.window_to_game(p));
    forwarded_ = false;
    // Looked up again: the press may have moved or hidden what was under it.
    if (Button* button = pressed.get(); button != nullptr && button_at(world_, now, p) == button)
        button->click();
}

// Null while the pointer is off the button, even though the press is still held.
const Button* UiPointer::pressed_button() const {
    return over_pressed_ ? pressed_.get() : nullptr;
}

}  // namespace engine

/*
 * Counts quick taps on an invisible button and, at the right count, places a copy of the about
 * panel on the topmost enabled canvas. The state between taps is just the running count and the
 * time of the last tap, both reset in awake.
 */
#include "game/menus/touch_co.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/world/world.h"

namespace Quillon {
namespace {

// The canvas drawn on top: greatest sorting layer, then greatest sorting
// order; on a tie the first found.
engine::Canvas* top_canvas(const engine::World& world) {
    engine::Canvas* top = nullptr;
    for (engine::Canvas* canvas : world.find_components<engine::Canvas>()) {
        if (!canvas->enabled()) continue;
        // The layer outranks the order: layer 1 with order 0 beats layer 0 with order 50.
        if (top == nullptr || canvas->sorting_layer > top->sorting_layer ||
            (canvas->sorting_layer == top->sorting_layer && canvas->sorting_order > top->sorting_order)) {
            top = canvas;
        }
    }
    return top;
}

}  // namespace

void TouchCo::awake() {
    mNum = 0;
    _laseTime = static_cast<float>(world().clock().real_time());
    // Zero alpha hides the image while the object and its button stay active.
    if (auto* image = object().get_component<engine::Image>())
        image->color = engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
    if (auto* button = object().get_component<engine::Button>()) {
        button->add_listener([self = engine::Ref<TouchCo>(this)] {
            if (TouchCo* trigger = self.get()) trigger->TouchDown();
        });
    }
}

void TouchCo::TouchDown() {
    const auto now = static_cast<float>(world().clock().real_time());
    // Taps at 10.0, 10.4 and 10.8 give 0, 1 and 2; one at 11.5 starts again at 0. A gap of exactly
    // half a second still continues the series.
    mNum = now - _laseTime > kQuickTapSeconds ? 0 : mNum + 1;
    _laseTime = now;
    // Testing for equality opens one panel per series, since a tenth quick tap makes the count 9.
    if (mNum == kOpeningTap) open_about_panel();
}

void TouchCo::open_about_panel() {
    engine::SceneObject* about = _aboutPrefab.get();
    engine::Canvas* canvas = top_canvas(world());
    if (about == nullptr || canvas == nullptr) {
        world().log().warning("the about panel needs its template and an active canvas");
        return;
    }
    engine::SceneObject& panel = world().instantiate(*about, &canvas->object());
    panel.set_active(true);
}

void TouchCo::remap_references(const engine::CloneMap& map) {
    map.remap(_aboutPrefab);
}

}  // namespace Quillon

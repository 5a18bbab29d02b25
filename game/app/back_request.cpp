#include "game/app/back_request.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/ui_layout.h"
#include "engine/render/ui_pointer.h"
#include "engine/ui/button.h"
#include "engine/world/world.h"
#include "game/menus/about_co.h"

namespace Quillon {
namespace {

// What a back asks for, most wanted first: a panel's or dialog's own close,
// then the way home a level's HUD and result screens show.
constexpr std::array<std::string_view, 2> kBackHandlers{"on_click_close", "on_click_main"};

bool calls_handler(const engine::Button& button, std::string_view handler) {
    return std::any_of(button.calls.begin(), button.calls.end(),
                       [&](const engine::ButtonCall& call) { return call.handler == handler; });
}

// The window point a finger would press `button` at, if it is what answers there.
std::optional<engine::Vec2> reachable_centre(engine::World& world, const engine::UiPointer& pointer,
                                             engine::Button& button) {
    if (!button.interactable || !button.enabled() || !button.object().active_in_hierarchy())
        return std::nullopt;
    const std::optional<engine::Vec2> centre = engine::ui_centre_of(world, pointer.layout(), button.object());
    if (!centre) return std::nullopt;
    const engine::PressTarget target = pointer.target_at(*centre);
    if (target.kind != engine::PressTarget::Kind::interface || target.button != &button) return std::nullopt;
    return centre;
}

void press_at(engine::UiPointer& pointer, engine::Vec2 at) {
    pointer.press(at);
    pointer.release(at);
}

}  // namespace

bool press_back(engine::World& world, engine::UiPointer& pointer) {
    // The about panel closes on a tap anywhere on it: it is a button of its own.
    for (AboutCo* about : world.find_components<AboutCo>()) {
        if (auto* button = about->object().get_component<engine::Button>()) {
            if (const auto at = reachable_centre(world, pointer, *button)) {
                press_at(pointer, *at);
                return true;
            }
        }
    }
    const std::vector<engine::Button*> buttons = world.find_components<engine::Button>();
    for (std::string_view handler : kBackHandlers) {
        for (engine::Button* button : buttons) {
            if (!calls_handler(*button, handler)) continue;
            if (const auto at = reachable_centre(world, pointer, *button)) {
                press_at(pointer, *at);
                return true;
            }
        }
    }
    return false;
}

}  // namespace Quillon

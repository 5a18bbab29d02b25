/*
 * Fits one toast to the screen width when it starts, and removes its object on request. The
 * request comes in by name through on_message and starts a routine that does the removal.
 */
#include "game/menus/dialog_item_helper.h"

#include <array>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/world.h"
#include "game/services/component_calls.h"

namespace Quillon {

void DialogItemHelper::start() {
    auto* rect = object().get_component<engine::RectTransform>();
    if (rect == nullptr) rect = &object().add_component<engine::RectTransform>();
    rect->size = engine::Vec2{world().screen_size().x, kHeight};
    transform().set_local_position(engine::Vec3{});
}

void DialogItemHelper::destroy_self() {
    // The routine waits for a physics step before destroy_immediate, so the object outlives the
    // call that asked for its removal.
    start_routine(destroy_later());
}

engine::Routine DialogItemHelper::destroy_later() {
    co_await engine::next_physics_step();
    world().destroy_immediate(object());
}

bool DialogItemHelper::on_message(std::string_view name) {
    static constexpr std::array<NamedHandler<DialogItemHelper>, 1> kHandlers{{
        {"destroy_self", &DialogItemHelper::destroy_self},
    }};
    return call_named_handler(*this, name, kHandlers);
}

}  // namespace Quillon

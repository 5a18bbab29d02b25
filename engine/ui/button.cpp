/*
 * Carries out a click by sending the scene's messages first and invoking the code listeners
 * second, watching throughout for the button's own destruction.
 */
#include "engine/ui/button.h"

#include "engine/core/clone_map.h"
#include "engine/core/scene_object.h"

namespace engine {

bool Button::click() {
    if (!interactable || !is_active_and_enabled()) return false;
    const Ref<Button> self(this);
    // Copied: a handler may destroy this button, and its calls with it.
    const std::vector<ButtonCall> scene_calls = calls;
    for (const ButtonCall& call : scene_calls) {
        if (SceneObject* target = call.target.get()) {
            if (call.argument.empty()) {
                target->send_message(call.handler);
            } else {
                target->send_message(call.handler, call.argument);
            }
        }
        // Checked even when the target was gone, since listeners_ below is a member and must not
        // be touched once the button is destroyed.
        if (!self) return true;
    }
    listeners_.invoke([&self] { return static_cast<bool>(self); });
    return true;
}

void Button::remap_references(const CloneMap& map) {
    for (ButtonCall& call : calls) map.remap(call.target);
}

}  // namespace engine

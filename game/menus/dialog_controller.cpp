/*
 * Shows toast messages by cloning a template object under the controller's own object. start
 * publishes the component through the static instance, and show_dialog_if_any reads it, so a
 * caller needs only the world and a text.
 */
#include "game/menus/dialog_controller.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"

namespace Quillon {

engine::Ref<DialogController> DialogController::instance;

void DialogController::start() {
    instance = engine::Ref<DialogController>(this);
    world().keep_across_scene_loads(object());
}

void DialogController::on_destroy() {
    // Another controller may have taken over instance in the meantime, so it is cleared only while
    // it still points here.
    if (instance.get() == this) instance = nullptr;
}

void DialogController::show_dialog(std::string_view str) {
    engine::SceneObject* item_template = dialog_item.get();
    if (item_template == nullptr) {
        world().log().error("the dialog service has no message template; not shown: " + std::string(str));
        return;
    }
    engine::SceneObject& item = world().instantiate(*item_template, &object());
    // The text is filled in before set_active; a clone that lacks "Tips" or its Text is still
    // shown, with the template's wording.
    if (engine::SceneObject* tips = item.transform().find("Tips")) {
        if (auto* text = tips->get_component<engine::Text>()) text->text = std::string(str);
    }
    item.set_active(true);
}

void DialogController::remap_references(const engine::CloneMap& map) {
    map.remap(dialog_item);
}

void show_dialog_if_any(engine::World& world, std::string_view text) {
    if (DialogController* dialogs = DialogController::instance.get()) {
        dialogs->show_dialog(text);
    } else {
        world.log().warning("no dialog service; not shown: " + std::string(text));
    }
}

}  // namespace Quillon

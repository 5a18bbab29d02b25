/*
 * Fills in the version text at once but arms the button late: start launches init_later, which
 * waits and then calls OnInit to add the listener that destroys the panel.
 */
#include "game/menus/about_co.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/services/ad_manager.h"

namespace Quillon {

void AboutCo::start() {
    start_routine(init_later());
    if (engine::Text* version = _verText.get()) version->text = AdManager::Instance(world()).sdkVer;
}

engine::Routine AboutCo::init_later() {
    co_await engine::wait_real_seconds(kCloseDelaySeconds);
    OnInit();
}

void AboutCo::OnInit() {
    if (auto* button = object().get_component<engine::Button>()) {
        // Holds a Ref rather than `this`, so a click that arrives after the panel is gone does
        // nothing.
        button->add_listener([self = engine::Ref<AboutCo>(this)] {
            if (AboutCo* panel = self.get()) panel->onClickBtn();
        });
    }
}

void AboutCo::onClickBtn() {
    world().destroy(object());
}

void AboutCo::remap_references(const engine::CloneMap& map) {
    map.remap(_verText);
}

}  // namespace Quillon

/*
 * Sells the removal of adverts and applies it. purchase_remove_ads asks the store, and the answer
 * arrives in a callback: success goes through the panel if it still exists, which also plays its
 * closing animation, and otherwise through grant_remove_ads. Both ways hide the banner, save the
 * flag and then update the button of whichever screen is present.
 */
#include "game/screens/remove_ad_helper.h"

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "engine/store/simulated_store.h"
#include "engine/world/world.h"
#include "game/data/quillon.h"
#include "game/menus/dialog_controller.h"
#include "game/menus/main_menu.h"
#include "game/screens/game_ui_controller.h"
#include "game/services/component_calls.h"

namespace Quillon {
namespace {

void hide_banner_and_record(engine::World& world) {
    ads_and_analytics(world).bannerVisible(false);
    PlayerData& data = player_data();
    data.remove_ads = true;
    data.save();
}

// The main menu first (of class Main, else of class MainController, so that
// a menu of either kind hides its button); in a level the HUD.
void hide_remove_ad_buttons() {
    // Only the first instance found is updated, so a HUD is reached only when neither kind of menu
    // exists.
    if (Main* menu = Main::instance.get()) {
        menu->update_remove_ad_btn();
    } else if (MainController* controller = MainController::instance.get()) {
        controller->update_remove_ad_btn();
    } else if (GameUIController* hud = GameUIController::instance.get()) {
        hud->update_remove_ad();
    }
}

}  // namespace

void grant_remove_ads(engine::World& world) {
    // Without a Holder the function returns before it touches the banner, the player data or the
    // buttons.
    if (Holder::instance.get() == nullptr) return;
    hide_banner_and_record(world);
    hide_remove_ad_buttons();
}

engine::Animator* RemoveAdHelper::animator() const {
    return object().get_component<engine::Animator>();
}

void RemoveAdHelper::on_click_remove_ad() {
    play_sound(Quillon::main_click);
}

void RemoveAdHelper::on_click_close() {
    play_sound(Quillon::main_click);
}

void RemoveAdHelper::on_remove_ad_success() {
    hide_banner_and_record(world());
    if (engine::Animator* panel = animator()) panel->play("removeAdTipsOut");
    hide_remove_ad_buttons();
}

void RemoveAdHelper::purchase_remove_ads() {
    // A player who already has the removal is not sent to the store again.
    if (player_data().remove_ads) return;
    engine::World& w = world();
    // The panel may be destroyed while the store is working, so the callback holds it through a
    // Ref and checks it on arrival. The world is captured by plain reference and must still exist
    // when the answer comes.
    w.service<engine::SimulatedStore>().purchase(
        kProductId, [&w, self = engine::Ref<RemoveAdHelper>(this)](engine::PurchaseOutcome outcome) {
            RemoveAdHelper* panel = self.get();
            switch (outcome) {
                case engine::PurchaseOutcome::success:
                    if (panel != nullptr) {
                        panel->on_remove_ad_success();
                    } else {
                        grant_remove_ads(w);
                    }
                    break;
                case engine::PurchaseOutcome::failure:
                    // The dialog goes through the world and not the panel, so the failure can be
                    // told even after the panel is gone.
                    show_dialog_if_any(w, kPurchaseFailedText);
                    break;
                case engine::PurchaseOutcome::cancelled:
                    break;
            }
        });
}

bool RemoveAdHelper::on_message(std::string_view name) {
    // on_remove_ad_success can also be called by name, which grants the removal without asking the
    // store.
    static constexpr std::array<NamedHandler<RemoveAdHelper>, 4> kHandlers{{
        {"on_click_remove_ad", &RemoveAdHelper::on_click_remove_ad},
        {"on_click_close", &RemoveAdHelper::on_click_close},
        {"on_remove_ad_success", &RemoveAdHelper::on_remove_ad_success},
        {"purchase_remove_ads", &RemoveAdHelper::purchase_remove_ads},
    }};
    return call_named_handler(*this, name, kHandlers);
}

}  // namespace Quillon

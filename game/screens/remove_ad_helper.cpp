#include "game/screens/remove_ad_helper.h"

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "game/data/quillon.h"
#include "game/screens/game_ui_controller.h"
#include "game/screens/screen_calls.h"

namespace Quillon {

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
    ads_and_analytics(world()).bannerVisible(false);
    PlayerData& data = player_data();
    data.remove_ads = true;
    data.save();
    if (engine::Animator* panel = animator()) panel->play("removeAdTipsOut");
    // The main menu's panel tells the menu first (Main.instance, with the
    // menus); in a level the HUD hides its button.
    if (GameUIController* hud = GameUIController::instance.get()) hud->update_remove_ad();
}

bool RemoveAdHelper::on_message(std::string_view name) {
    static constexpr std::array<NamedHandler<RemoveAdHelper>, 3> kHandlers{{
        {"on_click_remove_ad", &RemoveAdHelper::on_click_remove_ad},
        {"on_click_close", &RemoveAdHelper::on_click_close},
        {"on_remove_ad_success", &RemoveAdHelper::on_remove_ad_success},
    }};
    return call_named_handler(*this, name, kHandlers);
}

}  // namespace Quillon

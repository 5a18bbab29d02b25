/*
 * Looks up the HUD and the tutorial afresh on each call, so callers must check for null; the boss
 * meter is reached through the HUD.
 */
#include "game/hero/hero_context.h"

#include "game/opponents/boss_fight_helper.h"
#include "game/screens/game_ui_controller.h"
#include "game/screens/guide_controller.h"

namespace Quillon::hero_context {

GameUIController* hud() {
    return GameUIController::instance.get();
}

bossFightHelper* boss_meter() {
    GameUIController* ui = hud();
    return ui != nullptr ? ui->helper.get() : nullptr;
}

GuideController* tutorial() {
    return GuideController::instance.get();
}

}  // namespace Quillon::hero_context

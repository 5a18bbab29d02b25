/*
 * Passes a touch by the player on to the hero's click_marshal; other tags or a missing hero do
 * nothing.
 */
#include "game/opponents/marshal_point.h"

#include "game/hero/player_controller.h"
#include "game/opponents/opponent_context.h"

namespace Quillon {

void MarshalPoint::on_trigger_enter(const engine::Contact& contact) {
    if (contact.other_tag != "player") return;
    if (PlayerController* hero = opponent_context::hero()) hero->click_marshal();
}

}  // namespace Quillon

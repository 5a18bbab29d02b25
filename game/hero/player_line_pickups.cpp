// Props and captives touched on a line-mode route: the prop or captive
// reports the touch, the hero applies it and then plans its next route.

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/data/base_helper.h"
#include "game/data/quillon.h"
#include "game/hero/hero_context.h"
#include "game/hero/player_controller.h"
#include "game/hero/power_math.h"
#include "game/level/game_controller.h"
#include "game/opponents/props.h"

namespace Quillon {

using hero_context::names;

// The power changes at once, before any animation, and then the outcomes part ways. A trap returns
// early, without stopping the squad or planning a new route. The other types, WEAKEN and MACHINE
// included, stop the squad, celebrate and replan in on_pick_up_prop_finished, even where the power
// did not change.
void PlayerController::get_item(Props& prop) {
    check_fx_with_line = false;
    bool trap = false;
    switch (prop.prop_type) {
        case PropType::DOUBLE:
            combat_effectiveness = multiply_power(combat_effectiveness, prop.double_zoom);
            show_pop_up(signed_text("X", prop.double_zoom));
            break;
        case PropType::INCREASE:
            combat_effectiveness = add_power(combat_effectiveness, prop.increase_zoom);
            show_pop_up(signed_text("+", prop.increase_zoom));
            break;
        case PropType::TRAPINCREASE:
            hero_context::play_sound(Quillon::brock);
            combat_effectiveness = subtract_power(combat_effectiveness, prop.trap_zoom);
            show_pop_up(signed_text("-", prop.trap_zoom));
            trap = true;
            break;
        case PropType::TRAPDOUBLE:
            hero_context::play_sound(Quillon::boom);
            combat_effectiveness /= 2;
            show_pop_up("-50%");
            trap = true;
            break;
        case PropType::WEAKEN:
        case PropType::MACHINE:
            break;
    }
    update_combat_effectiveness();

    // A trap costs a soldier and the hero walks on along its route.
    if (trap) {
        // With an empty squad the trap costs power only.
        if (squad_size() > 0) soldier_be_trap();
        return;
    }
    hero_context::play_sound(Quillon::save);
    cancel_soldier();
    play_standby();
    // Copies the hero's standby flag as it stands at this call, so a change to that flag has to be
    // made earlier.
    synchronization_soldier_standby();
    play_random_once(names().player_war_success_or_get_item_celebrate_animation_name);
    then_when_complete(&PlayerController::on_pick_up_prop_finished);
}

void PlayerController::on_pick_up_prop_finished() {
    stop_listening();
    if (GameController* level = hero_context::level()) level->show_eff(position());
    play_standby();
    synchronization_soldier_standby();
    update_line_mode_target_message();
    plan_again();
}

// First of three steps chained by animation completions: this one stops the squad and starts the
// pick-up, the next adds the power and the soldier, the last replans. The completion steps take no
// arguments, so the amount and the captive wait in save_soldier_with_line_mode and save_target.
void PlayerController::save_soldier_ass(std::int32_t add, engine::SceneObject& target) {
    check_fx_with_line = false;
    cancel_soldier();
    hero_context::play_sound(Quillon::save);
    save_target = &target;
    play_standby();
    synchronization_soldier_standby();
    save_soldier_with_line_mode = add;
    play_random_once(names().player_get_item_animation_name);
    then_when_complete(&PlayerController::on_save_soldier_ass_finished);
}

void PlayerController::on_save_soldier_ass_finished() {
    stop_listening();
    if (GameController* level = hero_context::level()) level->show_eff(position());
    // The new power is stored here, but update_combat_effectiveness runs only in the next step,
    // once the celebration is over.
    combat_effectiveness = add_power(combat_effectiveness, save_soldier_with_line_mode);
    show_pop_up(signed_text("+", save_soldier_with_line_mode));
    // Gone from "Item" before the next planning.
    if (engine::SceneObject* captive = save_target.get()) world().destroy_immediate(*captive);
    save_target = nullptr;
    increase_soldier_in_line_mode();
    play_random_once(names().player_war_success_or_get_item_celebrate_animation_name);
    then_when_complete(&PlayerController::on_save_soldier_add_success_finished);
}

void PlayerController::on_save_soldier_add_success_finished() {
    stop_listening();
    play_standby();
    synchronization_soldier_standby();
    update_combat_effectiveness();
    update_line_mode_target_message();
    plan_again();
}

void PlayerController::increase_soldier_in_line_mode() {
    // Squads of 0 to 3 grow by one. A full squad of four gains only the power added before this
    // call.
    if (squad_size() <= 3) add_soldier();
}

void PlayerController::plan_again() {
    GameController* level = hero_context::level();
    // The last target taken has won the level: the celebration under way
    // leads to the won screen, and a walk to a marshal point would cut it off.
    if (level != nullptr && level->is_win) return;
    // The order matters: check_marshal_point is tried only when check_path returned false, and
    // touch is given back only when both did. Without a level both may still run, but there is
    // nothing to unlock.
    if (!check_path() && !check_marshal_point() && level != nullptr) level->can_touch = true;
}

}  // namespace Quillon

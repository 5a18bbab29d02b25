// Props and captives met on a checkpoint in the default mode.

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/data/base_helper.h"
#include "game/data/quillon.h"
#include "game/hero/hero_context.h"
#include "game/hero/player_controller.h"
#include "game/hero/power_math.h"
#include "game/level/check_point.h"
#include "game/opponents/own_unit_helper.h"
#include "game/opponents/props.h"

namespace Quillon {

using hero_context::names;
using hero_context::thing_on;

// Traps and machines are settled within this call. DOUBLE and INCREASE only start an animation
// here, and on_get_item_success applies them later, so until then the prop has to stay on the
// checkpoint.
void PlayerController::meet_prop(CheckPoint& point) {
    const Props* prop = thing_on<Props>(point, "Prop");
    if (prop == nullptr) {
        world().log().warning("hero: a PROPS checkpoint without a prop");
        return;
    }
    switch (prop->prop_type) {
        case PropType::TRAPINCREASE:
            hero_context::play_sound(Quillon::brock);
            combat_effectiveness = subtract_power(combat_effectiveness, prop->trap_zoom);
            show_pop_up(signed_text("-", prop->trap_zoom));
            point.show_fight_smoke();
            if (squad_size() > 0) soldier_be_trap();
            // Comes after the last read of prop, which points at a component on this checkpoint.
            point.remove_prop();
            // Clamps the power at 0: a trap never kills the hero in this mode.
            occupy_check_point(false);
            return;
        case PropType::TRAPDOUBLE:
            hero_context::play_sound(Quillon::boom);
            combat_effectiveness /= 2;
            show_pop_up("-50%");
            if (squad_size() > 0) soldier_be_trap();
            point.remove_prop();
            occupy_check_point(false);
            return;
        case PropType::WEAKEN:
            // The only known type that neither removes the prop nor occupies the checkpoint here;
            // delivery_to_boss takes over from this point.
            delivery_to_boss();
            return;
        case PropType::MACHINE:
            // The machine is switched on and stays in place: this branch occupies the checkpoint
            // without calling remove_prop.
            point.active_machine();
            occupy_check_point(false);
            return;
        case PropType::DOUBLE:
        case PropType::INCREASE:
            hero_context::play_sound(Quillon::save);
            play_random_once(names().player_get_item_animation_name);
            then_when_complete(&PlayerController::on_get_item_success);
            return;
    }
    // A type number the game does not know: ignored.
}

// Second half of a pick-up. It takes no arguments, so it finds the checkpoint again through
// stand_check_point and the prop through the checkpoint. If the checkpoint is gone, nothing
// happens; if only the prop is gone, the power stays as it was but the checkpoint is still
// occupied.
void PlayerController::on_get_item_success() {
    stop_listening();
    CheckPoint* point = stand_check_point.get();
    if (point == nullptr) return;
    point->show_click_success();
    if (const Props* prop = thing_on<Props>(*point, "Prop")) {
        if (prop->prop_type == PropType::INCREASE) {
            combat_effectiveness = add_power(combat_effectiveness, prop->increase_zoom);
            show_pop_up(signed_text("+", prop->increase_zoom));
        } else if (prop->prop_type == PropType::DOUBLE) {
            combat_effectiveness = multiply_power(combat_effectiveness, prop->double_zoom);
            show_pop_up(signed_text("X", prop->double_zoom));
        }
    }
    point->remove_prop();
    occupy_check_point(false);
}

// Starts one of two chains. A princess leads to save_princess_ass, where her own celebration
// drives the rest. A soldier leads through save_soldier_finished and a celebration to
// on_celebrate_save_soldier_finished. The sound plays even when no unit is found, and any other
// unit type starts no chain.
void PlayerController::meet_captive(CheckPoint& point) {
    const OwnUnitHelper* unit = thing_on<OwnUnitHelper>(point, "Soldier");
    hero_context::play_sound(Quillon::save);
    if (unit == nullptr) return;
    if (unit->own_type == OwnUnitType::PRINCESS) {
        look_at_princess();
        play_random_once(names().player_get_item_animation_name);
        then_when_complete(&PlayerController::save_princess_ass);
    } else if (unit->own_type == OwnUnitType::SOLDIER) {
        play_random_once(names().player_get_item_animation_name);
        then_when_complete(&PlayerController::save_soldier_finished);
    }
}

void PlayerController::look_at_princess() {
    // A fixed side: the princess's position is not consulted.
    face(true);
}

void PlayerController::save_princess_ass() {
    stop_listening();
    // A loop with no completion step attached, because the next step is called by the princess and
    // not by the hero's animation.
    play_random_loop(names().player_war_success_or_get_item_celebrate_animation_name);
    CheckPoint* point = stand_check_point.get();
    OwnUnitHelper* princess = point != nullptr ? thing_on<OwnUnitHelper>(*point, "Soldier") : nullptr;
    // She calls save_princess_ass_finished, and celebrate once her animation has played through.
    if (princess != nullptr) princess->celebrate_save_my_ass();
}

void PlayerController::save_princess_ass_finished() {
    // The checkpoint's own step only (flag, marker, sound): the level is won
    // by the princess's celebration, not by the hero's occupation.
    if (CheckPoint* point = stand_check_point.get()) point->occupy_check_point(false);
}

void PlayerController::save_soldier_finished() {
    stop_listening();
    CheckPoint* point = stand_check_point.get();
    if (point == nullptr) return;
    // The bonus has to be read before remove_soldier below. Without a unit the power stays the
    // same, yet a soldier still joins and the checkpoint is cleared.
    if (const OwnUnitHelper* unit = thing_on<OwnUnitHelper>(*point, "Soldier")) {
        combat_effectiveness = add_power(combat_effectiveness, unit->own_increase_zoom);
        update_combat_effectiveness();
        show_pop_up(signed_text("+", unit->own_increase_zoom));
    }
    increase_soldier();
    point->remove_soldier();
    celebrate_save_soldier();
}

void PlayerController::increase_soldier() {
    if (CheckPoint* point = stand_check_point.get()) point->hide_me_can_go();
    // With four soldiers already in the squad add_soldier does nothing, so the rescue then brings
    // only its power bonus.
    add_soldier();
}

void PlayerController::celebrate_save_soldier() {
    play_random_once(names().player_war_success_or_get_item_celebrate_animation_name);
    then_when_complete(&PlayerController::on_celebrate_save_soldier_finished);
}

// Last step of a soldier's rescue. The checkpoint is occupied only now, so whatever the occupation
// sets off cannot cut into the celebration.
void PlayerController::on_celebrate_save_soldier_finished() {
    stop_listening();
    start_idling();
    play_standby();
    occupy_check_point(false);
}

}  // namespace Quillon

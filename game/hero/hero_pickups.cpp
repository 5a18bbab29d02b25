/*
 * Applies what a prop or a captive does to the hero's power and squad. Traps and machines act at
 * once, while power-ups and captives first play an animation and act in the handler it names.
 * Handlers take the checkpoint from stand_check_point and look up what stands on it again. Amounts
 * are read before the prop or soldier is removed, and the occupation comes last, since it shows
 * the power and may win the level.
 */
#include "game/hero/hero_pickups.h"

#include "engine/core/scene_object.h"
#include "engine/world/world.h"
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

void HeroPickups::meet_prop(CheckPoint& point) {
    PlayerController& h = hero();
    const Props* prop = thing_on<Props>(point, "Prop");
    // Without a prop there is nothing to apply, and the checkpoint stays unoccupied.
    if (prop == nullptr) {
        h.world().log().warning("hero: a PROPS checkpoint without a prop");
        return;
    }
    switch (prop->prop_type) {
        case PropType::TRAPINCREASE:
            hero_context::play_sound(Quillon::brock);
            h.combat_effectiveness = subtract_power(h.combat_effectiveness, prop->trap_zoom);
            // The pop-up names the trap's full amount even if the hero had less: a power of 3
            // against a trap of 10 pops up 10 and ends at 0.
            h.power_label().pop_up(signed_text("-", prop->trap_zoom));
            point.show_fight_smoke();
            if (h.squad_size() > 0) h.soldier_be_trap();
            point.remove_prop();
            // Clamps the power at 0: a trap never kills the hero in this mode.
            h.occupy_check_point(false);
            return;
        case PropType::TRAPDOUBLE:
            hero_context::play_sound(Quillon::boom);
            // Whole-number division drops the remainder: 7 becomes 3, and 1 becomes 0.
            h.combat_effectiveness /= 2;
            h.power_label().pop_up("-50%");
            if (h.squad_size() > 0) h.soldier_be_trap();
            point.remove_prop();
            h.occupy_check_point(false);
            return;
        case PropType::WEAKEN:
            // The visit is not closed here: the delivery takes over, with the prop still in place
            // and the checkpoint not yet occupied.
            h.delivery_to_boss();
            return;
        case PropType::MACHINE:
            // The prop stays, as only its machine is switched on.
            point.active_machine();
            h.occupy_check_point(false);
            return;
        case PropType::DOUBLE:
        case PropType::INCREASE:
            // Both power-ups look the same until the animation ends; on_get_item_success then
            // tells them apart and changes the power.
            hero_context::play_sound(Quillon::save);
            h.animation().play_random_once(names().player_get_item_animation_name);
            h.animation().then_when_complete(&PlayerController::on_get_item_success);
            return;
    }
    // A type number the game does not know: ignored.
}

void HeroPickups::on_get_item_success() {
    PlayerController& h = hero();
    h.animation().stop_listening();
    CheckPoint* point = h.stand_check_point.get();
    if (point == nullptr) return;
    point->show_click_success();
    // If the prop is gone by now the power stays unchanged, but the checkpoint is still cleared
    // and occupied.
    if (const Props* prop = thing_on<Props>(*point, "Prop")) {
        if (prop->prop_type == PropType::INCREASE) {
            h.combat_effectiveness = add_power(h.combat_effectiveness, prop->increase_zoom);
            h.power_label().pop_up(signed_text("+", prop->increase_zoom));
        } else if (prop->prop_type == PropType::DOUBLE) {
            h.combat_effectiveness = multiply_power(h.combat_effectiveness, prop->double_zoom);
            h.power_label().pop_up(signed_text("X", prop->double_zoom));
        }
    }
    // The prop's fields must not be read after this. The occupation that follows brings the shown
    // number up to date.
    point->remove_prop();
    h.occupy_check_point(false);
}

// Both kinds of captive start with the same animation and differ in the handler. The sound plays
// even if no unit is found, but then nothing else happens.
void HeroPickups::meet_captive(CheckPoint& point) {
    PlayerController& h = hero();
    const OwnUnitHelper* unit = thing_on<OwnUnitHelper>(point, "Soldier");
    hero_context::play_sound(Quillon::save);
    if (unit == nullptr) return;
    if (unit->own_type == OwnUnitType::PRINCESS) {
        // Turns the hero towards positive x before the animation starts.
        h.look_at_princess();
        h.animation().play_random_once(names().player_get_item_animation_name);
        h.animation().then_when_complete(&PlayerController::save_princess_ass);
    } else if (unit->own_type == OwnUnitType::SOLDIER) {
        h.animation().play_random_once(names().player_get_item_animation_name);
        h.animation().then_when_complete(&PlayerController::save_soldier_finished);
    }
}

void HeroPickups::look_at_princess() {
    hero().animation().face(true);
}

void HeroPickups::save_princess_ass() {
    PlayerController& h = hero();
    h.animation().stop_listening();
    // A loop with no handler of its own: the hero goes on celebrating while the princess's
    // animation decides when the level is won.
    h.animation().play_random_loop(names().player_war_success_or_get_item_celebrate_animation_name);
    CheckPoint* point = h.stand_check_point.get();
    OwnUnitHelper* princess = point != nullptr ? thing_on<OwnUnitHelper>(*point, "Soldier") : nullptr;
    // She calls save_princess_ass_finished, and celebrate once her animation has played through.
    if (princess != nullptr) princess->celebrate_save_my_ass();
}

void HeroPickups::save_princess_ass_finished() {
    // The checkpoint's own step only (flag, marker, sound): the level is won
    // by the princess's celebration, not by the hero's occupation.
    if (CheckPoint* point = hero().stand_check_point.get()) point->occupy_check_point(false);
}

void HeroPickups::save_soldier_finished() {
    PlayerController& h = hero();
    h.animation().stop_listening();
    CheckPoint* point = h.stand_check_point.get();
    if (point == nullptr) return;
    if (const OwnUnitHelper* unit = thing_on<OwnUnitHelper>(*point, "Soldier")) {
        // The power rises before the soldier joins, because the squad is given the hero's current
        // value: a hero of 20 who gains 5 passes on 25.
        h.combat_effectiveness = add_power(h.combat_effectiveness, unit->own_increase_zoom);
        h.update_combat_effectiveness();
        h.power_label().pop_up(signed_text("+", unit->own_increase_zoom));
    }
    h.increase_soldier();
    // Removed only after its amount has been read and its replacement has joined the squad.
    point->remove_soldier();
    // The checkpoint is not occupied yet; that waits until this second animation is over.
    h.celebrate_save_soldier();
}

// Adds exactly one soldier, unlike the increase after a fight, which goes by the enemy's show_num.
void HeroPickups::increase_soldier() {
    PlayerController& h = hero();
    if (CheckPoint* point = h.stand_check_point.get()) point->hide_me_can_go();
    h.squad().add(h.combat_effectiveness);
}

void HeroPickups::celebrate_save_soldier() {
    PlayerController& h = hero();
    h.animation().play_random_once(names().player_war_success_or_get_item_celebrate_animation_name);
    h.animation().then_when_complete(&PlayerController::on_celebrate_save_soldier_finished);
}

void HeroPickups::on_celebrate_save_soldier_finished() {
    PlayerController& h = hero();
    h.animation().stop_listening();
    h.animation().start_idling();
    h.animation().play_standby();
    // Last on purpose: this may start the winning celebration, which a standby played afterwards
    // would cut off.
    h.occupy_check_point(false);
}

}  // namespace Quillon

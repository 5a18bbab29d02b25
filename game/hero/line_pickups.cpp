/*
 * Applies what the hero touches on its route, then chains animations until the next plan. A prop
 * changes the power at once; a trap ends there and the walk goes on, while other props play a
 * celebration and plan again at its end. A captive takes two animations: after the first the power
 * is raised, the captive removed and a soldier added, after the second the label is updated and a
 * new route planned. Each completion step drops its finished handler before it goes on.
 */
#include "game/hero/line_pickups.h"

#include "engine/core/scene_object.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/data/quillon.h"
#include "game/hero/hero_context.h"
#include "game/hero/player_controller.h"
#include "game/hero/power_math.h"
#include "game/level/game_controller.h"
#include "game/opponents/props.h"

namespace Quillon {

using hero_context::names;

void LinePickups::get_item(Props& prop) {
    PlayerController& h = hero();
    h.check_fx_with_line = false;
    bool trap = false;
    switch (prop.prop_type) {
        case PropType::DOUBLE:
            h.combat_effectiveness = multiply_power(h.combat_effectiveness, prop.double_zoom);
            h.power_label().pop_up(signed_text("X", prop.double_zoom));
            break;
        case PropType::INCREASE:
            h.combat_effectiveness = add_power(h.combat_effectiveness, prop.increase_zoom);
            h.power_label().pop_up(signed_text("+", prop.increase_zoom));
            break;
        case PropType::TRAPINCREASE:
            hero_context::play_sound(Quillon::brock);
            h.combat_effectiveness = subtract_power(h.combat_effectiveness, prop.trap_zoom);
            h.power_label().pop_up(signed_text("-", prop.trap_zoom));
            trap = true;
            break;
        case PropType::TRAPDOUBLE:
            hero_context::play_sound(Quillon::boom);
            // Whole-number division rounds down, so a power of 7 becomes 3.
            h.combat_effectiveness /= 2;
            h.power_label().pop_up("-50%");
            trap = true;
            break;
        // These change no power but still go through the celebration and the new planning.
        case PropType::WEAKEN:
        case PropType::MACHINE:
            break;
    }
    h.update_combat_effectiveness();

    // A trap costs a soldier and the hero walks on along its route.
    if (trap) {
        if (h.squad_size() > 0) h.soldier_be_trap();
        return;
    }
    hero_context::play_sound(Quillon::save);
    h.cancel_soldier();
    // Standby comes first because the celebration must be the animation under way when its
    // completion handler is set.
    h.animation().play_standby();
    h.synchronization_soldier_standby();
    h.animation().play_random_once(names().player_war_success_or_get_item_celebrate_animation_name);
    h.animation().then_when_complete(&PlayerController::on_pick_up_prop_finished);
}

void LinePickups::on_pick_up_prop_finished() {
    PlayerController& h = hero();
    h.animation().stop_listening();
    if (GameController* level = hero_context::level()) level->show_eff(h.walk().position());
    h.animation().play_standby();
    h.synchronization_soldier_standby();
    h.update_line_mode_target_message();
    h.line_planner().plan_again();
}

void LinePickups::save_soldier_ass(std::int32_t add, engine::SceneObject& target) {
    PlayerController& h = hero();
    h.check_fx_with_line = false;
    h.cancel_soldier();
    hero_context::play_sound(Quillon::save);
    // The captive and its amount are kept until the first animation ends; until then the power is
    // unchanged.
    save_target = &target;
    h.animation().play_standby();
    h.synchronization_soldier_standby();
    h.save_soldier_with_line_mode = add;
    h.animation().play_random_once(names().player_get_item_animation_name);
    h.animation().then_when_complete(&PlayerController::on_save_soldier_ass_finished);
}

void LinePickups::on_save_soldier_ass_finished() {
    PlayerController& h = hero();
    h.animation().stop_listening();
    if (GameController* level = hero_context::level()) level->show_eff(h.walk().position());
    h.combat_effectiveness = add_power(h.combat_effectiveness, h.save_soldier_with_line_mode);
    h.power_label().pop_up(signed_text("+", h.save_soldier_with_line_mode));
    // Gone from "Item" before the next planning.
    if (engine::SceneObject* captive = save_target.get()) h.world().destroy_immediate(*captive);
    save_target = nullptr;
    // The soldier is added after the power has grown, so it starts with the new value: 10 plus 5
    // gives a soldier of 15.
    h.increase_soldier_in_line_mode();
    h.animation().play_random_once(names().player_war_success_or_get_item_celebrate_animation_name);
    h.animation().then_when_complete(&PlayerController::on_save_soldier_add_success_finished);
}

void LinePickups::on_save_soldier_add_success_finished() {
    PlayerController& h = hero();
    h.animation().stop_listening();
    h.animation().play_standby();
    h.synchronization_soldier_standby();
    h.update_combat_effectiveness();
    // The targets are counted before planning, since this call may celebrate the end of the level,
    // which plan_again has to respect.
    h.update_line_mode_target_message();
    h.line_planner().plan_again();
}

void LinePickups::increase_soldier_in_line_mode() {
    PlayerController& h = hero();
    // One captive brings one soldier; with a full squad of 4 the power still grows but nobody
    // joins.
    if (h.squad_size() <= HeroSquad::kMaxSoldiers - 1) h.squad().add(h.combat_effectiveness);
}

}  // namespace Quillon

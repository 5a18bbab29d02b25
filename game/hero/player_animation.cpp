// The hero's animations, which drive the squad's, its idle turning and its
// power label.

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/figures/figure.h"
#include "engine/render/text_label.h"
#include "game/data/base_helper.h"
#include "game/hero/combat_effectiveness_helper.h"
#include "game/hero/hero_context.h"
#include "game/hero/player_controller.h"

namespace Quillon {

using hero_context::names;

// Plays the clip once on track 0 and picks the squad's answer by looking the name up in the hero's
// lists. Idling ends first, so that the turning routine cannot swing the hero round during the
// clip. In an attack or celebration the soldiers loop their clip although the hero plays his once.
void PlayerController::play_animation(const std::string& animation_name, bool) {
    stop_idling();
    if (engine::Figure* figure = animation_player.get()) {
        figure->clear_track(0);
        figure->reinitialise();
        figure->play(0, animation_name, false);
    }

    const BaseHelper& n = names();
    engine::Random& random = world().random();
    // A pickup leaves the soldiers at whatever they are doing; without this return the fallback
    // below would send them to idle.
    if (hero_context::in_list(n.player_get_item_animation_name, animation_name)) return;
    if (hero_context::in_list(n.player_die_animation_name, animation_name)) {
        // Each soldier dies too, all with the same name.
        synchronization_soldier_anima(random_name(n.entourage_die_animation_name, random));
        return;
    }
    const std::vector<std::string>* soldiers = nullptr;
    if (hero_context::in_list(n.player_attack_animation_name, animation_name)) {
        soldiers = &n.entourage_attack_animation_name;
    } else if (hero_context::in_list(n.player_war_success_or_get_item_celebrate_animation_name,
                                     animation_name)) {
        soldiers = &n.entourage_war_success_or_get_item_celebrate_animation_name;
    } else if (hero_context::in_list(n.player_celebrate_animation_name, animation_name)) {
        soldiers = &n.entourage_celebrate_animation_name;
    }
    // No list of its own: each soldier picks its own idle name.
    synchronization_soldier_animation_loop(soldiers != nullptr ? random_name(*soldiers, random)
                                                               : std::string());
}

void PlayerController::play_animation_loop(const std::string& animation_name) {
    if (engine::Figure* figure = animation_player.get()) {
        figure->clear_track(0);
        figure->reinitialise();
        figure->play(0, animation_name, true);
    }
    // Cleared before the lists are tested, so that only a standby name sets it again, through
    // start_idling. With another name it stays false and the check below stops the turning
    // routine.
    standby = false;

    const BaseHelper& n = names();
    engine::Random& random = world().random();
    // The lists are tested in order and the first match wins, so a name held by two of them counts
    // for the earlier one.
    const std::vector<std::string>* soldiers = nullptr;
    bool tell_soldiers = true;
    if (hero_context::in_list(n.player_standby_animation_name, animation_name)) {
        // Already idle: a second routine starts beside the first, which ends
        // by itself once standby turns false.
        start_idling();
        soldiers = &n.entourage_standby_animation_name;
    } else if (hero_context::in_list(n.player_run_animation_name, animation_name)) {
        soldiers = &n.entourage_run_animation_name;
    } else if (hero_context::in_list(n.player_celebrate_animation_name, animation_name)) {
        soldiers = &n.entourage_celebrate_animation_name;
    } else if (hero_context::in_list(n.player_attack_animation_name, animation_name)) {
        soldiers = &n.entourage_attack_animation_name;
    } else if (hero_context::in_list(n.player_war_success_or_get_item_celebrate_animation_name,
                                     animation_name)) {
        soldiers = &n.entourage_war_success_or_get_item_celebrate_animation_name;
    } else if (hero_context::in_list(n.player_die_standby_animation_name, animation_name)) {
        // The loop after the hero's death must not reach the soldiers: with no list chosen, the
        // call below would set them idling.
        tell_soldiers = false;
    }
    if (!standby) m_line.stop();
    if (tell_soldiers) {
        synchronization_soldier_animation_loop(soldiers != nullptr ? random_name(*soldiers, random)
                                                                   : std::string());
    }
}

// One link of the idle turning: it waits a second of real time, picks a facing and starts its own
// successor. Storing that in m_line gives stop_idling the newest link to stop. A draw below 6
// faces the hero towards positive x, a higher one the other way.
engine::Routine PlayerController::random_fx() {
    co_await engine::wait_real_seconds(1);
    // The hero may have left idling during the wait; returning here ends the chain without a turn
    // or a successor.
    if (!standby) co_return;
    face(world().random().range(0, 10) < 6);
    m_line = start_routine(random_fx());
}

void PlayerController::start_idling() {
    standby = true;
    m_line = start_routine(random_fx());
}

// The flag ends a routine that m_line no longer refers to, at its next wake; stop reaches the one
// m_line holds.
void PlayerController::stop_idling() {
    standby = false;
    m_line.stop();
}

void PlayerController::update_skin() {
    BasePlayer::update_skin();
}

// Negative power is raised to 0 before it is shown, so -3 is stored as 0 and reads "0".
void PlayerController::update_combat_effectiveness() {
    if (combat_effectiveness < 0) combat_effectiveness = 0;
    if (engine::TextLabel* label = combat_text.get()) label->text = std::to_string(combat_effectiveness);
    update_soldier_skin();
}

// Switches off the label's parent, so that the plate around the number vanishes with it.
void PlayerController::hide_com() {
    engine::TextLabel* label = combat_text.get();
    if (label == nullptr) return;
    if (engine::SceneObject* plate = label->transform().parent()) plate->set_active(false);
}

void PlayerController::show_pop_up(const std::string& text) {
    if (::Quillon::combatEffectivenessHelper* pop_up = combatEffectivenessHelper.get())
        pop_up->show_helper(text);
}

// Only the drawn name is passed on, and play_animation_loop finds the squad's list from that name
// again.
void PlayerController::play_random_loop(const std::vector<std::string>& list) {
    play_animation_loop(random_name(list, world().random()));
}

void PlayerController::play_random_once(const std::vector<std::string>& list) {
    play_animation(random_name(list, world().random()), false);
}

void PlayerController::play_standby() {
    play_random_loop(names().player_standby_animation_name);
}

// Keeps at most one subscription: an earlier one is dropped first. The handler runs at each
// completion, loops included, until stop_listening, so a step that must happen once has to
// unsubscribe or subscribe its successor. The callback holds a Ref, so a hero that is gone by then
// is skipped.
void PlayerController::then_when_complete(Handler handler) {
    engine::Figure* figure = animation_player.get();
    if (figure == nullptr) return;
    stop_listening();
    engine::Ref<PlayerController> self(this);
    completion_token_ = figure->subscribe_complete([self, handler](const engine::FigureCompletion&) {
        if (PlayerController* hero = self.get()) (hero->*handler)();
    });
}

// Token 0 means no subscription. It is reset even when the figure is gone, so calling this twice
// does no harm.
void PlayerController::stop_listening() {
    if (completion_token_ == 0) return;
    if (engine::Figure* figure = animation_player.get()) figure->unsubscribe(completion_token_);
    completion_token_ = 0;
}

}  // namespace Quillon

/*
 * Plays animations on the hero's figure and keeps the squad in step with them. A play restarts
 * track 0, finds which of the hero's name lists holds the name, and hands the squad a random name
 * from the soldiers' matching list. The standby flag and the routine handle m_line together drive
 * the idle turning, which standby loops start and other plays end. A step that must wait plays its
 * animation first and then calls then_when_complete, since a new play drops older subscriptions;
 * its handler begins with stop_listening.
 */
#include "game/hero/hero_animation.h"

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/hero/hero_context.h"
#include "game/hero/player_controller.h"

namespace Quillon {

using hero_context::names;

void HeroAnimation::play_once(const std::string& animation_name) {
    PlayerController& h = hero();
    stop_idling();
    if (engine::Figure* figure = h.animation_player.get()) {
        figure->clear_track(0);
        figure->reinitialise();
        figure->play(0, animation_name, false);
    }

    const BaseHelper& n = names();
    engine::Random& random = h.world().random();
    // The squad is left as it is: soldiers have no part in the hero picking something up.
    if (hero_context::in_list(n.player_get_item_animation_name, animation_name)) return;
    if (hero_context::in_list(n.player_die_animation_name, animation_name)) {
        // Each soldier dies too, all with the same name.
        h.squad().play_once(random_name(n.entourage_die_animation_name, random));
        return;
    }
    // The soldiers loop their answer although the hero plays only once, so they stay in motion
    // until the next play tells them otherwise.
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
    h.squad().play_loop(soldiers != nullptr ? random_name(*soldiers, random) : std::string());
}

void HeroAnimation::play_loop(const std::string& animation_name) {
    PlayerController& h = hero();
    if (engine::Figure* figure = h.animation_player.get()) {
        figure->clear_track(0);
        figure->reinitialise();
        figure->play(0, animation_name, true);
    }
    // Cleared for every loop, then set again by start_idling if the name is a standby one. The
    // check after the list search relies on this order to stop m_line for the other loops.
    h.standby = false;

    const BaseHelper& n = names();
    engine::Random& random = h.world().random();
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
        // The squad keeps its current animation while the hero lies dead.
        tell_soldiers = false;
    }
    if (!h.standby) h.m_line.stop();
    if (tell_soldiers) {
        h.squad().play_loop(soldiers != nullptr ? random_name(*soldiers, random) : std::string());
    }
}

void HeroAnimation::play_random_loop(const std::vector<std::string>& list) {
    hero().play_animation_loop(random_name(list, hero().world().random()));
}

void HeroAnimation::play_random_once(const std::vector<std::string>& list) {
    hero().play_animation(random_name(list, hero().world().random()), false);
}

void HeroAnimation::play_standby() {
    play_random_loop(names().player_standby_animation_name);
}

// One run makes one decision: wait a second, end if the hero is no longer idle, otherwise choose a
// side and start a successor. A draw of 0 to 5 faces positive x, and 6 or more the other way, so
// the hero may also keep the side it has.
engine::Routine HeroAnimation::random_fx() {
    co_await engine::wait_real_seconds(1);
    PlayerController& h = hero();
    if (!h.standby) co_return;
    face(h.world().random().range(0, 10) < 6);
    h.m_line = h.start_routine(h.random_fx());
}

void HeroAnimation::start_idling() {
    PlayerController& h = hero();
    h.standby = true;
    h.m_line = h.start_routine(h.random_fx());
}

// Both steps are needed. m_line holds only the newest routine, so stopping it does not reach an
// older one; that one ends when its wait is over and it finds standby false.
void HeroAnimation::stop_idling() {
    hero().standby = false;
    hero().m_line.stop();
}

void HeroAnimation::face(bool positive_x) {
    hero().face(positive_x);
}

// Replaces the previous handler, so at most one token is held. Without a figure nothing is
// subscribed and the handler is not called.
void HeroAnimation::then_when_complete(HeroHandler handler) {
    engine::Figure* figure = hero().animation_player.get();
    if (figure == nullptr) return;
    stop_listening();
    // The callback may outlive this call, so it keeps a Ref and checks it when the animation
    // completes instead of holding a bare pointer to the hero.
    engine::Ref<PlayerController> self(&hero());
    completion_token_ = figure->subscribe_complete([self, handler](const engine::FigureCompletion&) {
        if (PlayerController* h = self.get()) (h->*handler)();
    });
}

void HeroAnimation::stop_listening() {
    if (completion_token_ == 0) return;
    if (engine::Figure* figure = hero().animation_player.get()) figure->unsubscribe(completion_token_);
    // Reset even when the figure is gone, so listening() does not go on reporting a wait.
    completion_token_ = 0;
}

}  // namespace Quillon

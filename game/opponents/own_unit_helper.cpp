#include "game/opponents/own_unit_helper.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/physics/box_collider.h"
#include "engine/render/text_label.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/hero/player_controller.h"
#include "game/opponents/figure_group.h"
#include "game/opponents/opponent_context.h"

namespace Quillon {

void OwnUnitHelper::start() {
    init_self();
}

void OwnUnitHelper::on_attached() {
    celebrate_subscription_ = 0;
}

void OwnUnitHelper::init_self() {
    // In the default mode the checkpoint drives the captive; no touch may reach it.
    if (opponent_context::default_mode()) {
        if (engine::BoxCollider* box = m_box.get()) box->set_enabled(false);
    }
    engine::Figure* figure = animation_player.get();
    if (figure != nullptr) figure->set_loop(true);
    const BaseHelper& names = opponent_context::names();
    if (own_type == OwnUnitType::PRINCESS) {
        if (figure != nullptr)
            figure->set_animation_name(
                random_name(names.kidnapped_princess_animation_name, world().random()));
        if (engine::TextLabel* label = text.get()) {
            if (engine::SceneObject* plate = label->transform().parent()) plate->set_active(false);
        }
    } else if (own_type == OwnUnitType::SOLDIER) {
        if (figure != nullptr)
            figure->set_animation_name(random_name(names.kidnapped_soldier_animation_name, world().random()));
        if (engine::TextLabel* label = text.get()) label->text = "+" + std::to_string(own_increase_zoom);
    }
}

void OwnUnitHelper::on_trigger_enter(const engine::Contact& contact) {
    if (contact.other_tag != "player" || is_active) return;
    // The default mode hands it over through its checkpoint instead.
    if (opponent_context::default_mode()) return;
    PlayerController* hero = opponent_context::hero();
    if (hero == nullptr) return;
    // Set first: the hero may free the captive (and destroy it) inside the call.
    is_active = true;
    hero->save_soldier_ass(own_increase_zoom, object());
}

void OwnUnitHelper::celebrate_save_my_ass() {
    engine::Figure* figure = animation_player.get();
    if (figure != nullptr) {
        play_from_rest(
            *figure,
            random_name(opponent_context::names().kidnapped_princess_saved_animation_name, world().random()),
            true);
    }
    if (PlayerController* hero = opponent_context::hero()) hero->save_princess_ass_finished();
    // The level is won after one pass of the looping celebration.
    figure = animation_player.get();
    if (figure != nullptr) {
        celebrate_subscription_ = when_complete(*figure, *this, &OwnUnitHelper::on_celebration_pass);
    }
}

void OwnUnitHelper::on_celebration_pass() {
    if (engine::Figure* figure = animation_player.get()) figure->unsubscribe(celebrate_subscription_);
    celebrate_subscription_ = 0;
    // A second rescue of the same princess must not win the level twice.
    if (is_save_me) return;
    is_save_me = true;
    if (PlayerController* hero = opponent_context::hero()) hero->celebrate();
}

void OwnUnitHelper::remap_references(const engine::CloneMap& map) {
    map.remap(animation_player);
    map.remap(text);
    map.remap(m_box);
}

}  // namespace Quillon

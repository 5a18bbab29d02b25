#include "game/opponents/props.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/hero/player_controller.h"
#include "game/opponents/figure_group.h"
#include "game/opponents/opponent_context.h"

namespace Quillon {

namespace {

// The picture at `index`, or nothing when the level gave fewer pictures.
const std::string* picture(const std::vector<std::string>& pictures, std::size_t index) {
    return index < pictures.size() ? &pictures[index] : nullptr;
}

}  // namespace

void Props::start() {
    init_self();
}

void Props::on_attached() {
    finish_subscription_ = 0;
}

void Props::init_self() {
    // In the default mode the checkpoint drives the prop; no touch may reach it.
    if (opponent_context::default_mode()) {
        if (engine::BoxCollider* box = m_box.get()) box->set_enabled(false);
    }
    if (engine::Figure* figure = animation_player.get()) figure->set_loop(true);
    const BaseHelper& names = opponent_context::names();
    engine::Random& random = world().random();
    switch (prop_type) {
        case PropType::DOUBLE: {
            set_label("X" + std::to_string(double_zoom));
            // Not random: the first picture is the doubling one, the second any other factor.
            if (const std::string* name =
                    picture(names.double_prop_animation_name, double_zoom == 2 ? 0 : 1)) {
                play(*name);
            }
            break;
        }
        case PropType::INCREASE:
            // Its label and picture are the scene's.
            break;
        case PropType::TRAPINCREASE:
            set_label("-" + std::to_string(trap_zoom));
            show_picture(0);
            break;
        case PropType::TRAPDOUBLE:
            // The label shows the amount as a percentage; the hero always halves its power.
            set_label("-" + std::to_string(trap_zoom) + "%");
            play(random_name(names.debuff_animation_name, random));
            break;
        case PropType::WEAKEN:
            set_label("-" + std::to_string(weaken_zoom));
            play(random_name(names.gain_prop_animation_name, random));
            break;
        case PropType::MACHINE:
            hide_label();
            play(random_name(names.machine_switch_open_standby_animation_name, random));
            break;
    }
}

void Props::update_m_sflf() {
    react_to_taking();
}

void Props::on_trigger_enter(const engine::Contact& contact) {
    if (contact.other_tag != "player" || !is_active) return;
    // The default mode hands it over through its checkpoint instead.
    if (opponent_context::default_mode()) return;
    PlayerController* hero = opponent_context::hero();
    if (hero == nullptr) return;
    const engine::Ref<Props> self(this);
    hero->get_item(*this);
    if (!self) return;
    // A sprung stake stays on the map, broken; it must not cost the hero twice.
    if (prop_type == PropType::TRAPINCREASE) is_active = false;
    // A bomb stays until its animation ends; the hero walking on through it
    // must not set it off again and halve its power twice.
    if (prop_type == PropType::TRAPDOUBLE) {
        if (engine::BoxCollider* box = m_box.get()) box->set_enabled(false);
    }
    react_to_taking();
}

void Props::react_to_taking() {
    const BaseHelper& names = opponent_context::names();
    engine::Random& random = world().random();
    switch (prop_type) {
        case PropType::TRAPINCREASE:
            // The broken stake stays on the map.
            show_picture(1);
            hide_label();
            break;
        case PropType::TRAPDOUBLE:
            play(random_name(names.debuff_active_animation_name, random));
            listen_once(&Props::on_bomb_finished);
            break;
        case PropType::MACHINE:
            play(random_name(names.machine_switch_close_animation_name, random));
            listen_once(&Props::on_lever_pulled);
            break;
        case PropType::DOUBLE:
        case PropType::INCREASE:
        case PropType::WEAKEN:
            world().destroy(object());
            break;
    }
}

void Props::on_bomb_finished() {
    stop_listening();
    world().destroy_immediate(object());
}

void Props::on_lever_pulled() {
    stop_listening();
    play(
        random_name(opponent_context::names().machine_switch_close_standby_animation_name, world().random()));
}

void Props::listen_once(void (Props::*handler)()) {
    if (engine::Figure* figure = animation_player.get())
        finish_subscription_ = when_complete(*figure, *this, handler);
}

void Props::stop_listening() {
    if (engine::Figure* figure = animation_player.get()) figure->unsubscribe(finish_subscription_);
    finish_subscription_ = 0;
}

void Props::play(const std::string& animation_name) {
    // Played with the loop flag set at the start: every prop animation loops.
    if (engine::Figure* figure = animation_player.get()) figure->set_animation_name(animation_name);
}

void Props::set_label(const std::string& label) {
    if (engine::TextLabel* label_text = text.get()) label_text->text = label;
}

void Props::hide_label() {
    if (engine::TextLabel* label_text = text.get()) label_text->object().set_active(false);
}

void Props::show_picture(std::size_t index) {
    engine::SpriteRenderer* renderer = sprite.get();
    const std::string* name = picture(frams, index);
    if (renderer != nullptr && name != nullptr) renderer->sprite = *name;
}

void Props::remap_references(const engine::CloneMap& map) {
    map.remap(sprite);
    map.remap(animation_player);
    map.remap(text);
    map.remap(m_box);
}

}  // namespace Quillon

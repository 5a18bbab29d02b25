/*
 * Plays the show clip once at set-up and moves on to a looping standby clip when it completes;
 * attack and die clips follow on demand. Both play methods go through play_from_rest, which resets
 * the figure before each clip. That reset makes the order in init_self matter: the clip is started
 * first and its completion handler added afterwards.
 */
#include "game/opponents/enemy_dragon.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/opponents/figure_group.h"
#include "game/opponents/opponent_context.h"

namespace Quillon {

void EnemyDragon::init_self() {
    BaseEnemy::init_self();
    if (engine::Figure* figure = animation_player.get()) set_facing(*figure, face_to_left, scale_zoom);
    // The dragon costs the hero its power, and the label says so.
    show_on_label("- " + std::to_string(combat_effectiveness));
    play_animation(random_name(opponent_context::names().dragon_show_animation_name, world().random()));
    if (engine::Figure* figure = animation_player.get()) {
        // Subscribing before play_animation would lose the handler in the reset, and the dragon
        // would never reach its standby clip.
        show_subscription_ = when_complete(*figure, *this, &EnemyDragon::on_show_finished);
    }
}

void EnemyDragon::on_show_finished() {
    // Unsubscribing first keeps the looping standby clip from calling this handler again.
    if (engine::Figure* figure = animation_player.get()) figure->unsubscribe(show_subscription_);
    show_subscription_ = 0;
    play_animation_loop(
        random_name(opponent_context::names().dragon_standby_animation_name, world().random()));
}

// Every move of the dragon starts from a clean pose, which also drops older completion handlers.
void EnemyDragon::play_animation(const std::string& animation_name) {
    if (engine::Figure* figure = animation_player.get()) play_from_rest(*figure, animation_name, false);
}

void EnemyDragon::play_animation_loop(const std::string& animation_name) {
    // An attack started during the show clip also drops the pending show handler, so the standby
    // clip does not cut in.
    if (engine::Figure* figure = animation_player.get()) play_from_rest(*figure, animation_name, true);
}

void EnemyDragon::active_attack_mode() {
    play_animation_loop(
        random_name(opponent_context::names().dragon_attack_animation_name, world().random()));
}

void EnemyDragon::fight_draw() {
    play_animation(random_name(opponent_context::names().dragon_die_animation_name, world().random()));
}

void EnemyDragon::we_failed() {
    // Still present, beaten, for the FIGHT mission check of this frame.
    we_have_failed = true;
    // The removal waits for the end of the frame, so the flag can still be read until then.
    world().destroy(object());
}

void EnemyDragon::on_attached() {
    BaseEnemy::on_attached();
    show_subscription_ = 0;
}

void EnemyDragon::remap_references(const engine::CloneMap& map) {
    BaseEnemy::remap_references(map);
    map.remap(animation_player);
}

}  // namespace Quillon

/*
 * Drives the boss through its states by picking a random clip from the name table of each state
 * and playing it on the single figure. Looping a standby clip also starts the idle turning of
 * random_fx, and playing another clip ends it, so standby and m_line change together. In the line
 * mode the path runs from go_fight over start_fight to we_failed_in_line; in the default mode
 * delivery_me and look_at_player can precede the outcome methods. init_self also records the
 * checkpoint through which the meter later finds the boss.
 */
#include "game/opponents/enemy_boss_default.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/pathfinding/path_follower.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/level/check_point.h"
#include "game/level/game_controller.h"
#include "game/opponents/figure_group.h"
#include "game/opponents/opponent_context.h"

namespace Quillon {

void EnemyBossDefault::init_self() {
    BaseEnemy::init_self();
    if (engine::Figure* figure = animation_player.get()) {
        const auto& skins = opponent_context::names().walk_boss_skin_name;
        if (use_skin >= 0 && static_cast<std::size_t>(use_skin) < skins.size()) {
            // The skin goes in before reinitialise, because it is an initial setting of the
            // figure.
            figure->set_initial_skin(skins[static_cast<std::size_t>(use_skin)]);
        } else {
            world().log().error("boss '" + object().name() + "': no boss skin number " +
                                std::to_string(use_skin));
        }
        figure->reinitialise();
    }
    update_combat_effectiveness();
    play_animation_loop(
        random_name(opponent_context::names().walk_boss_standby_animation_name, world().random()));
    register_boss_point();
}

void EnemyBossDefault::register_boss_point() {
    GameController* level = opponent_context::level();
    if (level == nullptr) return;
    // The boss is child 0 of its checkpoint's "Enemy" object; in the line mode
    // that object sits under the map's "Item" and there is no checkpoint.
    const engine::SceneObject* kind_container = transform().parent();
    const engine::SceneObject* point =
        kind_container != nullptr ? kind_container->transform().parent() : nullptr;
    // Without a CheckPoint on the grandparent, boss_point becomes null, which the meter tests
    // before it looks for the boss's label.
    level->boss_point = point != nullptr ? point->get_component<CheckPoint>() : nullptr;
}

void EnemyBossDefault::update_combat_effectiveness() {
    show_on_label(std::to_string(combat_effectiveness));
}

void EnemyBossDefault::play_animation(const std::string& name) {
    // A single clip ends the idle state; otherwise random_fx could turn the boss in the middle of
    // the move.
    m_line.stop();
    standby = false;
    if (engine::Figure* figure = animation_player.get()) {
        figure->set_loop(false);
        figure->set_animation_name(name);
    }
}

void EnemyBossDefault::play_animation_loop(const std::string& name) {
    if (engine::Figure* figure = animation_player.get()) {
        figure->set_loop(true);
        figure->set_animation_name(name);
    }
    if (is_one_of(name, opponent_context::names().walk_boss_standby_animation_name)) {
        // random_fx reads standby only after its one-second wait, so setting the flag after the
        // start is early enough.
        m_line = start_routine(random_fx());
        standby = true;
    } else {
        standby = false;
        m_line.stop();
    }
}

void EnemyBossDefault::active_attack_mode() {
    play_animation_loop(
        random_name(opponent_context::names().walk_boss_attack_animation_name, world().random()));
}

// A draw looks like a defeat but leaves we_have_failed as it was.
void EnemyBossDefault::fight_draw() {
    play_animation(random_name(opponent_context::names().walk_boss_die_animation_name, world().random()));
}

void EnemyBossDefault::fight_failed() {
    // Returning to a standby clip also starts the idle turning again.
    play_animation_loop(
        random_name(opponent_context::names().walk_boss_standby_animation_name, world().random()));
}

void EnemyBossDefault::we_failed() {
    // The boss falls and stays on the map.
    we_have_failed = true;
    play_animation(random_name(opponent_context::names().walk_boss_die_animation_name, world().random()));
}

// Takes the loss off the power and refreshes the label at once: 30 weakened by 10 shows 20. The
// standby clip then restarts the idle turning.
void EnemyBossDefault::delivery_me(int delivery) {
    combat_effectiveness -= delivery;
    update_combat_effectiveness();
    play_animation_loop(
        random_name(opponent_context::names().walk_boss_standby_animation_name, world().random()));
}

void EnemyBossDefault::look_at_player() {
    // The hero lands on the boss's smaller-x side, which +scale_zoom faces.
    if (engine::Figure* figure = animation_player.get()) set_facing(*figure, true, scale_zoom);
    // The idle turning has to end here, or its next random turn could face the boss away from the
    // hero.
    standby = false;
    m_line.stop();
    play_animation_loop(
        random_name(opponent_context::names().walk_boss_beeattack_animation_name, world().random()));
}

void EnemyBossDefault::go_fight(engine::ObjectRef target) {
    go_to_target = true;
    play_animation_loop(
        random_name(opponent_context::names().walk_boss_run_animation_name, world().random()));
    m_traget = target;
}

void EnemyBossDefault::start_fight() {
    standby = false;
    go_to_target = false;
    m_line.stop();
    // Read once for both the facing test and lastx. With the boss at 5, a hero at 3 gives 3 < 5
    // and +scale_zoom, while a hero at 8 gives -scale_zoom.
    const float own_x = transform().position().x;
    // +scale_zoom faces smaller x, where the hero then stands.
    if (engine::Figure* figure = animation_player.get())
        set_facing(*figure, target_position().x < own_x, scale_zoom);
    lastx = own_x;
    // A top speed of zero holds the boss in place for the strike.
    if (auto* follower = object().get_component<engine::PathFollower>()) follower->set_max_speed(0.0f);
    play_animation(random_name(opponent_context::names().walk_boss_attack_animation_name, world().random()));
}

void EnemyBossDefault::we_failed_in_line() {
    // The boss falls where it stands and stays among the line mode's items.
    if (GameController* level = opponent_context::level()) level->over_ = true;
    m_line.stop();
    play_animation(random_name(opponent_context::names().walk_boss_die_animation_name, world().random()));
    if (engine::Figure* figure = animation_player.get()) {
        // Dropping the earlier subscription first leaves a single handler even when this method
        // runs twice.
        figure->unsubscribe(die_subscription_);
        die_subscription_ = when_complete(*figure, *this, &EnemyBossDefault::on_line_die_finished);
    }
}

// Unsubscribes itself so that it runs once per fall. The level was already marked as over when the
// fall began, so nothing waits for this handler.
void EnemyBossDefault::on_line_die_finished() {
    if (engine::Figure* figure = animation_player.get()) figure->unsubscribe(die_subscription_);
    die_subscription_ = 0;
    world().log().info("win");
}

// The flag is negated because the boss faces smaller x at +scale_zoom; moving toward greater x
// therefore gives -scale_zoom.
void EnemyBossDefault::face_movement(bool towards_greater_x) {
    if (engine::Figure* figure = animation_player.get()) set_facing(*figure, !towards_greater_x, scale_zoom);
}

void EnemyBossDefault::on_attached() {
    BaseEnemy::on_attached();
    // Zero stands for no subscription, so the component begins without one whatever the field held
    // before.
    die_subscription_ = 0;
}

engine::Routine EnemyBossDefault::random_fx() {
    co_await engine::wait_real_seconds(1);
    // Checked after the wait, since another clip may have ended the idle state during that second.
    if (!standby) co_return;
    if (engine::Figure* figure = animation_player.get())
        set_facing(*figure, world().random().range(0, 10) < 6, scale_zoom);
    // Each turn starts a new routine instead of looping, and storing its handle lets m_line.stop()
    // reach the one now waiting. Draws below 6 give +scale_zoom, so the boss faces smaller x more
    // often than not.
    m_line = start_routine(random_fx());
}

void EnemyBossDefault::remap_references(const engine::CloneMap& map) {
    BaseEnemy::remap_references(map);
    map.remap(animation_player);
}

}  // namespace Quillon

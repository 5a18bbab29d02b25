/*
 * Runs the fight between the hero and the enemies of the planned route, from the first contact to
 * the next plan. start_fight stops the hero and starts the attack loop, add_complete counts
 * arrivals, and the last one arms on_line_mode_attack_finished to compare powers when the current
 * loop ends. A win adds soldiers, beats the enemies and looks for the next walk; a draw or defeat
 * plays the failed animation and then fails the mission. The enemy list comes from the planner,
 * and the arrival count is kept on the hero.
 */
#include "game/hero/line_fight.h"

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/data/quillon.h"
#include "game/hero/hero_context.h"
#include "game/hero/player_controller.h"
#include "game/hero/power_math.h"
#include "game/level/game_controller.h"
#include "game/opponents/base_enemy.h"
#include "game/opponents/boss_fight_helper.h"
#include "game/opponents/enemy_boss_default.h"
#include "game/opponents/enemy_default.h"

namespace Quillon {

using hero_context::names;

void LineFight::start_fight() {
    PlayerController& h = hero();
    const std::vector<engine::Ref<BaseEnemy>>& enemies = h.line_planner().route_enemies();
    // Everything above the fight_in_line test runs on each call, so a boss in the route shows the
    // meter even when the fight is already on.
    for (const engine::Ref<BaseEnemy>& enemy : enemies) {
        BaseEnemy* e = enemy.get();
        if (e == nullptr || !e->is_boss) continue;
        if (bossFightHelper* meter = hero_context::boss_meter()) meter->show_self();
        e->hide_com();
    }
    if (!enemies.empty()) {
        if (const BaseEnemy* first = enemies.front().get())
            h.look_at_enemy_with_line_mode(first->transform().local_position());
    }
    h.synchronization_soldier_fx_with_run();
    h.check_fx_with_line = false;

    // Later arrivals only turn the hero.
    const GameController* level = hero_context::level();
    if (h.fight_in_line || (level != nullptr && level->over_)) return;
    hero_context::play_sound(Quillon::fight_sound);
    h.line_fight_num = 0;
    h.cancel_soldier();
    h.fight_in_line = true;
    h.line_planner().set_route_speed(0.0f);
    h.animation().play_random_loop(names().player_attack_animation_name);
    h.synchronization_soldier_standby();
    h.synchronization_soldier_fx();
}

void LineFight::add_complete() {
    PlayerController& h = hero();
    // A level that is over decides no more fights.
    if (const GameController* level = hero_context::level(); level != nullptr && level->over_) return;
    ++h.line_fight_num;
    // The fight is decided at the end of the attack loop that runs when the last enemy arrives.
    if (h.line_fight_num == static_cast<std::int32_t>(h.path_target[0].size())) {
        h.animation().then_when_complete(&PlayerController::on_line_mode_attack_finished);
    }
}

void LineFight::look_at_enemy_with_line_mode(engine::Vec3 target) {
    hero().animation().face(target.x > hero().transform().local_position().x);
}

void LineFight::on_line_mode_attack_finished() {
    PlayerController& h = hero();
    h.line_fight_num = 0;
    h.animation().stop_listening();
    GameController* level = hero_context::level();

    // The enemies as they stood when the route was planned; the list is
    // copied because the beaten ones leave the scene below.
    const std::vector<engine::Ref<BaseEnemy>> enemies = h.line_planner().route_enemies();
    const std::int32_t power = h.combat_effectiveness;
    std::int32_t enemy_power = 0;
    for (const engine::Ref<BaseEnemy>& enemy : enemies) {
        if (const BaseEnemy* e = enemy.get()) enemy_power = add_power(enemy_power, e->combat_effectiveness);
    }
    h.world().log().info("hero: group fight " + std::to_string(power) + " against " +
                         std::to_string(enemy_power));

    // Only a strictly greater power wins; a draw ends the level like a defeat.
    if (enemy_power >= power) {
        h.animation().play_random_once(names().player_failed_animation_name);
        // The squad size is read before the squad is destroyed below, because the winning enemies
        // are given it.
        const int squad = h.squad_size();
        for (const engine::Ref<BaseEnemy>& enemy : enemies) {
            BaseEnemy* e = enemy.get();
            if (e == nullptr) continue;
            // Against a power of 30, enemies of 12 and 18 make a draw and the squad stays; with 31
            // in total the hero loses and the squad is destroyed.
            if (enemy_power == power) {
                e->fight_draw();
            } else {
                // The boss stands idle again; a group takes over the squad.
                e->fight_failed(squad);
            }
        }
        if (enemy_power > power) h.squad().destroy();
        h.animation().then_when_complete(&PlayerController::on_line_mode_failed_finished);
        return;
    }

    hero_context::play_sound(Quillon::success);
    h.fight_in_line = false;
    // Soldiers are added before the enemies are beaten, while show_num can still be read, and with
    // the hero's power from before this win.
    for (const engine::Ref<BaseEnemy>& enemy : enemies) {
        if (BaseEnemy* e = enemy.get(); e != nullptr && !e->is_boss) h.increase_soldier_in_line_mode(*e);
    }
    h.animation().play_standby();
    h.synchronization_soldier_standby();

    bool boss_beaten = false;
    for (const engine::Ref<BaseEnemy>& enemy : enemies) {
        BaseEnemy* e = enemy.get();
        if (e == nullptr) continue;
        if (e->is_boss) {
            boss_beaten = true;
            if (auto* boss = dynamic_cast<EnemyBossDefault*>(e)) boss->we_failed_in_line();
        } else if (auto* group = dynamic_cast<EnemyDefault*>(e)) {
            group->we_failed_in_line();
        } else {
            h.world().log().error("hero: '" + e->object().name() + "' cannot be beaten in the line mode");
        }
    }
    h.line_planner().clear_route_enemies();
    // A boss's power is not added. Without a boss the sum of the whole group is: 50 against 20
    // gives 70 and a pop-up of "+20".
    if (!boss_beaten) {
        h.combat_effectiveness = add_power(power, enemy_power);
        h.power_label().pop_up(signed_text("+", enemy_power));
        h.update_combat_effectiveness();
    }

    h.update_line_mode_target_message();
    if (level != nullptr) level->show_eff(h.walk().position());
    // check_path returns true once the hero has set off for new targets. Otherwise the hero either
    // celebrates or walks to a marshal point, and touch is given back when none can be reached.
    if (h.check_path()) return;
    const engine::SceneObject* items = h.line_planner().item_container();
    if (boss_beaten || items == nullptr || items->transform().child_count() < 2 || h.all_target[0].empty()) {
        h.celebrate();
    } else if (!h.check_marshal_point() && level != nullptr) {
        level->can_touch = true;
    }
}

void LineFight::on_line_mode_failed_finished() {
    hero().animation().stop_listening();
    hero().we_mission_failed();
}

void LineFight::increase_soldier_in_line_mode(BaseEnemy& enemy) {
    PlayerController& h = hero();
    if (h.squad_size() >= HeroSquad::kMaxSoldiers) return;
    // The size is read again on each turn because an add raises it: a squad of 3 and a show_num of
    // 5 gain one soldier.
    for (int i = 0; i < enemy.show_num && h.squad_size() < HeroSquad::kMaxSoldiers; ++i) {
        h.squad().add(h.combat_effectiveness);
    }
}

}  // namespace Quillon

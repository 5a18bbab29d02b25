/*
 * Runs the hero's two ways of fighting a boss as chains of steps, each naming the PlayerController
 * method to call when a walk or an animation ends. In the duel the hero walks to the boss's side,
 * closes in, swings a set number of loops and wins, draws or loses by combat_effectiveness. With a
 * weakening sword the hero jumps to the boss's point, strikes, weakens the boss and returns to its
 * own point. boss_check_point_ and boss_off_ carry the approach from its first step to its second;
 * later steps use stand_check_point and counters kept in the hero.
 */
#include "game/hero/boss_duel.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/data/quillon.h"
#include "game/hero/hero_context.h"
#include "game/hero/hero_walk.h"
#include "game/hero/player_controller.h"
#include "game/level/check_point.h"
#include "game/level/game_controller.h"
#include "game/opponents/base_enemy.h"
#include "game/opponents/boss_fight_helper.h"
#include "game/opponents/props.h"
#include "game/screens/game_ui_controller.h"

namespace Quillon {

using hero_context::names;
using hero_context::thing_on;

void BossDuel::on_boss_chekc_point(CheckPoint& next) {
    PlayerController& h = hero();
    if (CheckPoint* point = h.stand_check_point.get()) point->hide_me_can_go();
    boss_check_point_ = &next;
    const BaseEnemy* boss = thing_on<BaseEnemy>(next, "Enemy");
    // With the point at x 4 and boss_go_left set, the hero first goes to x 5 and then stops at
    // 4.5; otherwise, or with no enemy on the point, it goes to 3 and then 3.5.
    boss_off_ = engine::Vec3(boss != nullptr && boss->boss_go_left ? 1.0f : -1.0f, 0.0f, 0.0f);

    h.animation().stop_idling();
    h.animation().play_random_loop(names().player_run_animation_name);
    h.animation().face(boss_off_.x >= 0.0f);
    h.synchronization_soldier_fx_with_run();

    const engine::Vec3 at = next.transform().position();
    const engine::Vec3 side{at.x + boss_off_.x, at.y + boss_off_.y, kHeroDepth};
    h.walk().move_to(side, h.moving_time(h.walk().position(), side), &PlayerController::on_boss_side_reached);
}

void BossDuel::on_boss_side_reached() {
    PlayerController& h = hero();
    CheckPoint* next = boss_check_point_.get();
    if (next == nullptr) return;
    const engine::Vec3 at = next->transform().position();
    // The two settle one unit apart: the hero half a unit on one side of the
    // boss's point, the boss half a unit on the other.
    const engine::Vec3 stop{at.x + (boss_off_.x > 0.0f ? 0.5f : -0.5f), at.y, kHeroDepth};
    h.animation().face(h.walk().position().x < stop.x);
    h.synchronization_soldier_fx_with_run();
    const float seconds = h.moving_time(h.walk().position(), stop);
    h.walk().move_to(stop, seconds, &PlayerController::on_boss_duel_reached);
    // The boss gets the hero's stop and the same duration, so both moves are timed alike.
    if (BaseEnemy* boss = thing_on<BaseEnemy>(*next, "Enemy")) boss->go_to_ground(stop, seconds);
}

void BossDuel::on_boss_duel_reached() {
    PlayerController& h = hero();
    // From here on the duel takes its boss from stand_check_point, not boss_check_point_, so the
    // hero must already count as standing on the boss's point.
    CheckPoint* point = h.stand_check_point.get();
    if (point == nullptr) return;
    hero_context::play_sound(Quillon::fight_sound);
    point->show_click_success();
    point->show_fight_smoke();
    if (bossFightHelper* meter = hero_context::boss_meter()) meter->show_self();
    h.animation().play_random_loop(names().player_attack_animation_name);
    h.synchronization_soldier_standby();
    h.synchronization_soldier_fx();
    point->send_message_to_enemy_attack();
    h.animation().then_when_complete(&PlayerController::on_attack_boss);
}

void BossDuel::on_attack_boss() {
    PlayerController& h = hero();
    // Swings until boss_fight_attack_num extra loops are played, then the rule decides.
    if (h.boss_attack_num < h.boss_fight_attack_num) {
        hero_context::play_sound(Quillon::fight_sound);
        ++h.boss_attack_num;
        // No new registration is needed: the one made in on_boss_duel_reached calls again after
        // each loop. With boss_attack_num at 0 and boss_fight_attack_num at 3, three calls count
        // and the fourth decides.
        return;
    }
    if (GameUIController* ui = hero_context::hud()) ui->cancel_fight();
    // Must come before the verdict, or the next finished animation would run it again.
    h.animation().stop_listening();

    CheckPoint* point = h.stand_check_point.get();
    BaseEnemy* boss = point != nullptr ? thing_on<BaseEnemy>(*point, "Enemy") : nullptr;
    if (boss == nullptr) {
        h.world().log().warning("hero: the boss of this duel is gone");
        return;
    }
    const std::int32_t power = h.combat_effectiveness;
    const std::int32_t boss_power = boss->combat_effectiveness;
    // Only greater strength wins: 10 against 9 does, while 10 against 10 is a draw, and there the
    // hero dies too, ending in on_failed_finished as in a defeat.
    if (power > boss_power) {
        hero_context::play_sound(Quillon::boss_ground);
        point->send_message_to_enemy_failed();
        h.celebrate();
        h.occupy_check_point(false);
        return;
    }
    // The soldiers die in place with the hero; the squad is not destroyed.
    h.animation().play_random_once(names().player_die_animation_name);
    if (boss_power == power) {
        boss->fight_draw();
    } else {
        boss->fight_failed(h.squad_size());
    }
    h.animation().then_when_complete(&PlayerController::on_failed_finished);
}

void BossDuel::delivery_to_boss() {
    PlayerController& h = hero();
    h.cancel_collision();
    h.cancel_soldier();
    if (CheckPoint* point = h.stand_check_point.get()) {
        // Hidden, not removed: on_delivery_boss_finished still reads the sword's weaken_zoom.
        if (engine::SceneObject* prop = point->thing("Prop")) prop->set_active(false);
    }
    h.synchronization_soldier_fx_with_run();
    hero_context::play_sound(Quillon::bao);
    h.animation().play_random_once(names().player_jump_animation_name);
    h.animation().then_when_complete(&PlayerController::on_jump_finished);
}

void BossDuel::on_jump_finished() {
    PlayerController& h = hero();
    h.animation().stop_listening();
    h.m_delivery_num = 0;
    // The hero still counts as standing on the sword's point, so the boss's point comes from the
    // level.
    GameController* level = hero_context::level();
    CheckPoint* boss_point = level != nullptr ? level->boss_point.get() : nullptr;
    if (boss_point == nullptr) {
        h.world().log().warning("hero: a weakening sword in a level without a boss");
        return;
    }
    boss_point->boss_look_at_me();
    h.animation().face(true);
    h.transform().set_position(boss_point->transform().position() + engine::Vec3(-0.5f, 0.0f, kHeroDepth));
    h.animation().play_random_loop(names().player_delivery_attack_animation_name);
    h.animation().then_when_complete(&PlayerController::on_delivery_boss_finished);
}

void BossDuel::on_delivery_boss_finished() {
    PlayerController& h = hero();
    // With delivery_num 3 the first two calls start another strike and the third goes on to weaken
    // the boss.
    ++h.m_delivery_num;
    // At least one strike: a count of 0 would never be reached and the hero
    // would strike for ever.
    if (h.m_delivery_num < std::max(h.delivery_num, 1)) {
        h.animation().play_random_loop(names().player_delivery_attack_animation_name);
        h.animation().then_when_complete(&PlayerController::on_delivery_boss_finished);
        return;
    }
    CheckPoint* point = h.stand_check_point.get();
    GameController* level = hero_context::level();
    CheckPoint* boss_point = level != nullptr ? level->boss_point.get() : nullptr;
    if (point != nullptr && boss_point != nullptr) {
        const Props* sword = thing_on<Props>(*point, "Prop");
        // The amount of weakening is read before remove_prop takes the sword away; with no sword
        // it is 0.
        boss_point->delivery_boss(sword != nullptr ? sword->weaken_zoom : 0);
    }
    if (point != nullptr) point->remove_prop();
    h.animation().stop_listening();
    if (point != nullptr)
        h.transform().set_position(point->transform().position() + engine::Vec3(0.0f, 0.0f, kHeroDepth));
    h.animation().play_random_once(names().player_land_animation_name);
    h.animation().then_when_complete(&PlayerController::on_dowm_the_ground);
}

void BossDuel::on_dowm_the_ground() {
    PlayerController& h = hero();
    // The landing's call is dropped before idling starts its own animations, which could otherwise
    // run this step again.
    h.animation().stop_listening();
    // The point counts as resolved, so the hero may leave it.
    if (CheckPoint* point = h.stand_check_point.get()) point->is_active = true;
    h.animation().start_idling();
    h.occupy_check_point(false);
    h.animation().play_standby();
}

}  // namespace Quillon

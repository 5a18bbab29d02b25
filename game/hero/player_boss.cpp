// The boss duel and the delivery of the weakening sword.

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/figures/figure.h"
#include "engine/tween/tween_system.h"
#include "game/data/base_helper.h"
#include "game/data/quillon.h"
#include "game/hero/hero_context.h"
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

namespace {

// The z the hero walks at on the approach; the set_position calls of the sword delivery add it to
// the point's own z instead.
constexpr float kHeroDepth = -7.0f;

}  // namespace

// First leg of the approach: the hero runs to a spot one unit beside the boss's point. The side is
// kept in boss_off_ for the second leg. With the point at x 4 and boss_go_left set he runs to x 5,
// otherwise to x 3, which is also the side taken when the point has no enemy.
void PlayerController::on_boss_chekc_point(CheckPoint& next) {
    if (CheckPoint* point = stand_check_point.get()) point->hide_me_can_go();
    boss_check_point_ = &next;
    const BaseEnemy* boss = thing_on<BaseEnemy>(next, "Enemy");
    boss_off_ = engine::Vec3(boss != nullptr && boss->boss_go_left ? 1.0f : -1.0f, 0.0f, 0.0f);

    stop_idling();
    play_random_loop(names().player_run_animation_name);
    face(boss_off_.x >= 0.0f);
    synchronization_soldier_fx_with_run();

    const engine::Vec3 at = next.transform().position();
    const engine::Vec3 side{at.x + boss_off_.x, at.y + boss_off_.y, kHeroDepth};
    move_to(side, moving_time(position(), side), &PlayerController::on_boss_side_reached);
}

// Second leg: from x 5 beside a point at x 4 the hero turns towards negative x and closes in to
// 4.5.
void PlayerController::on_boss_side_reached() {
    CheckPoint* next = boss_check_point_.get();
    if (next == nullptr) return;
    const engine::Vec3 at = next->transform().position();
    // The two settle one unit apart: the hero half a unit on one side of the
    // boss's point, the boss half a unit on the other.
    const engine::Vec3 stop{at.x + (boss_off_.x > 0.0f ? 0.5f : -0.5f), at.y, kHeroDepth};
    face(position().x < stop.x);
    synchronization_soldier_fx_with_run();
    const float seconds = moving_time(position(), stop);
    move_to(stop, seconds, &PlayerController::on_boss_duel_reached);
    // The boss gets the hero's own stop and travel time, so that both moves last equally long.
    if (BaseEnemy* boss = thing_on<BaseEnemy>(*next, "Enemy")) boss->go_to_ground(stop, seconds);
}

// The duel works on stand_check_point, not on boss_check_point_, so the hero must already count as
// standing on the boss's point when this leg ends.
void PlayerController::on_boss_duel_reached() {
    CheckPoint* point = stand_check_point.get();
    if (point == nullptr) return;
    hero_context::play_sound(Quillon::fight_sound);
    point->show_click_success();
    point->show_fight_smoke();
    if (bossFightHelper* meter = hero_context::boss_meter()) meter->show_self();
    play_random_loop(names().player_attack_animation_name);
    // Passes on the standby flag, which the attack loop above has just cleared, so it has to come
    // after that call.
    synchronization_soldier_standby();
    synchronization_soldier_fx();
    point->send_message_to_enemy_attack();
    // One subscription serves the whole duel: on_attack_boss is called at the end of each swing
    // until it stops listening.
    then_when_complete(&PlayerController::on_attack_boss);
}

// With boss_attack_num at 0 and boss_fight_attack_num at 2, the first two completions only count
// and the third decides the duel.
void PlayerController::on_attack_boss() {
    // Swings until boss_fight_attack_num extra loops are played, then the rule decides.
    if (boss_attack_num < boss_fight_attack_num) {
        hero_context::play_sound(Quillon::fight_sound);
        ++boss_attack_num;
        return;
    }
    if (GameUIController* ui = hero_context::hud()) ui->cancel_fight();
    // The attack clip loops, so without this the next completion would decide the duel a second
    // time.
    stop_listening();

    CheckPoint* point = stand_check_point.get();
    BaseEnemy* boss = point != nullptr ? thing_on<BaseEnemy>(*point, "Enemy") : nullptr;
    if (boss == nullptr) {
        world().log().warning("hero: the boss of this duel is gone");
        return;
    }
    const std::int32_t power = combat_effectiveness;
    const std::int32_t boss_power = boss->combat_effectiveness;
    // Only greater power wins. At 50 against 50 the boss gets fight_draw, yet the hero still dies
    // and goes on to on_failed_finished, as in a defeat.
    if (power > boss_power) {
        hero_context::play_sound(Quillon::boss_ground);
        point->send_message_to_enemy_failed();
        celebrate();
        occupy_check_point(false);
        return;
    }
    // The soldiers die in place with the hero; the squad is not destroyed.
    play_random_once(names().player_die_animation_name);
    if (boss_power == power) {
        boss->fight_draw();
    } else {
        boss->fight_failed(squad_size());
    }
    then_when_complete(&PlayerController::on_failed_finished);
}

// The hero leaps to the boss, strikes and comes back to the sword's point. The sensor and the
// squad's following are called off first, because on_jump_finished places him at the boss's point
// without a walk.
void PlayerController::delivery_to_boss() {
    cancel_collision();
    cancel_soldier();
    if (CheckPoint* point = stand_check_point.get()) {
        if (engine::SceneObject* prop = point->thing("Prop")) prop->set_active(false);
    }
    synchronization_soldier_fx_with_run();
    hero_context::play_sound(Quillon::bao);
    play_random_once(names().player_jump_animation_name);
    then_when_complete(&PlayerController::on_jump_finished);
}

void PlayerController::on_jump_finished() {
    stop_listening();
    // Each delivery counts its strikes from 0, whatever an earlier one left behind.
    m_delivery_num = 0;
    GameController* level = hero_context::level();
    CheckPoint* boss_point = level != nullptr ? level->boss_point.get() : nullptr;
    if (boss_point == nullptr) {
        world().log().warning("hero: a weakening sword in a level without a boss");
        return;
    }
    boss_point->boss_look_at_me();
    face(true);
    // He lands half a unit to the negative x side of the point, which is why he was turned towards
    // positive x.
    transform().set_position(boss_point->transform().position() + engine::Vec3(-0.5f, 0.0f, kHeroDepth));
    play_random_loop(names().player_delivery_attack_animation_name);
    then_when_complete(&PlayerController::on_delivery_boss_finished);
}

void PlayerController::on_delivery_boss_finished() {
    ++m_delivery_num;
    // At least one strike: a count of 0 would never be reached and the hero
    // would strike for ever.
    if (m_delivery_num < std::max(delivery_num, 1)) {
        play_random_loop(names().player_delivery_attack_animation_name);
        then_when_complete(&PlayerController::on_delivery_boss_finished);
        return;
    }
    CheckPoint* point = stand_check_point.get();
    GameController* level = hero_context::level();
    CheckPoint* boss_point = level != nullptr ? level->boss_point.get() : nullptr;
    if (point != nullptr && boss_point != nullptr) {
        // The sword is still on the point the hero stood on before the leap. Its weaken_zoom has
        // to be read before remove_prop below; without a sword the boss gets 0.
        const Props* sword = thing_on<Props>(*point, "Prop");
        boss_point->delivery_boss(sword != nullptr ? sword->weaken_zoom : 0);
    }
    if (point != nullptr) point->remove_prop();
    stop_listening();
    if (point != nullptr)
        transform().set_position(point->transform().position() + engine::Vec3(0.0f, 0.0f, kHeroDepth));
    play_random_once(names().player_land_animation_name);
    then_when_complete(&PlayerController::on_dowm_the_ground);
}

// standby is already true again while occupy_check_point runs; play_standby then brings back the
// idle clip for the hero and the squad.
void PlayerController::on_dowm_the_ground() {
    stop_listening();
    // The point counts as resolved, so the hero may leave it.
    if (CheckPoint* point = stand_check_point.get()) point->is_active = true;
    start_idling();
    occupy_check_point(false);
    play_standby();
}

}  // namespace Quillon

// What the hero meets on arrival: the encounter dispatcher, the fight and the
// rule that decides every fight, the thorn trap, the occupation of a
// checkpoint and the two ends of a level.

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/tween/tween_system.h"
#include "game/data/base_helper.h"
#include "game/data/quillon.h"
#include "game/hero/hero_context.h"
#include "game/hero/player_controller.h"
#include "game/hero/player_soldier.h"
#include "game/hero/power_math.h"
#include "game/level/check_point.h"
#include "game/level/game_controller.h"
#include "game/level/game_map_controller.h"
#include "game/level/machine_thorn.h"
#include "game/opponents/base_enemy.h"
#include "game/opponents/enemy_dragon.h"
#include "game/screens/game_ui_controller.h"
#include "game/screens/guide_controller.h"

namespace Quillon {

using hero_context::names;
using hero_context::thing_on;

// Turns a contact into one of several outcomes and splits fights in two: the contact only starts
// an attack animation, and the verdict falls when that animation ends. Between those two moments
// nothing is passed along except stand_check_point, which the later methods read again to find the
// enemy. A won fight goes on to occupy_check_point, where a FIGHT level may be celebrated; a lost
// fight or a deadly thorn ends in on_failed_finished. Touching the checkpoint the hero already
// stands on does nothing, so one arrival is handled once.
void PlayerController::on_collision_enter(engine::BoxCollider& collider) {
    engine::SceneObject& other = collider.object();
    if (other.compare_tag("checkPoint")) {
        CheckPoint* point = other.get_component<CheckPoint>();
        if (point != nullptr && point != stand_check_point.get()) {
            ++step;
            if (GameController* level = hero_context::level(); level != nullptr && level->is_show_tips) {
                level->update_tips();
            }
            play_standby();
            synchronization_soldier_standby();
            // Set before the switch because occupy_check_point and player_attack_finished take the
            // checkpoint from this field, not from an argument. With the old value still in place
            // they would occupy or fight at the previous stop.
            stand_check_point = point;
            switch (point->check_point_type) {
                case CheckPointType::NULL_:
                    start_point = point;
                    occupy_check_point(true);
                    break;
                case CheckPointType::PROPS:
                    meet_prop(*point);
                    break;
                case CheckPointType::ENEMY:
                    // A boss never enters fight(): the hero's own tween is stopped and the duel's
                    // approach takes over, using next_point when it is set and the touched
                    // checkpoint otherwise. A checkpoint with no BaseEnemy also goes to fight(),
                    // whose completion then logs a warning and gives no verdict.
                    if (const auto* enemy = thing_on<BaseEnemy>(*point, "Enemy");
                        enemy != nullptr && enemy->is_boss) {
                        world().tweens().stop(object());
                        CheckPoint* boss_point = next_point.get();
                        on_boss_chekc_point(boss_point != nullptr ? *boss_point : *point);
                        cancel_collision();
                    } else {
                        fight(*point);
                    }
                    break;
                case CheckPointType::SOLDIER:
                    meet_captive(*point);
                    break;
                case CheckPointType::MACHINE:
                    point->take_machine();
                    break;
            }
            return;
        }
    }
    if (other.compare_tag("thorn")) {
        // The passed flag makes a thorn hurt once, however often its collider is touched again.
        if (MachineThorn* thorn = other.get_component<MachineThorn>(); thorn != nullptr && !thorn->passed) {
            meet_thorn(*thorn);
        }
    }
}

// Starts the fight without deciding it. Neither power is compared here, so a change to
// combat_effectiveness during the animation still counts in player_attack_finished.
void PlayerController::fight(CheckPoint& point) {
    hero_context::play_sound(Quillon::fight_sound);
    point.show_click_success();
    point.show_fight_smoke();
    play_random_once(names().player_attack_animation_name);
    synchronization_soldier_standby();
    synchronization_soldier_fx();
    point.send_message_to_enemy_attack();
    then_when_complete(&PlayerController::player_attack_finished);
}

// Looks the enemy up anew, since it may have vanished during the animation. In that case the
// checkpoint is left unoccupied and no power changes.
void PlayerController::player_attack_finished() {
    stop_listening();
    CheckPoint* point = stand_check_point.get();
    BaseEnemy* enemy = point != nullptr ? thing_on<BaseEnemy>(*point, "Enemy") : nullptr;
    if (enemy == nullptr) {
        world().log().warning("hero: the enemy of this fight is gone");
        return;
    }
    // Both powers are copied first because combat_effectiveness is overwritten below. With 10
    // against 10 the hero loses and the enemy gets fight_draw; with 10 against 12 a Default enemy
    // gets fight_failed; 10 against 9 goes on to the winning part.
    const std::int32_t power = combat_effectiveness;
    const std::int32_t enemy_power = enemy->combat_effectiveness;

    // Only a strictly greater power wins; a draw ends the level like a defeat.
    if (enemy_power >= power) {
        play_random_once(names().player_failed_animation_name);
        if (enemy_power == power) {
            enemy->fight_draw();
        } else if (enemy->m_type == EnemyType::Default) {
            // The squad is counted before destroy_squad, so the enemy learns how many soldiers the
            // hero had. A boss leaves the squad standing.
            enemy->fight_failed(squad_size());
            if (!enemy->is_boss) destroy_squad();
        }
        then_when_complete(&PlayerController::on_failed_finished);
        return;
    }

    // Beating a dragon costs its power instead of adding it. As only a strictly weaker enemy gets
    // this far, the amount taken is smaller than what the hero has. Types other than Dragon and
    // Default leave power and squad as they are.
    if (enemy->m_type == EnemyType::Dragon) {
        combat_effectiveness = subtract_power(power, enemy_power);
        show_pop_up(signed_text("-", enemy_power));
        const auto* dragon = dynamic_cast<const EnemyDragon*>(enemy);
        const int kills = dragon != nullptr ? dragon->kill_soldier_num : 0;
        // Ends after the dragon's kill count or as soon as the squad is empty, whichever comes
        // first. An enemy typed Dragon that is not an EnemyDragon costs no soldiers.
        for (int i = 0; i < kills && squad_size() > 0; ++i) soldier_be_trap();
    } else if (enemy->m_type == EnemyType::Default) {
        combat_effectiveness = add_power(power, enemy_power);
        show_pop_up(signed_text("+", enemy_power));
        increase_soldier(*enemy);
    }
    play_standby();
    synchronization_soldier_standby();
    // Must come before occupy_check_point: its scan reads we_have_failed, and an enemy not yet
    // told of its defeat would keep a FIGHT level from being won on this visit.
    point->send_message_to_enemy_failed();
    occupy_check_point(false);
    if (GuideController* guide = hero_context::tutorial()) {
        guide->can_touch = true;
        guide->on_guide_step_add();
    }
}

// Adds up to show_num soldiers but stops at a squad of four: with three soldiers and a show_num of
// 5, one joins.
void PlayerController::increase_soldier(BaseEnemy& enemy) {
    if (CheckPoint* point = stand_check_point.get()) point->hide_me_can_go();
    for (int i = 0; i < enemy.show_num && squad_size() < 4; ++i) add_soldier();
}

// The front soldier, index 0, takes the hit; with an empty squad nothing happens.
void PlayerController::soldier_be_trap() {
    if (PlayerSoldier* first = soldier(0)) first->attacked_by_trap();
}

// Takes the thorn's zoom from the hero's power and lets the walk go on while some power is left.
// At zero or below, the running tweens are stopped so that the hero dies where it stands, and the
// level is lost once the death animation ends.
void PlayerController::meet_thorn(MachineThorn& thorn) {
    thorn.passed = true;
    show_pop_up(signed_text("-", thorn.zoom));
    combat_effectiveness = subtract_power(combat_effectiveness, thorn.zoom);
    update_combat_effectiveness();
    if (squad_size() > 0) soldier_be_trap();
    if (combat_effectiveness > 0) return;

    world().tweens().stop_all();
    play_random_once(names().player_die_animation_name);
    then_when_complete(&PlayerController::on_failed_finished);
}

// Refreshes the power label here, which is why player_attack_finished can change the power without
// updating the label itself.
void PlayerController::occupy_check_point(bool is_start) {
    CheckPoint* point = stand_check_point.get();
    if (point == nullptr) return;
    point->is_take_machine = true;
    update_combat_effectiveness();
    point->occupy_check_point(is_start);

    GameController* level = hero_context::level();
    if (level == nullptr) return;
    if (level->mission_type == MissionType::FIGHT) {
        // Starts true and is cleared by the first enemy found standing, so a map with no ENEMY
        // checkpoints counts as beaten. An "Enemy" object without a BaseEnemy component counts as
        // standing.
        bool every_enemy_beaten = true;
        if (const GameMapController* map = level->map.get()) {
            for (const engine::Ref<CheckPoint>& each : map->checkPoints) {
                const CheckPoint* p = each.get();
                if (p == nullptr || p->check_point_type != CheckPointType::ENEMY) continue;
                // A checkpoint whose enemy object is already gone does not count.
                const engine::SceneObject* thing = p->thing("Enemy");
                if (thing == nullptr) continue;
                const BaseEnemy* enemy = thing->get_component<BaseEnemy>();
                if (enemy == nullptr || !enemy->we_have_failed) every_enemy_beaten = false;
            }
        }
        if (every_enemy_beaten) celebrate();
    }
    // Comes after celebrate(), which sets is_win at once: the occupation that wins the level
    // therefore already passes false here.
    point->send_message_to_road_check_fx(!level->is_win);
}

void PlayerController::celebrate() {
    GameController* level = hero_context::level();
    // A level is won once: a second celebration (the hero walking on after a
    // won FIGHT level and occupying again) would show the won screen, and pay
    // its coins, a second time.
    if (level != nullptr && level->is_win) return;
    // Set when the animation starts, not when it ends, so a second call during the celebration is
    // turned away too.
    if (level != nullptr) level->is_win = true;
    play_random_once(names().player_war_success_or_get_item_celebrate_animation_name);
    then_when_complete(&PlayerController::on_celebrate_finished);
}

// Listening stops first, so that the standby animation started below cannot bring this handler
// back when it completes.
void PlayerController::on_celebrate_finished() {
    stop_listening();
    start_idling();
    play_standby();
    we_mission_success();
}

void PlayerController::we_mission_success() {
    if (GameUIController* ui = hero_context::hud()) ui->show_success();
    play_standby();
    synchronization_soldier_standby();
}

// Shared by lost fights and deadly thorns: the hero stays in its looping death pose behind the
// failed screen.
void PlayerController::on_failed_finished() {
    stop_listening();
    play_random_loop(names().player_die_standby_animation_name);
    we_mission_failed();
}

void PlayerController::we_mission_failed() {
    if (GameUIController* ui = hero_context::hud()) ui->show_failed();
}

}  // namespace Quillon

/*
 * Turns a contact into its consequence and carries it through to the end of a level. A new
 * checkpoint becomes stand_check_point and is dispatched by its kind; a thorn costs power on the
 * spot. Slow outcomes are split in two: the first method starts an animation and names a handler,
 * and the handler reads stand_check_point again to apply the result. Won fights and other
 * completed visits end in occupy_check_point, which also tests whether a FIGHT level is won.
 * Victory runs through celebrate to the success screen, defeat through on_failed_finished to the
 * failure screen.
 */
#include "game/hero/hero_encounters.h"

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/tween/tween_system.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/data/quillon.h"
#include "game/hero/hero_context.h"
#include "game/hero/player_controller.h"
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

void HeroEncounters::meet(engine::BoxCollider& collider) {
    PlayerController& h = hero();
    engine::SceneObject& other = collider.object();
    if (other.compare_tag("checkPoint")) {
        CheckPoint* point = other.get_component<CheckPoint>();
        // Touching the checkpoint the hero already stands on is no new arrival: it must not count
        // a step or start its fight or pickup again.
        if (point != nullptr && point != h.stand_check_point.get()) {
            ++h.step;
            if (GameController* level = hero_context::level(); level != nullptr && level->is_show_tips) {
                level->update_tips();
            }
            h.animation().play_standby();
            h.synchronization_soldier_standby();
            // Set before the dispatch, because occupy_check_point and the handlers that run after
            // an animation take their checkpoint from this field, not from an argument.
            h.stand_check_point = point;
            switch (point->check_point_type) {
                case CheckPointType::NULL_:
                    h.start_point = point;
                    h.occupy_check_point(true);
                    break;
                case CheckPointType::PROPS:
                    h.pickups().meet_prop(*point);
                    break;
                case CheckPointType::ENEMY:
                    if (const auto* enemy = thing_on<BaseEnemy>(*point, "Enemy");
                        enemy != nullptr && enemy->is_boss) {
                        // A boss is not fought here. The hero's own movement is stopped and the
                        // approach is handed to the boss duel, with the checkpoint the hero was
                        // heading for, or the touched one if there is none.
                        h.world().tweens().stop(h.object());
                        CheckPoint* boss_point = h.next_point.get();
                        h.on_boss_chekc_point(boss_point != nullptr ? *boss_point : *point);
                        h.cancel_collision();
                    } else {
                        fight(*point);
                    }
                    break;
                case CheckPointType::SOLDIER:
                    h.pickups().meet_captive(*point);
                    break;
                case CheckPointType::MACHINE:
                    point->take_machine();
                    break;
            }
            return;
        }
    }
    if (other.compare_tag("thorn")) {
        if (MachineThorn* thorn = other.get_component<MachineThorn>(); thorn != nullptr && !thorn->passed) {
            meet_thorn(*thorn);
        }
    }
}

// Starts the fight only. Nothing is compared or changed until the attack animation completes and
// player_attack_finished runs.
void HeroEncounters::fight(CheckPoint& point) {
    PlayerController& h = hero();
    hero_context::play_sound(Quillon::fight_sound);
    point.show_click_success();
    point.show_fight_smoke();
    h.animation().play_random_once(names().player_attack_animation_name);
    h.synchronization_soldier_standby();
    h.synchronization_soldier_fx();
    point.send_message_to_enemy_attack();
    h.animation().then_when_complete(&PlayerController::player_attack_finished);
}

void HeroEncounters::player_attack_finished() {
    PlayerController& h = hero();
    h.animation().stop_listening();
    CheckPoint* point = h.stand_check_point.get();
    BaseEnemy* enemy = point != nullptr ? thing_on<BaseEnemy>(*point, "Enemy") : nullptr;
    // The enemy may have vanished while the animation played. The fight then has no result: power
    // stays as it was and the checkpoint is not occupied.
    if (enemy == nullptr) {
        h.world().log().warning("hero: the enemy of this fight is gone");
        return;
    }
    // Both powers are copied before anything changes, so the comparison, the new power and the
    // pop-up use the same numbers.
    const std::int32_t power = h.combat_effectiveness;
    const std::int32_t enemy_power = enemy->combat_effectiveness;

    // Only a strictly greater power wins; a draw ends the level like a defeat.
    if (enemy_power >= power) {
        // With a power of 20, an enemy of 19 is beaten, one of 20 is a draw and one of 25 wins.
        // The last two share the hero's failed animation and the failure screen after it.
        h.animation().play_random_once(names().player_failed_animation_name);
        if (enemy_power == power) {
            enemy->fight_draw();
        } else if (enemy->m_type == EnemyType::Default) {
            enemy->fight_failed(h.squad_size());
            // Losing to an ordinary enemy costs the whole squad; a draw leaves it alone.
            if (!enemy->is_boss) h.squad().destroy();
        }
        h.animation().then_when_complete(&PlayerController::on_failed_finished);
        return;
    }

    // Beating a dragon costs its power and some soldiers, while beating a default enemy adds its
    // power and brings new soldiers. Another type would change neither but still go through the
    // steps of a victory below.
    if (enemy->m_type == EnemyType::Dragon) {
        h.combat_effectiveness = subtract_power(power, enemy_power);
        h.power_label().pop_up(signed_text("-", enemy_power));
        const auto* dragon = dynamic_cast<const EnemyDragon*>(enemy);
        const int kills = dragon != nullptr ? dragon->kill_soldier_num : 0;
        // The squad size is read again on each pass, so a dragon that kills more soldiers than
        // there are stops at an empty squad.
        for (int i = 0; i < kills && h.squad_size() > 0; ++i) h.soldier_be_trap();
    } else if (enemy->m_type == EnemyType::Default) {
        h.combat_effectiveness = add_power(power, enemy_power);
        h.power_label().pop_up(signed_text("+", enemy_power));
        h.increase_soldier(*enemy);
    }
    // Standby has to come before the occupation. Occupying may start the winning celebration, and
    // a later play would drop its subscription, so the success screen would not appear.
    h.animation().play_standby();
    h.synchronization_soldier_standby();
    // The enemy is told of its defeat first, because occupy_check_point looks at we_have_failed on
    // each enemy of the map.
    point->send_message_to_enemy_failed();
    h.occupy_check_point(false);
    if (GuideController* guide = hero_context::tutorial()) {
        guide->can_touch = true;
        guide->on_guide_step_add();
    }
}

void HeroEncounters::increase_soldier(BaseEnemy& enemy) {
    PlayerController& h = hero();
    if (CheckPoint* point = h.stand_check_point.get()) point->hide_me_can_go();
    // Stops at show_num or at the squad's limit, whichever comes first. The hero's power was
    // raised before this call, so the newcomers receive the new value.
    for (int i = 0; i < enemy.show_num && h.squad_size() < HeroSquad::kMaxSoldiers; ++i) {
        h.squad().add(h.combat_effectiveness);
    }
}

void HeroEncounters::soldier_be_trap() {
    hero().squad().hit_first_by_trap();
}

void HeroEncounters::meet_thorn(MachineThorn& thorn) {
    PlayerController& h = hero();
    // Marked at once, so another contact with the same thorn costs nothing.
    thorn.passed = true;
    h.power_label().pop_up(signed_text("-", thorn.zoom));
    h.combat_effectiveness = subtract_power(h.combat_effectiveness, thorn.zoom);
    // Brings a negative power up to 0 and refreshes the number before the test below.
    h.update_combat_effectiveness();
    if (h.squad_size() > 0) h.soldier_be_trap();
    if (h.combat_effectiveness > 0) return;

    // Here a power of 0 is fatal, unlike with a trap on a checkpoint. Every tween stops, so the
    // hero dies where the thorn caught it, and the failure follows when the death animation
    // completes.
    h.world().tweens().stop_all();
    h.animation().play_random_once(names().player_die_animation_name);
    h.animation().then_when_complete(&PlayerController::on_failed_finished);
}

// Completes a visit: the checkpoint is marked, the power shown, and a FIGHT level tested for
// victory. The hero's power must be final before this call.
void HeroEncounters::occupy_check_point(bool is_start) {
    PlayerController& h = hero();
    CheckPoint* point = h.stand_check_point.get();
    if (point == nullptr) return;
    point->is_take_machine = true;
    h.update_combat_effectiveness();
    point->occupy_check_point(is_start);

    GameController* level = hero_context::level();
    if (level == nullptr) return;
    if (level->mission_type == MissionType::FIGHT) {
        bool every_enemy_beaten = true;
        if (const GameMapController* map = level->map.get()) {
            for (const engine::Ref<CheckPoint>& each : map->checkPoints) {
                const CheckPoint* p = each.get();
                if (p == nullptr || p->check_point_type != CheckPointType::ENEMY) continue;
                // A checkpoint whose enemy object is already gone does not count.
                const engine::SceneObject* thing = p->thing("Enemy");
                if (thing == nullptr) continue;
                const BaseEnemy* enemy = thing->get_component<BaseEnemy>();
                // One standing enemy is enough to hold back the victory. An object under "Enemy"
                // without a BaseEnemy counts as standing too.
                if (enemy == nullptr || !enemy->we_have_failed) every_enemy_beaten = false;
            }
        }
        if (every_enemy_beaten) h.celebrate();
    }
    // Sent after the test, because celebrate() sets is_win: on the winning visit the roads already
    // receive false.
    point->send_message_to_road_check_fx(!level->is_win);
}

void HeroEncounters::celebrate() {
    PlayerController& h = hero();
    GameController* level = hero_context::level();
    // A level is won once: a second celebration (the hero walking on after a
    // won FIGHT level and occupying again) would show the won screen, and pay
    // its coins, a second time.
    if (level != nullptr && level->is_win) return;
    // Set before the animation starts, so an occupation during the celebration cannot begin a
    // second one.
    if (level != nullptr) level->is_win = true;
    h.animation().play_random_once(names().player_war_success_or_get_item_celebrate_animation_name);
    h.animation().then_when_complete(&PlayerController::on_celebrate_finished);
}

void HeroEncounters::on_celebrate_finished() {
    PlayerController& h = hero();
    h.animation().stop_listening();
    h.animation().start_idling();
    h.animation().play_standby();
    // The success screen waits until here so that the celebration is seen in full.
    h.we_mission_success();
}

void HeroEncounters::we_mission_success() {
    PlayerController& h = hero();
    if (GameUIController* ui = hero_context::hud()) ui->show_success();
    h.animation().play_standby();
    h.synchronization_soldier_standby();
}

// Shared end of a lost or drawn fight and of a death on a thorn. The hero stays in a looping death
// pose behind the failure screen.
void HeroEncounters::on_failed_finished() {
    PlayerController& h = hero();
    h.animation().stop_listening();
    h.animation().play_random_loop(names().player_die_standby_animation_name);
    h.we_mission_failed();
}

void HeroEncounters::we_mission_failed() {
    if (GameUIController* ui = hero_context::hud()) ui->show_failed();
}

}  // namespace Quillon

// The hero's set-up and its walk between checkpoints in the default mode.

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/contact.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/figures/figure.h"
#include "engine/physics/box_collider.h"
#include "engine/render/text_label.h"
#include "engine/tween/tween_system.h"
#include "game/data/base_helper.h"
#include "game/data/holder.h"
#include "game/data/quillon.h"
#include "game/hero/combat_effectiveness_helper.h"
#include "game/hero/hero_context.h"
#include "game/hero/player_controller.h"
#include "game/hero/player_soldier.h"
#include "game/level/check_point.h"
#include "game/level/game_controller.h"
#include "game/level/land_road.h"
#include "game/opponents/base_enemy.h"
#include "game/opponents/base_tower.h"
#include "game/opponents/boss_fight_helper.h"
#include "game/opponents/enemy_boss_default.h"
#include "game/opponents/own_unit_helper.h"
#include "game/screens/camera_helper.h"

namespace Quillon {

namespace {

// The depth of the hero's plane.
constexpr float kHeroDepth = -7.0f;

// A checkpoint whose content has not been dealt with holds the hero.
bool holds_the_hero(const CheckPoint& point) {
    // Soldiers, props and enemies let the hero go through is_active, a lever through
    // is_take_machine, and a point of kind NULL_ does not hold him at all.
    switch (point.check_point_type) {
        case CheckPointType::SOLDIER:
        case CheckPointType::PROPS:
        case CheckPointType::ENEMY:
            return !point.is_active;
        case CheckPointType::MACHINE:
            return !point.is_take_machine;
        case CheckPointType::NULL_:
            return false;
    }
    // Reached only by a value outside the listed kinds, for which the hero is free to leave.
    return false;
}

// A road that joins both points and may be crossed now; the last joining
// road found decides, as the map's roads are searched from `from`.
bool passable_road_between(const CheckPoint& from, const CheckPoint& to) {
    // Each shared road overwrites `passable`. With a closed river first and a plain road second in
    // from.road_list the result is true; in the reverse order it is false.
    bool joined = false;
    bool passable = false;
    for (const engine::Ref<LandRoad>& road_ref : from.road_list) {
        const LandRoad* road = road_ref.get();
        if (road == nullptr) continue;
        for (const engine::Ref<LandRoad>& other : to.road_list) {
            if (other.get() != road) continue;
            joined = true;
            // Only a MACHINE road of type RIVER waits for its switch; a road of another kind is
            // open at once.
            const bool river =
                road->road_type == LandRoadType::MACHINE && road->machine_type == MachineType::RIVER;
            passable = !river || road->take_machine;
        }
    }
    return joined && passable;
}

}  // namespace

using hero_context::thing_on;

void PlayerController::on_attached() {
    // A clone takes over the settings, never the running subscription, the
    // boss approach or the line mode's captive of the original.
    completion_token_ = 0;
    boss_check_point_ = nullptr;
    save_target = nullptr;
    route_enemies_.clear();
}

// boss_check_point_, save_target and route_enemies_ are left out on purpose of this list, because
// on_attached resets them instead of carrying them over.
void PlayerController::remap_references(const engine::CloneMap& map) {
    BasePlayer::remap_references(map);
    map.remap(stand_check_point);
    map.remap(combat_text);
    map.remap(check);
    map.remap(soldier_papa);
    map.remap(soldier_fabs);
    map.remap(next_point);
    map.remap(start_point);
    map.remap(combatEffectivenessHelper);
}

void PlayerController::start() {
    // The field is replaced only when the scene has such an object, so otherwise it keeps the
    // value it was given.
    if (engine::SceneObject* papa = world().find("map/soldierPapa")) soldier_papa = papa;

    const Holder* holder = Holder::instance.get();
    engine::Figure* figure = animation_player.get();
    if (holder == nullptr || figure == nullptr) return;
    const PlayerData& record = holder->player_data;
    const int skin = record.use_skin;
    // The list may be absent, so it is tested before its size is read. With three skins the
    // accepted values are 0 to 2; another value is logged and the figure stays as it is.
    if (!record.skinMessage || skin < 0 || skin >= static_cast<int>(record.skinMessage->size())) {
        world().log().warning("hero: the saved skin " + std::to_string(skin) + " is not in the skin list");
        return;
    }
    figure->set_initial_skin((*record.skinMessage)[static_cast<std::size_t>(skin)].skin_name.value_or(""));
    figure->reinitialise();
}

void PlayerController::init_self() {
    BasePlayer::init_self();
    if (const GameController* level = hero_context::level();
        level != nullptr && level->game_type == GameType::LINE) {
        update_line_mode_target_message();
    }
    // cancel_collision may have left the sensor off, so the set-up turns it on again.
    if (engine::BoxCollider* sensor = check.get()) sensor->set_enabled(true);
    play_standby();
    update_skin();
    update_combat_effectiveness();
    // Empty squad slots are skipped but still counted, so a soldier is given its slot index and
    // not its rank among those present.
    for (int i = 0; i < squad_size(); ++i) {
        if (PlayerSoldier* s = soldier(i)) s->init_self(i);
    }
}

// Only the xy distance counts, so a difference in depth does not lengthen the walk. From (0, 0) to
// (3, 4) at a speed of 2.5 the result is 5 / 2.5 = 2 seconds.
float PlayerController::moving_time(engine::Vec3 start, engine::Vec3 target) const {
    const float length = (start.xy() - target.xy()).length();
    // A scene that stops the hero would otherwise ask for an endless walk.
    if (moving_speed <= 0.0f) return 0.0f;
    return length / moving_speed;
}

// Tests every condition before the walk changes anything, so a refused order leaves the hero where
// he is. The one side effect of a refusal is hiding the road markers when the target is already
// active.
void PlayerController::go_to_next_check_point(CheckPoint& next) {
    if (on_my_way) return;
    CheckPoint* from = stand_check_point.get();
    if (from == nullptr || holds_the_hero(*from)) return;
    if (&next == from) return;
    if (next.is_active) {
        from->send_message_to_road_hide_all_fx();
        return;
    }
    if (!passable_road_between(*from, next)) return;

    hero_context::play_sound(Quillon::fight);
    active_soldiere();
    next.show_click_me();
    // From here until active_m_collision clears the flag, further walk orders are refused at the
    // top of this method.
    on_my_way = true;
    if (GameController* level = hero_context::level()) {
        // The towers are given both ends of the walk; slots whose tower is gone are passed over.
        for (const engine::Ref<BaseTower>& tower : level->towers) {
            if (BaseTower* t = tower.get()) t->player_on_the_way(from, &next);
        }
    }
    from->send_message_to_road_hide_all_fx();

    // Facing and duration are taken from the checkpoint, not from where the hero really stands,
    // which can be one unit beside it after a visit to the princess.
    const engine::Vec3 from_position = from->transform().position();
    const engine::Vec3 to = next.transform().position();
    // True faces him towards larger x. Two points with equal x match neither test, so he keeps his
    // present facing on a vertical walk.
    if (from_position.x < to.x) face(true);
    if (from_position.x > to.x) face(false);

    play_random_loop(hero_context::names().player_run_animation_name);
    synchronization_soldier_fx_with_run();
    synchronization_soldier_standby();
    next_point = &next;

    // The same duration drives the hero's tween and, where the camera is moved too, the camera
    // call.
    const float seconds = moving_time(from_position, to);
    // Only a boss is handled in this block; an ordinary enemy falls through to the plain walk at
    // the end.
    if (next.check_point_type == CheckPointType::ENEMY) {
        if (auto* boss = thing_on<BaseEnemy>(next, "Enemy"); boss != nullptr && boss->is_boss) {
            if (bossFightHelper* meter = hero_context::boss_meter()) {
                // The skin is known only for an EnemyBossDefault; a boss of another class is given
                // to the meter with skin 0.
                const auto* skinned = dynamic_cast<const EnemyBossDefault*>(boss);
                meter->init_self(combat_effectiveness, boss->combat_effectiveness,
                                 skinned ? skinned->use_skin : 0);
            }
            // The sensor stays on: the contact with the boss's point, not the
            // tween's end, starts the duel.
            active_m_collision();
            // This tween has no completion handler, unlike move_to, because the arrival step has
            // already been run just above.
            world().tweens().move(object(), {to.x, to.y, kHeroDepth}, seconds).set_ease(engine::Ease::Linear);
            active_camera(seconds);
            // A hero walking towards larger x comes from the left of the boss, so the boss is sent
            // left to meet him, and the other way round.
            if (from_position.x < to.x) {
                boss->go_to_left();
            } else {
                boss->go_to_right();
            }
            return;
        }
    }
    if (next.check_point_type == CheckPointType::SOLDIER) {
        if (auto* unit = thing_on<OwnUnitHelper>(next, "Soldier");
            unit != nullptr && unit->own_type == OwnUnitType::PRINCESS) {
            // The hero stops one unit short of the princess: for a point at x = 5 the tween ends
            // at x = 4. The camera and the duration still use the point itself.
            active_camera(seconds, to);
            move_to({to.x - 1.0f, to.y, kHeroDepth}, seconds, &PlayerController::active_collision);
            return;
        }
    }
    // The point's own z is replaced by kHeroDepth, so the hero stays in his plane whatever the
    // depth of the map's points.
    move_to({to.x, to.y, kHeroDepth}, seconds, &PlayerController::active_collision);
}

void PlayerController::move_to(engine::Vec3 target, float seconds, Handler on_arrival) {
    // The callback holds a handle instead of `this`, so a hero destroyed before the tween ends is
    // skipped and not called through a dangling pointer.
    engine::Ref<PlayerController> self(this);
    world()
        .tweens()
        .move(object(), target, seconds)
        .set_ease(engine::Ease::Linear)
        .on_complete([self, on_arrival] {
            if (PlayerController* hero = self.get()) (hero->*on_arrival)();
        });
}

engine::Vec3 PlayerController::position() const {
    return transform().position();
}

// Arrival handler of the walks made through move_to. The boss walk calls active_m_collision
// directly and so leaves out cancel_soldier.
void PlayerController::active_collision() {
    cancel_soldier();
    active_m_collision();
}

// Accepts walk orders again and turns the sensor on, so that contact with the point can be
// noticed.
void PlayerController::active_m_collision() {
    on_my_way = false;
    if (engine::BoxCollider* sensor = check.get()) sensor->set_enabled(true);
}

// The sensor stays off until active_m_collision or init_self turns it on again.
void PlayerController::cancel_collision() {
    if (engine::BoxCollider* sensor = check.get()) sensor->set_enabled(false);
    active_soldiere();
}

void PlayerController::active_camera(float time) {
    engine::Camera* camera = world().main_camera();
    // A scene without a main camera, or with one that lacks a CameraHelper, simply gets no camera
    // movement.
    if (camera == nullptr) return;
    if (CameraHelper* helper = camera->object().get_component<CameraHelper>()) helper->active_self(time);
}

void PlayerController::active_camera(float time, engine::Vec3 location) {
    engine::Camera* camera = world().main_camera();
    if (camera == nullptr) return;
    if (CameraHelper* helper = camera->object().get_component<CameraHelper>()) {
        helper->active_self(time, location.x, location.y, location.z);
    }
}

void PlayerController::on_out_check_point() {
    active_soldiere();
}

void PlayerController::on_collision_enter(const engine::Contact& collision) {
    // The last checkpoint touched becomes the start of the next walk, and go_to_next_check_point
    // refuses to move while none is known. Contacts with other tags must not change it.
    if (collision.other_tag != "checkPoint") return;
    if (engine::SceneObject* other = collision.other_object.get()) {
        if (CheckPoint* point = other->get_component<CheckPoint>()) stand_check_point = point;
    }
}

}  // namespace Quillon

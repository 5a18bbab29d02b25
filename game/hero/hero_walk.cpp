/*
 * Checks whether a tap on a checkpoint may start a walk, then moves the hero there with a linear
 * tween. go_to_next_check_point tests the point the hero stands on, the target and the road
 * between them before it changes the hero. From then on on_my_way blocks further taps until
 * active_m_collision clears it and enables the sensor, on arrival for ordinary walks and at the
 * start for a boss. stand_on records the touched point, which becomes the start of the next walk.
 */
#include "game/hero/hero_walk.h"

#include "engine/core/camera.h"
#include "engine/core/contact.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/tween/tween_system.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/data/quillon.h"
#include "game/hero/hero_context.h"
#include "game/hero/player_controller.h"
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

using hero_context::thing_on;

// is_active marks a soldier, props or enemy point that is done with, so such a point holds the
// hero while the flag is false. A machine point holds until its machine is taken, and a NULL_
// point never does.
bool holds_the_hero(const CheckPoint& point) {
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
    return false;
}

bool passable_road_between(const CheckPoint& from, const CheckPoint& to) {
    bool joined = false;
    bool passable = false;
    for (const engine::Ref<LandRoad>& road_ref : from.road_list) {
        const LandRoad* road = road_ref.get();
        if (road == nullptr) continue;
        for (const engine::Ref<LandRoad>& other : to.road_list) {
            if (other.get() != road) continue;
            joined = true;
            const bool river =
                road->road_type == LandRoadType::MACHINE && road->machine_type == MachineType::RIVER;
            // Only a river whose machine has not been taken blocks. An untaken river followed by a
            // plain shared road gives true; the same two in the opposite order give false.
            passable = !river || road->take_machine;
        }
    }
    return joined && passable;
}

// From (0, 0) to (3, 4) at speed 2 the length is 5 and the walk takes 2.5 seconds. A speed of 0 or
// less gives 0 seconds.
float HeroWalk::moving_time(engine::Vec3 start, engine::Vec3 target) const {
    const float length = (start.xy() - target.xy()).length();
    // A scene that stops the hero would otherwise ask for an endless walk.
    const float speed = hero().moving_speed;
    if (speed <= 0.0f) return 0.0f;
    return length / speed;
}

void HeroWalk::go_to_next_check_point(CheckPoint& next) {
    PlayerController& h = hero();
    if (h.on_my_way) return;
    CheckPoint* from = h.stand_check_point.get();
    if (from == nullptr || holds_the_hero(*from)) return;
    if (&next == from) return;
    // A target already done with starts no walk; the tap just hides the effects of the roads at
    // the hero's own point.
    if (next.is_active) {
        from->send_message_to_road_hide_all_fx();
        return;
    }
    if (!passable_road_between(*from, next)) return;

    hero_context::play_sound(Quillon::fight);
    h.active_soldiere();
    next.show_click_me();
    h.on_my_way = true;
    if (GameController* level = hero_context::level()) {
        for (const engine::Ref<BaseTower>& tower : level->towers) {
            if (BaseTower* t = tower.get()) t->player_on_the_way(from, &next);
        }
    }
    from->send_message_to_road_hide_all_fx();

    const engine::Vec3 from_position = from->transform().position();
    const engine::Vec3 to = next.transform().position();
    // Equal x leaves the hero facing as before.
    if (from_position.x < to.x) h.animation().face(true);
    if (from_position.x > to.x) h.animation().face(false);

    h.animation().play_random_loop(hero_context::names().player_run_animation_name);
    h.synchronization_soldier_fx_with_run();
    h.synchronization_soldier_standby();
    h.next_point = &next;

    const float seconds = moving_time(from_position, to);
    if (next.check_point_type == CheckPointType::ENEMY) {
        if (auto* boss = thing_on<BaseEnemy>(next, "Enemy"); boss != nullptr && boss->is_boss) {
            if (bossFightHelper* meter = hero_context::boss_meter()) {
                const auto* skinned = dynamic_cast<const EnemyBossDefault*>(boss);
                // The skin number comes from EnemyBossDefault; a boss of another class gets 0.
                meter->init_self(h.combat_effectiveness, boss->combat_effectiveness,
                                 skinned ? skinned->use_skin : 0);
            }
            // The sensor stays on: the contact with the boss's point, not the
            // tween's end, starts the duel.
            active_m_collision();
            h.world()
                .tweens()
                .move(h.object(), {to.x, to.y, kHeroDepth}, seconds)
                .set_ease(engine::Ease::Linear);
            active_camera(seconds);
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
            active_camera(seconds, to);
            // The hero stops one unit to the left of the princess's point, at x 4 for a point at x
            // 5, while the camera is given the point itself.
            move_to({to.x - 1.0f, to.y, kHeroDepth}, seconds, &PlayerController::active_collision);
            return;
        }
    }
    move_to({to.x, to.y, kHeroDepth}, seconds, &PlayerController::active_collision);
}

void HeroWalk::move_to(engine::Vec3 target, float seconds, HeroHandler on_arrival) {
    // The tween may outlive the hero, so the callback holds a Ref and skips the handler when the
    // hero is gone.
    engine::Ref<PlayerController> self(&hero());
    hero()
        .world()
        .tweens()
        .move(hero().object(), target, seconds)
        .set_ease(engine::Ease::Linear)
        .on_complete([self, on_arrival] {
            if (PlayerController* h = self.get()) (h->*on_arrival)();
        });
}

engine::Vec3 HeroWalk::position() const {
    return hero().transform().position();
}

// The arrival handler of the ordinary walks: cancel_soldier runs first, then the sensor is enabled
// to meet what stands at the point.
void HeroWalk::active_collision() {
    hero().cancel_soldier();
    active_m_collision();
}

void HeroWalk::active_m_collision() {
    hero().on_my_way = false;
    if (engine::BoxCollider* sensor = hero().check.get()) sensor->set_enabled(true);
}

void HeroWalk::cancel_collision() {
    if (engine::BoxCollider* sensor = hero().check.get()) sensor->set_enabled(false);
    hero().active_soldiere();
}

void HeroWalk::on_out_check_point() {
    hero().active_soldiere();
}

void HeroWalk::stand_on(const engine::Contact& collision) {
    if (collision.other_tag != "checkPoint") return;
    // A contact whose object is gone or has no CheckPoint leaves the last known point in place.
    if (engine::SceneObject* other = collision.other_object.get()) {
        if (CheckPoint* point = other->get_component<CheckPoint>()) hero().stand_check_point = point;
    }
}

// A missing camera or helper is passed over, so the walk goes on without a camera move.
void HeroWalk::active_camera(float time) {
    engine::Camera* camera = hero().world().main_camera();
    if (camera == nullptr) return;
    if (CameraHelper* helper = camera->object().get_component<CameraHelper>()) helper->active_self(time);
}

void HeroWalk::active_camera(float time, engine::Vec3 location) {
    engine::Camera* camera = hero().world().main_camera();
    if (camera == nullptr) return;
    if (CameraHelper* helper = camera->object().get_component<CameraHelper>()) {
        helper->active_self(time, location.x, location.y, location.z);
    }
}

}  // namespace Quillon

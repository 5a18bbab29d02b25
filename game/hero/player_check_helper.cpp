/*
 * Passes the contacts of the hero's sensor on to the hero and decides when leaving something calls
 * off his collision. Solid contacts and triggers reach two different overloads of
 * on_collision_enter. Entering and staying only forward, while the exit handler looks at the roads
 * and at the hero's next point. Without a hero in papa the contacts are dropped.
 */
#include "game/hero/player_check_helper.h"

#include "engine/core/contact.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "game/hero/hero_context.h"
#include "game/hero/player_controller.h"
#include "game/level/check_point.h"
#include "game/level/land_road.h"
#include "game/level/machine_thorn.h"
#include "game/opponents/base_enemy.h"

namespace Quillon {

namespace {

// True only when the next point is of type ENEMY and the enemy on it is a boss; a missing target
// or enemy counts as no.
bool heading_for_the_boss(const PlayerController& hero) {
    const CheckPoint* target = hero.next_point.get();
    if (target == nullptr || target->check_point_type != CheckPointType::ENEMY) return false;
    const auto* enemy = hero_context::thing_on<BaseEnemy>(*target, "Enemy");
    return enemy != nullptr && enemy->is_boss;
}

}  // namespace

void PlayerCheckHelper::start() {
    start_routine(enable_after_first_step());
}

engine::Routine PlayerCheckHelper::enable_after_first_step() {
    // The map's checkpoints and roads learn their neighbours in the first
    // step; the sensor joins after that.
    co_await engine::next_physics_step();
    if (engine::BoxCollider* collider = object().get_component<engine::BoxCollider>())
        collider->set_enabled(true);
}

void PlayerCheckHelper::on_collision_enter(const engine::Contact& contact) {
    if (PlayerController* hero = papa.get()) hero->on_collision_enter(contact);
}

void PlayerCheckHelper::on_trigger_enter(const engine::Contact& contact) {
    PlayerController* hero = papa.get();
    engine::BoxCollider* other = contact.other.get();
    if (hero != nullptr && other != nullptr) hero->on_collision_enter(*other);
}

// Staying in a trigger is reported as entering it again, so the hero's handler must bear repeats.
// Thorns are left out, so that one crossing does not count as many.
void PlayerCheckHelper::on_trigger_stay(const engine::Contact& contact) {
    if (contact.other_tag == "thorn") return;
    on_trigger_enter(contact);
}

void PlayerCheckHelper::on_trigger_exit(const engine::Contact& contact) {
    PlayerController* hero = papa.get();
    if (hero == nullptr) return;
    engine::SceneObject* other = contact.other_object.get();

    if (contact.other_tag == "checkPoint" && hero->on_my_way) {
        // A live thorn on the road ahead keeps the sensor on, so that the hero
        // meets it on the way.
        const CheckPoint* left = other != nullptr ? other->get_component<CheckPoint>() : nullptr;
        const CheckPoint* target = hero->next_point.get();
        if (left != nullptr && target != nullptr) {
            // A road in the lists of both points is the one that joins them. Only a thorn there
            // whose take_machine is not yet set keeps the collision on.
            for (const engine::Ref<LandRoad>& road : left->road_list) {
                for (const engine::Ref<LandRoad>& ahead : target->road_list) {
                    const LandRoad* r = road.get();
                    if (r != nullptr && r == ahead.get() && r->machine_type == MachineType::THORN &&
                        !r->take_machine) {
                        return;
                    }
                }
            }
        }
        hero->cancel_collision();
        return;
    }
    // On the way to a boss, leaving a thorn changes nothing: the collision stays on and the thorn
    // keeps its passed mark.
    if (contact.other_tag == "thorn" && !heading_for_the_boss(*hero)) {
        hero->cancel_collision();
        // The thorn hurts again on a later crossing.
        if (other != nullptr) {
            if (auto* thorn = other->get_component<MachineThorn>()) thorn->passed = false;
        }
    }
}

}  // namespace Quillon

// The line mode: the hero's route planning on the walkable grid, the group
// fight against the enemies that run to it, and the marshal points.

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/pathfinding/path.h"
#include "engine/pathfinding/path_follower.h"
#include "engine/pathfinding/path_requester.h"
#include "game/data/base_helper.h"
#include "game/data/quillon.h"
#include "game/hero/hero_context.h"
#include "game/hero/player_controller.h"
#include "game/hero/power_math.h"
#include "game/level/game_controller.h"
#include "game/level/game_map_controller.h"
#include "game/opponents/base_enemy.h"
#include "game/opponents/boss_fight_helper.h"
#include "game/opponents/enemy_boss_default.h"
#include "game/opponents/enemy_default.h"
#include "game/opponents/props.h"
#include "game/opponents/type_indication_plate.h"
#include "game/screens/guide_controller.h"

namespace Quillon {

using hero_context::names;

namespace {

// A target counts as reached when the path to it ends this close (x and y).
constexpr float kReachThreshold = 0.5f;
// The follower's speed along a planned route.
constexpr float kRouteSpeed = 2.0f;

// The target lists by plate: [0] enemies, [1] captives, [2] props.
int list_of(Indication_plate_type type) {
    // The result doubles as the index into all_target and path_target, so the numbers must match
    // the order of those arrays. PLAYER gives -1, which update_line_mode_target_message drops and
    // which matches no kind in check_path.
    switch (type) {
        case Indication_plate_type::ENEMY:
            return 0;
        case Indication_plate_type::OWN:
            return 1;
        case Indication_plate_type::PROP:
            return 2;
        case Indication_plate_type::PLAYER:
            break;
    }
    return -1;
}

// Traps are crossed on the way, never walked to.
bool is_trap(const engine::SceneObject& item) {
    // Both the plate and the prop type must agree: an item with a trap's prop type but another
    // plate is still a target.
    const auto* plate = item.get_component<TypeIndicationPlate>();
    if (plate == nullptr || plate->type != Indication_plate_type::PROP) return false;
    const Props* prop = item.get_component<Props>();
    return prop != nullptr &&
           (prop->prop_type == PropType::TRAPDOUBLE || prop->prop_type == PropType::TRAPINCREASE);
}

// "[3, 5]"
std::string index_list(const std::vector<std::int32_t>& indexes) {
    // The separator is written before the second and later entries, so an empty list gives "[]".
    std::string text = "[";
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(indexes[i]);
    }
    return text + "]";
}

}  // namespace

// ---- The hero's parts of the line mode -------------------------------------

engine::SceneObject* PlayerController::item_container() const {
    // The stored target indexes are child positions in this container. They hold only until a
    // child leaves it, so they have to be rebuilt or checked after a fight.
    const GameController* level = hero_context::level();
    const GameMapController* map = level != nullptr ? level->map.get() : nullptr;
    return map != nullptr ? map->transform().find("Item") : nullptr;
}

engine::PathRequester* PlayerController::path_requester() const {
    return object().get_component<engine::PathRequester>();
}

engine::PathFollower* PlayerController::path_follower() const {
    return object().get_component<engine::PathFollower>();
}

// Speed is how the line mode starts and halts the hero: set_off_towards sets kRouteSpeed, while
// probes, start_fight and click_marshal set zero.
void PlayerController::set_route_speed(float speed) {
    if (engine::PathFollower* follower = path_follower()) follower->set_max_speed(speed);
}

void PlayerController::update() {
    // Line mode: the hero turns by its own movement while it walks a route.
    if (!check_fx_with_line) return;
    const std::uint64_t physics_step = world().clock().physics_steps();
    // Several frames can share one physics step. Comparing the position with itself would make
    // late_location.x < now.x false and turn the hero towards negative x between two steps of a
    // walk to the right.
    if (physics_step == turned_at_step_) return;
    turned_at_step_ = physics_step;
    const engine::Vec3 now = position();
    face(late_location.x < now.x);
    synchronization_soldier_fx();
    late_location = now;
}

// Asks for a path and compares its end with the target, because a path may stop short of what it
// was asked for. An end at (3.0, 1.0) for a target at (3.3, 1.2) is about 0.36 away and counts;
// one 0.6 away does not, nor does an empty path. Height z is ignored.
bool PlayerController::can_reach(engine::Vec3 target) {
    engine::PathRequester* requester = path_requester();
    if (requester == nullptr) return false;
    bool reached = false;
    // The callback writes to a local variable by reference, so request_path has to call it before
    // returning. A requester that answered later would write to a dead variable, and this method
    // would already have returned false.
    requester->request_path(position(), target, [this, target, &reached](const engine::Path& path) {
        on_check_finished(path);
        reached = !path.empty() && (path.end().xy() - target.xy()).length() < kReachThreshold;
    });
    return reached;
}

// Leaves the follower at speed zero after a probe, so a found path is not walked. Whoever probes
// must call set_off_towards to get the hero moving again.
void PlayerController::on_check_finished(const engine::Path&) {
    set_route_speed(0.0f);
}

// Starts the real walk. The speed is restored first because the reachability probes before it left
// it at zero. Callers set check_fx_with_line themselves, which lets update() take over the
// turning.
void PlayerController::set_off_towards(const std::vector<engine::Vec3>& targets) {
    set_route_speed(kRouteSpeed);
    engine::PathRequester* requester = path_requester();
    if (requester != nullptr) requester->request_path(position(), targets);
    play_random_loop(names().player_run_animation_name);
    // Faces the end of the whole route, not its first bend. When the end has the same x as the
    // hero, the present facing is kept.
    if (requester != nullptr && !requester->last_path().empty()) {
        const float here = position().x;
        const float end = requester->last_path().end().x;
        if (here < end) face(true);
        if (here > end) face(false);
    }
    synchronization_soldier_fx_with_run();
    active_soldiere();
    // click_marshal ignores a hero in standby, so this flag is what allows the walk to be stopped
    // there. late_location is reset along with it, or the first update() would compare with a
    // position from an earlier walk.
    standby = false;
    late_location = position();
}

// ---- Targets and planning ---------------------------------------------------

void PlayerController::update_line_mode_target_message() {
    // Cleared before the early returns, so a missing container or a celebration leaves empty lists
    // rather than indexes of children that are gone.
    for (std::vector<std::int32_t>& list : all_target) list.clear();
    const engine::SceneObject* items = item_container();
    if (items == nullptr) return;
    const GameController* level = hero_context::level();
    // The hero's own object may be among these children, as check_path allows for, so a single one
    // left means no targets remain. A BOSS level is not won by this count.
    if (items->transform().child_count() < 2 && level != nullptr &&
        level->mission_type != MissionType::BOSS) {
        celebrate();
        return;
    }
    for (int i = 0; i < items->transform().child_count(); ++i) {
        const engine::SceneObject* child = items->transform().child(i);
        const auto* plate = child != nullptr ? child->get_component<TypeIndicationPlate>() : nullptr;
        if (plate == nullptr) continue;
        if (const int list = list_of(plate->type); list >= 0) {
            // Stores the child's position, not the child. Plates in the order PLAYER, ENEMY, PROP,
            // ENEMY give [1, 3] for enemies, [] for captives and [2] for props.
            all_target[static_cast<std::size_t>(list)].push_back(i);
        }
    }
}

// Plans and starts the next route, and returns true only when the hero has set off. It probes the
// children, sorts the reachable ones by plate, then walks to enemies or, failing that, to captives
// and props. On false the hero stands still, and the caller decides what comes next.
bool PlayerController::check_path() {
    GameController* level = hero_context::level();
    if (level == nullptr || level->over_) return false;
    if (GameMapController* map = level->map.get()) map->cancel_point();

    // Which children of "Item" the hero can reach now, in index order.
    const engine::SceneObject* items = item_container();
    // A copy of the child list, so that the indexes gathered below keep their meaning for the
    // whole plan.
    std::vector<engine::ObjectRef> children;
    if (items != nullptr) children = items->transform().children();
    std::vector<std::int32_t> reachable;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const engine::SceneObject* child = children[i].get();
        // The hero would always reach itself, so it must not enter the list.
        if (child == nullptr || child == &object()) continue;
        if (can_reach(child->transform().position())) reachable.push_back(static_cast<std::int32_t>(i));
    }
    if (reachable.empty()) {
        world().log().info("hero: nothing reachable");
        return false;
    }

    // Enemies first; captives and props only when no enemy can be reached.
    // Each child is sorted by its own plate, as update_line_mode_target_message
    // sorts them: a bomb that went off on the last walk has left "Item" since
    // the lists were made, and the indexes after it have moved.
    const auto item_at = [&children](std::int32_t index) -> engine::SceneObject* {
        return index >= 0 && static_cast<std::size_t>(index) < children.size()
                   ? children[static_cast<std::size_t>(index)].get()
                   : nullptr;
    };
    for (std::vector<std::int32_t>& list : path_target) list.clear();
    route_enemies_.clear();
    // Stops after kind 0 when an enemy was found, which leaves the other two lists empty. If
    // children 1, 3 and 4 are reachable and carry enemy, prop and enemy plates, path_target[0]
    // becomes [1, 4] and the prop waits for a later plan.
    for (std::size_t kind = 0; kind < path_target.size(); ++kind) {
        for (std::int32_t index : reachable) {
            const engine::SceneObject* item = item_at(index);
            const auto* plate = item != nullptr ? item->get_component<TypeIndicationPlate>() : nullptr;
            if (plate != nullptr && list_of(plate->type) == static_cast<int>(kind)) {
                path_target[kind].push_back(index);
            }
        }
        if (kind == 0 && !path_target[0].empty()) break;
    }

    std::vector<engine::Vec3> points;
    if (!path_target[0].empty()) {
        for (std::int32_t index : path_target[0]) {
            engine::SceneObject* item = item_at(index);
            if (item == nullptr) continue;
            BaseEnemy* enemy = item->get_component<BaseEnemy>();
            // Kept as references because the indexes go stale once a beaten enemy leaves "Item".
            // start_fight and on_line_mode_attack_finished work from this list, while add_complete
            // takes the expected number of arrivals from path_target[0].
            route_enemies_.emplace_back(enemy);
            points.push_back(item->transform().position());
            if (enemy == nullptr || !enemy->is_boss) continue;
            // The meter gets both powers while planning; start_fight shows it when the fight
            // begins.
            if (bossFightHelper* meter = hero_context::boss_meter()) {
                const auto* boss = dynamic_cast<const EnemyBossDefault*>(enemy);
                meter->init_self(combat_effectiveness, enemy->combat_effectiveness,
                                 boss != nullptr ? boss->use_skin : 0);
            }
        }
        world().log().info("hero: targets enemies " + index_list(path_target[0]));
        set_off_towards(points);
        check_fx_with_line = true;
        hero_context::play_sound(Quillon::fight);
        synchronization_soldier_standby();
        // The enemies are sent last. Anything go_fight starts on the hero at once would otherwise
        // be overwritten by the speed and run animation from set_off_towards.
        for (const engine::Ref<BaseEnemy>& enemy : route_enemies_) {
            if (BaseEnemy* e = enemy.get()) e->go_fight(object().ref());
        }
        return true;
    }

    std::vector<std::int32_t> targeted;
    // Captives and props share one route. Traps are dropped here, so when nothing else is
    // reachable the list stays empty and the hero does not set off.
    for (std::size_t kind = 1; kind < path_target.size(); ++kind) {
        for (std::int32_t index : path_target[kind]) {
            const engine::SceneObject* item = item_at(index);
            if (item == nullptr || is_trap(*item)) continue;
            points.push_back(item->transform().position());
            targeted.push_back(index);
        }
    }
    if (points.empty()) {
        world().log().info("hero: nothing reachable");
        return false;
    }
    world().log().info("hero: targets captives and props " + index_list(targeted));
    set_off_towards(points);
    check_fx_with_line = true;
    synchronization_soldier_standby();
    return true;
}

// ---- The group fight ----------------------------------------------------------

void PlayerController::start_fight() {
    for (const engine::Ref<BaseEnemy>& enemy : route_enemies_) {
        BaseEnemy* e = enemy.get();
        if (e == nullptr || !e->is_boss) continue;
        if (bossFightHelper* meter = hero_context::boss_meter()) meter->show_self();
        e->hide_com();
    }
    if (!route_enemies_.empty()) {
        // Local positions are compared on both sides, so the direction is right only while hero
        // and enemy share a parent transform.
        if (const BaseEnemy* first = route_enemies_.front().get())
            look_at_enemy_with_line_mode(first->transform().local_position());
    }
    synchronization_soldier_fx_with_run();
    // From here update() no longer turns the hero, which would undo the look at the enemy.
    check_fx_with_line = false;

    // Later arrivals only turn the hero.
    const GameController* level = hero_context::level();
    // Without the fight_in_line test a second arrival would set line_fight_num back to zero, and
    // the count in add_complete could fall short of the number of enemies.
    if (fight_in_line || (level != nullptr && level->over_)) return;
    hero_context::play_sound(Quillon::fight_sound);
    line_fight_num = 0;
    cancel_soldier();
    fight_in_line = true;
    set_route_speed(0.0f);
    // Looped because the wait for the last enemy has no fixed length.
    play_random_loop(names().player_attack_animation_name);
    synchronization_soldier_standby();
    synchronization_soldier_fx();
}

void PlayerController::add_complete() {
    // A level that is over decides no more fights.
    if (const GameController* level = hero_context::level(); level != nullptr && level->over_) return;
    ++line_fight_num;
    // The fight is decided at the end of the attack loop that runs when the last enemy arrives.
    if (line_fight_num == static_cast<std::int32_t>(path_target[0].size())) {
        then_when_complete(&PlayerController::on_line_mode_attack_finished);
    }
}

void PlayerController::look_at_enemy_with_line_mode(engine::Vec3 target) {
    face(target.x > transform().local_position().x);
}

// Weighs the whole group as one opponent, then either ends the level or clears the beaten enemies
// away and plans the next walk. Listening stops at once because the attack animation is a loop and
// could complete again.
void PlayerController::on_line_mode_attack_finished() {
    line_fight_num = 0;
    stop_listening();
    GameController* level = hero_context::level();

    // The enemies as they stood when the route was planned; the list is
    // copied because the beaten ones leave the scene below.
    const std::vector<engine::Ref<BaseEnemy>> enemies = route_enemies_;
    const std::int32_t power = combat_effectiveness;
    // The powers are summed, so enemies of 4 and 5 stand as 9: a hero of 9 draws and loses, a hero
    // of 10 wins. A reference whose enemy is gone adds nothing.
    std::int32_t enemy_power = 0;
    for (const engine::Ref<BaseEnemy>& enemy : enemies) {
        if (const BaseEnemy* e = enemy.get()) enemy_power = add_power(enemy_power, e->combat_effectiveness);
    }
    world().log().info("hero: group fight " + std::to_string(power) + " against " +
                       std::to_string(enemy_power));

    // Only a strictly greater power wins; a draw ends the level like a defeat.
    if (enemy_power >= power) {
        play_random_once(names().player_failed_animation_name);
        // Counted once before the loop, so that all enemies hear the same number, and before
        // destroy_squad empties the squad. fight_in_line stays true on this path, so a late
        // start_fight only turns the hero.
        const int squad = squad_size();
        for (const engine::Ref<BaseEnemy>& enemy : enemies) {
            BaseEnemy* e = enemy.get();
            if (e == nullptr) continue;
            if (enemy_power == power) {
                e->fight_draw();
            } else {
                // The boss stands idle again; a group takes over the squad.
                e->fight_failed(squad);
            }
        }
        if (enemy_power > power) destroy_squad();
        then_when_complete(&PlayerController::on_line_mode_failed_finished);
        return;
    }

    hero_context::play_sound(Quillon::success);
    // Cleared before check_path plans the next route, or the next group's start_fight would return
    // early and its fight would never open.
    fight_in_line = false;
    // Soldiers are taken over in a pass of their own, before we_failed_in_line, because show_num
    // is read from enemies that leave the scene when beaten. A boss brings no soldiers.
    for (const engine::Ref<BaseEnemy>& enemy : enemies) {
        if (BaseEnemy* e = enemy.get(); e != nullptr && !e->is_boss) increase_soldier_in_line_mode(*e);
    }
    play_standby();
    synchronization_soldier_standby();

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
            world().log().error("hero: '" + e->object().name() + "' cannot be beaten in the line mode");
        }
    }
    route_enemies_.clear();
    // A boss adds no power, even when it fell together with a group. Otherwise the hero gains the
    // summed power: 10 against 4 and 5 puts 10 and 9 into add_power.
    if (!boss_beaten) {
        combat_effectiveness = add_power(power, enemy_power);
        show_pop_up(signed_text("+", enemy_power));
        update_combat_effectiveness();
    }

    // Runs after the beaten enemies were told to go, so that the lists describe what is left. It
    // may celebrate by itself; the celebrate() below then returns early on is_win.
    update_line_mode_target_message();
    if (level != nullptr) level->show_eff(position());
    if (check_path()) return;
    const engine::SceneObject* items = item_container();
    // Reached when no new route was found. The level is won if a boss fell or no enemies are left;
    // if some remain but are cut off, the hero heads for a marshal point, and failing that the
    // player may move ropes again.
    if (boss_beaten || items == nullptr || items->transform().child_count() < 2 || all_target[0].empty()) {
        celebrate();
    } else if (!check_marshal_point() && level != nullptr) {
        level->can_touch = true;
    }
}

void PlayerController::on_line_mode_failed_finished() {
    stop_listening();
    we_mission_failed();
}

// Keeps the same limit of four as increase_soldier, but touches no checkpoint, since the line mode
// walks between items.
void PlayerController::increase_soldier_in_line_mode(BaseEnemy& enemy) {
    if (squad_size() >= 4) return;
    for (int i = 0; i < enemy.show_num && squad_size() < 4; ++i) add_soldier();
}

// ---- Marshal points -------------------------------------------------------------

bool PlayerController::check_marshal_point() {
    check_fx_with_line = true;
    GameController* level = hero_context::level();
    GameMapController* map = level != nullptr ? level->map.get() : nullptr;
    const engine::SceneObject* points = map != nullptr ? map->marshalPoint.get() : nullptr;
    std::vector<engine::ObjectRef> children;
    if (points != nullptr) children = points->transform().children();
    std::vector<engine::Vec3> reachable;
    for (const engine::ObjectRef& child : children) {
        if (const engine::SceneObject* point = child.get()) {
            const engine::Vec3 at = point->transform().position();
            if (can_reach(at)) reachable.push_back(at);
        }
    }
    if (reachable.empty()) return false;

    world().log().info("hero: to a marshal point");
    // The map cannot be null here: a reachable point exists only if the map supplied marshalPoint.
    // The points activated now are cancelled at the next check_path.
    map->active_point();
    set_off_towards(reachable);
    synchronization_soldier_standby();
    return true;
}

// Ends the walk begun by check_marshal_point: the turning and the follower stop, and touch is
// given back so that the player can change the ropes.
void PlayerController::click_marshal() {
    // Only a walking hero stops at a marshal point.
    if (standby) return;
    if (GuideController* guide = hero_context::tutorial()) guide->on_guide_step_add(true);
    check_fx_with_line = false;
    set_route_speed(0.0f);
    play_standby();
    if (GameController* level = hero_context::level()) level->can_touch = true;
    cancel_soldier();
    synchronization_soldier_standby();
}

}  // namespace Quillon

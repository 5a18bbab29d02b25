/*
 * Chooses the hero's next walk in the line mode and sends it off. check_path probes the children
 * of "Item" with can_reach, sorts the reachable ones by kind and passes positions to
 * set_off_towards; check_marshal_point does the same with the map's marshal points. Probing sets
 * the follower's speed to 0 and a departure restores it, so the probes have to come before setting
 * off. The route's enemies stay in route_enemies_ for the fight, and face_the_way turns the hero
 * while check_fx_with_line is set.
 */
#include "game/hero/line_planner.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/pathfinding/path.h"
#include "engine/pathfinding/path_follower.h"
#include "engine/pathfinding/path_requester.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/data/quillon.h"
#include "game/hero/hero_context.h"
#include "game/hero/line_targets.h"
#include "game/hero/player_controller.h"
#include "game/level/game_controller.h"
#include "game/level/game_map_controller.h"
#include "game/opponents/base_enemy.h"
#include "game/opponents/boss_fight_helper.h"
#include "game/opponents/enemy_boss_default.h"
#include "game/screens/guide_controller.h"

namespace Quillon {

using hero_context::names;

namespace {

// A target counts as reached when the path to it ends this close (x and y).
constexpr float kReachThreshold = 0.5f;
// The follower's speed along a planned route.
constexpr float kRouteSpeed = 2.0f;

}  // namespace

// Null when the level, its map or the "Item" child is missing; callers take that as nothing to
// collect.
engine::SceneObject* LinePlanner::item_container() const {
    const GameController* level = hero_context::level();
    const GameMapController* map = level != nullptr ? level->map.get() : nullptr;
    return map != nullptr ? map->transform().find("Item") : nullptr;
}

engine::PathRequester* LinePlanner::path_requester() const {
    return hero().object().get_component<engine::PathRequester>();
}

engine::PathFollower* LinePlanner::path_follower() const {
    return hero().object().get_component<engine::PathFollower>();
}

void LinePlanner::set_route_speed(float speed) {
    if (engine::PathFollower* follower = path_follower()) follower->set_max_speed(speed);
}

void LinePlanner::face_the_way() {
    PlayerController& h = hero();
    if (!h.check_fx_with_line) return;
    const std::uint64_t physics_step = h.world().clock().physics_steps();
    // The position is compared once per physics step. A second call in the same step could find x
    // unchanged, and as equal x counts as left, it would turn a hero walking right the wrong way.
    if (physics_step == turned_at_step_) return;
    turned_at_step_ = physics_step;
    const engine::Vec3 now = h.walk().position();
    h.animation().face(late_location.x < now.x);
    h.synchronization_soldier_fx();
    late_location = now;
}

bool LinePlanner::can_reach(engine::Vec3 target) {
    engine::PathRequester* requester = path_requester();
    if (requester == nullptr) return false;
    bool reached = false;
    PlayerController& h = hero();
    // The callback writes reached and it is read right after the request, so the answer relies on
    // the callback running before request_path returns.
    requester->request_path(h.walk().position(), target, [&h, target, &reached](const engine::Path& path) {
        h.on_check_finished(path);
        // A path may stop short, so its end is measured against the target. For a target at (4, 2)
        // an end at (4, 1.7) is 0.3 away and counts; an end at (4, 1) is 1 away and does not.
        reached = !path.empty() && (path.end().xy() - target.xy()).length() < kReachThreshold;
    });
    return reached;
}

// A probe must not move the hero, so the follower is stopped whatever the path was.
void LinePlanner::on_check_finished(const engine::Path&) {
    set_route_speed(0.0f);
}

void LinePlanner::set_off_towards(const std::vector<engine::Vec3>& targets) {
    PlayerController& h = hero();
    set_route_speed(kRouteSpeed);
    engine::PathRequester* requester = path_requester();
    if (requester != nullptr) requester->request_path(h.walk().position(), targets);
    h.animation().play_random_loop(names().player_run_animation_name);
    // The hero faces the end of the whole path, not its first bend, and keeps its side when both x
    // are equal.
    if (requester != nullptr && !requester->last_path().empty()) {
        const float here = h.walk().position().x;
        const float end = requester->last_path().end().x;
        if (here < end) h.animation().face(true);
        if (here > end) h.animation().face(false);
    }
    h.synchronization_soldier_fx_with_run();
    h.active_soldiere();
    h.standby = false;
    // face_the_way compares against this, so it starts from the place of departure.
    late_location = h.walk().position();
}

void LinePlanner::update_line_mode_target_message() {
    PlayerController& h = hero();
    // Cleared first, so an early return leaves no indexes of children that are gone.
    for (std::vector<std::int32_t>& list : h.all_target) list.clear();
    const engine::SceneObject* items = item_container();
    if (items == nullptr) return;
    const GameController* level = hero_context::level();
    // With fewer than two children left the hero celebrates at once, except in a boss mission,
    // where the lists are still built.
    if (items->transform().child_count() < 2 && level != nullptr &&
        level->mission_type != MissionType::BOSS) {
        h.celebrate();
        return;
    }
    h.all_target = sort_targets(*items);
}

bool LinePlanner::check_path() {
    PlayerController& h = hero();
    GameController* level = hero_context::level();
    if (level == nullptr || level->over_) return false;
    if (GameMapController* map = level->map.get()) map->cancel_point();

    // Which children of "Item" the hero can reach now, in index order.
    const engine::SceneObject* items = item_container();
    std::vector<engine::ObjectRef> children;
    if (items != nullptr) children = items->transform().children();
    std::vector<std::int32_t> reachable;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const engine::SceneObject* child = children[i].get();
        // The indexes kept are positions in the children copy, so null children and the hero
        // itself are skipped without shifting the others.
        if (child == nullptr || child == &h.object()) continue;
        if (can_reach(child->transform().position())) reachable.push_back(static_cast<std::int32_t>(i));
    }
    if (reachable.empty()) {
        h.world().log().info("hero: nothing reachable");
        return false;
    }

    // Enemies first; captives and props only when no enemy can be reached.
    const auto item_at = [&children](std::int32_t index) -> engine::SceneObject* {
        return index >= 0 && static_cast<std::size_t>(index) < children.size()
                   ? children[static_cast<std::size_t>(index)].get()
                   : nullptr;
    };
    // List 0 holds the enemies, the later ones captives and props, all as indexes into children.
    h.path_target = route_targets(children, reachable);
    route_enemies_.clear();

    std::vector<engine::Vec3> points;
    if (!h.path_target[0].empty()) {
        for (std::int32_t index : h.path_target[0]) {
            engine::SceneObject* item = item_at(index);
            if (item == nullptr) continue;
            BaseEnemy* enemy = item->get_component<BaseEnemy>();
            route_enemies_.emplace_back(enemy);
            points.push_back(item->transform().position());
            if (enemy == nullptr || !enemy->is_boss) continue;
            if (bossFightHelper* meter = hero_context::boss_meter()) {
                const auto* boss = dynamic_cast<const EnemyBossDefault*>(enemy);
                meter->init_self(h.combat_effectiveness, enemy->combat_effectiveness,
                                 boss != nullptr ? boss->use_skin : 0);
            }
        }
        h.world().log().info("hero: targets enemies " + index_list(h.path_target[0]));
        set_off_towards(points);
        h.check_fx_with_line = true;
        hero_context::play_sound(Quillon::fight);
        h.synchronization_soldier_standby();
        // The enemies start last, when route_enemies_ is complete and the hero is under way, since
        // the fight reads that list when they arrive.
        for (const engine::Ref<BaseEnemy>& enemy : route_enemies_) {
            if (BaseEnemy* e = enemy.get()) e->go_fight(h.object().ref());
        }
        return true;
    }

    std::vector<std::int32_t> targeted;
    for (std::size_t kind = 1; kind < h.path_target.size(); ++kind) {
        for (std::int32_t index : h.path_target[kind]) {
            const engine::SceneObject* item = item_at(index);
            // Traps are never aimed at. When nothing but traps can be reached, points stays empty
            // and no walk starts.
            if (item == nullptr || is_trap(*item)) continue;
            points.push_back(item->transform().position());
            targeted.push_back(index);
        }
    }
    if (points.empty()) {
        h.world().log().info("hero: nothing reachable");
        return false;
    }
    h.world().log().info("hero: targets captives and props " + index_list(targeted));
    set_off_towards(points);
    h.check_fx_with_line = true;
    h.synchronization_soldier_standby();
    return true;
}

bool LinePlanner::check_marshal_point() {
    PlayerController& h = hero();
    h.check_fx_with_line = true;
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
    // A reachable point also proves that map is not null, which the active_point call below relies
    // on.
    if (reachable.empty()) return false;

    h.world().log().info("hero: to a marshal point");
    map->active_point();
    set_off_towards(reachable);
    h.synchronization_soldier_standby();
    return true;
}

void LinePlanner::click_marshal() {
    PlayerController& h = hero();
    // Only a walking hero stops at a marshal point.
    if (h.standby) return;
    if (GuideController* guide = hero_context::tutorial()) guide->on_guide_step_add(true);
    // The cleared flag ends the turning and speed 0 ends the walk, so the hero can stand idle
    // until the next touch.
    h.check_fx_with_line = false;
    set_route_speed(0.0f);
    h.animation().play_standby();
    if (GameController* level = hero_context::level()) level->can_touch = true;
    h.cancel_soldier();
    h.synchronization_soldier_standby();
}

void LinePlanner::plan_again() {
    PlayerController& h = hero();
    GameController* level = hero_context::level();
    // The last target taken has won the level: the celebration under way
    // leads to the won screen, and a walk to a marshal point would cut it off.
    if (level != nullptr && level->is_win) return;
    // The order matters: targets first, a marshal point only when no walk to a target starts, and
    // touch only when neither does. Once check_path returns true the rest is not evaluated, so its
    // route is not disturbed by further probes.
    if (!h.check_path() && !h.check_marshal_point() && level != nullptr) level->can_touch = true;
}

}  // namespace Quillon

/*
 * Assembles a level's scene document by filling prefabs with the values of a LevelFile. The map,
 * the hero and the level controller are built separately and handed to level_document together
 * with the tutorial and its strokes. The parts refer to one another by path, such as "map/" plus a
 * checkpoint's name, so those names must match the objects placed under the map. Checkpoints are
 * looked up by name and dereferenced without a test, which is why the level has to be checked
 * beforehand. The functions at the end work on scene names alone.
 */
#include "game/content/level_scene.h"

#include <charconv>
#include <cmath>

#include "game/content/level_geometry.h"
#include "game/content/level_scene_parts.h"
#include "game/content/level_thorn_roads.h"

namespace Quillon {
namespace {

using engine::json::Json;
using namespace level_scene_parts;

// The kind container of the checkpoint and the thing in it, if it holds one.
std::optional<Json> thing_of(const LevelCheckPoint& p) {
    // The tests run in order and the first that holds decides, so a checkpoint carries one thing
    // at most.
    if (p.enemy) {
        return child_with(
            "Enemy", prefab("enemy_group", "enemy",
                            {{"EnemyDefault",
                              {{"combat_effectiveness", p.enemy->power}, {"show_num", p.enemy->count}}}}));
    }
    if (p.dragon) {
        return child_with("Enemy", prefab("dragon", "dragon",
                                          {{"EnemyDragon",
                                            {{"combat_effectiveness", p.dragon->power},
                                             {"kill_soldier_num", p.dragon->kill_soldiers},
                                             {"face_to_left", p.dragon->face_left}}}}));
    }
    if (p.boss) {
        return child_with("Enemy",
                          prefab("boss", "boss",
                                 {{"EnemyBossDefault",
                                   {{"combat_effectiveness", p.boss->power}, {"use_skin", p.boss->skin}}}}));
    }
    if (p.prop) return child_with("Prop", prop_of(*p.prop));
    if (p.captive) {
        return child_with("Soldier", prefab("captive", "captive",
                                            {{"OwnUnitHelper", {{"own_increase_zoom", p.captive->power}}}}));
    }
    if (p.princess) return child_with("Soldier", prefab("princess", "princess"));
    if (p.machine_switch) return child_with("Machine", prefab("machine_switch", "switch"));
    return std::nullopt;
}

Json check_point_of(const LevelCheckPoint& p) {
    // The same constant sizes the box in level_geometry's overlap tests, so the collider in the
    // scene agrees with what those tests measured.
    const Json size = Json::array({level_geometry::kCheckPointSize.x, level_geometry::kCheckPointSize.y});
    Json point =
        prefab("check_point", p.name,
               {{"BoxCollider", {{"size", size}}}, {"CheckPoint", {{"check_point_type", to_int(p.type())}}}});
    point["transform"] = position(*p.at);
    if (std::optional<Json> thing = thing_of(p)) point["children"] = Json::array({std::move(*thing)});
    return point;
}

Json road_of(const LevelRoad& road, const LevelFile& level) {
    // From (0, 0) to (3, 4) this gives centre (1.5, 2), length 5 and about 53.1 degrees. Collider
    // and picture both take the length, so they cover the same stretch.
    const auto placed = level_geometry::place_road(*level.find(road.from)->at, *level.find(road.to)->at);
    const Json size = Json::array({placed.length, level_geometry::kRoadWidth});
    Json land_road{
        {"road_type", to_int(road.river || road.thorn ? LandRoadType::MACHINE : LandRoadType::DEFAULT)}};
    if (road.thorn) land_road["machine_type"] = to_int(MachineType::THORN);
    // Written after the thorn, so a road with both ends up as a river, the same choice the
    // branches below make for its child.
    if (road.river) land_road["machine_type"] = to_int(MachineType::RIVER);
    Json instance = prefab("road", "road_" + road.from + "_" + road.to,
                           {{"BoxCollider", {{"size", size}}},
                            {"LandRoad", std::move(land_road)},
                            {"season:SpriteRenderer", {{"size", size}}}});
    instance["transform"] = position(placed.centre);
    instance["transform"]["rotation"] = placed.rotation;
    if (road.river) {
        instance["children"] = Json::array({child_with(
            "machine",
            prefab("river", "river", {{"MachineRiver", {{"bridge_offset", road.river->bridge_offset}}}}))});
    } else if (road.thorn) {
        // The trap lies where the hero has left it before it reaches the
        // checkpoint it walks to; the road's own x axis may point either way.
        const engine::Vec2 from = *level.find(road.from)->at;
        const engine::Vec2 to = *level.find(road.to)->at;
        // The offset counts from the centre of `from`, while the road's origin is its midpoint, so
        // half the length comes off.
        const float along = level_thorn_roads::fit(level, road).offset - placed.length * 0.5f;
        const float turn = placed.rotation * 3.14159265358979f / 180.0f;
        const engine::Vec2 axis{std::cos(turn), std::sin(turn)};
        // place_road gives the same angle for both directions, so the sign tells whether the local
        // x axis runs towards `to`. From (3, 0) to (-1, 0) the angle is 0 and the sign -1: an
        // offset of 2.5 gives 0.5 along, local x -0.5 and map x 0.5, which is 2.5 from `from`.
        const float sign = (to - from).x * axis.x + (to - from).y * axis.y >= 0.0f ? 1.0f : -1.0f;
        Json machine = child_with(
            "machine", prefab("thorn", "thorn", {{"MachineThorn", {{"zoom", road.thorn->power}}}}));
        // The position is local to the turned road, so the whole shift goes into x.
        machine["transform"] = position({along * sign, 0.0f});
        instance["children"] = Json::array({std::move(machine)});
    }
    return instance;
}

Json tower_of(const LevelTower& tower) {
    Json guards = Json::array();
    // Guards are stored as paths to checkpoints under the map, not as copies of them.
    for (const std::string& g : tower.guards) guards.push_back(reference_to("map/" + g));
    Json instance = prefab("tower", tower.name,
                           {{"TowerArcher",
                             {{"combat_effectiveness", tower.power},
                              {"remove_soldier_num", tower.soldiers},
                              {"show_num", tower.archers},
                              {"check_array", std::move(guards)}}}});
    instance["transform"] = position(*tower.at);
    return instance;
}

Json map_of(const LevelFile& level) {
    // The first soldiers stand at the same start checkpoint that hero_of uses for the hero.
    const engine::Vec2 start = *level.find(level.hero.start)->at;
    Json children = Json::array({soldiers_at(start, level.hero.soldiers)});
    if (!level.decorations.empty()) children.push_back(decorations_at(level.decorations));
    for (const LevelCheckPoint& p : level.checkpoints) children.push_back(check_point_of(p));
    for (const LevelRoad& r : level.roads) children.push_back(road_of(r, level));
    for (const LevelTower& t : level.towers) children.push_back(tower_of(t));
    return map_with("map", std::move(children), level.boss_line);
}

Json hero_of(const LevelFile& level) {
    const LevelHero& hero = level.hero;
    Json player = prefab("hero", "player",
                         {{"PlayerController",
                           {{"combat_effectiveness", hero.power},
                            {"delivery_num", hero.delivery_num},
                            {"moving_speed", hero.moving_speed},
                            {"boss_fight_attack_num", hero.boss_fight_attack_num},
                            {"soldier_fabs", reference_to("templates/soldier")}}}});
    // The start checkpoint gives the place in the plane; the depth is passed separately.
    player["transform"] = position(*level.find(hero.start)->at, kHeroDepth);
    return player;
}

Json level_controller_of(const LevelFile& level) {
    // The hero's first arrival is at its start point, which counts as a step;
    // the path leads with it so that the point to reach next is numbered 1.
    Json tips = Json::array({reference_to("map/" + level.hero.start)});
    // With start "a" and tips "b" and "c" the list is map/a, map/b, map/c, so "b" has index 1.
    for (const std::string& t : level.tips) tips.push_back(reference_to("map/" + t));
    // The flag comes from the same boss_line that map_of passes to the map, which keeps the two in
    // step.
    return level_controller(GameType::DEFAULT, level.mission_type, level.season_type,
                            level.boss_line.has_value(), {{"game_tips", std::move(tips)}});
}

}  // namespace

Json level_scene_document(const LevelFile& level) {
    // Stays empty for a level without a tutorial. Otherwise the lookup below turns the checkpoint
    // names in the tutorial into map positions.
    std::vector<HintStroke> strokes;
    if (level.tutorial) {
        strokes = hint_strokes(*level.tutorial,
                               [&level](const std::string& name) { return *level.find(name)->at; });
    }
    return level_document(Json::array({map_of(level), hero_of(level), level_controller_of(level)}),
                          level.tutorial, strokes);
}

// Joins the strings without checking the name; level_name_index is the one that tests its form.
std::string level_file_of(std::string_view scene_name) {
    return "levels/" + std::string(scene_name) + ".json";
}

// With prefix "map_0_", "map_0_3" gives 3 and "map_0_007" gives 7, while "map_0_" alone fails.
// `index` may be null, and it is left untouched when the result is false.
bool level_name_index(std::string_view prefix, std::string_view scene_name, int* index) {
    if (!scene_name.starts_with(prefix) || scene_name.size() == prefix.size()) return false;
    const std::string_view digits = scene_name.substr(prefix.size());
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character that doesn't fit, so the end test is what rejects
    // "3b". A number too large for int comes back as an error, and "-1" parses but fails the sign
    // test.
    if (error != std::errc() || end != digits.data() + digits.size() || value < 0) return false;
    if (index != nullptr) *index = value;
    return true;
}

bool is_default_level_name(std::string_view scene_name, int* index) {
    return level_name_index("map_0_", scene_name, index);
}

}  // namespace Quillon

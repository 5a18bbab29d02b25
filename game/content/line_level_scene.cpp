/*
 * Builds the scene document of a line-mode level out of a checked LineLevelFile. The document
 * function resolves the tutorial's names into strokes, then map_of gathers the map's parts from
 * one builder per kind, most of which start from a prefab and add size, place and links. Places,
 * wall sizes and looked-up lights are dereferenced without a test, so the level must have passed
 * read_line_level first. Lights and ropes depend on each other by name: a rope takes its ends from
 * its lights, and a light points at its rope by scene path.
 */
#include "game/content/line_level_scene.h"

#include "game/content/level_scene.h"
#include "game/content/level_scene_parts.h"
#include "game/content/line_level_geometry.h"

namespace Quillon {
namespace {

using engine::json::Json;
using namespace level_scene_parts;
namespace geometry = line_level_geometry;

// Depths, back to front: the marshal points' marks, ropes under the lights
// they hang from, the things the hero meets, and the hero itself in front.
constexpr float kMarshalPointDepth = -0.2f;
// Smaller values lie nearer the front, so walls are above the marshal points' marks and below the
// ropes.
constexpr float kWallDepth = -0.3f;
constexpr float kRopeDepth = -0.5f;
constexpr float kLightDepth = -1.0f;
constexpr float kItemDepth = -3.0f;

Json vec2(engine::Vec2 v) {
    return Json::array({v.x, v.y});
}

Json component(const std::string& type, Json fields = Json::object()) {
    Json c{{"type", type}};
    // Without fields the key is left out, and the component carries its type alone.
    if (!fields.empty()) c["fields"] = std::move(fields);
    return c;
}

Json trigger_box(engine::Vec2 size) {
    return component("BoxCollider", {{"size", vec2(size)}, {"is_trigger", true}});
}

// The picture on the ground under every child of "Item" that shows its kind.
Json type_plate(Indication_plate_type type) {
    // The pictures stand in the order of the enum's numbers, because to_int(type) indexes the
    // array directly. A new plate type needs its entry here too.
    const char* sprites[] = {"line/plate_enemy", "line/plate_own", "line/plate_prop", "line/plate_player"};
    return prefab("line_plate", "typePlate", {{"SpriteRenderer", {{"sprite", sprites[to_int(type)]}}}});
}

// What every child of "Item" carries on top of its prefab: the type plate,
// its picture, and for those that walk, the path requester and follower.
void mark_item(Json& instance, Indication_plate_type type, std::optional<float> walk_speed) {
    instance["components"].push_back(component("TypeIndicationPlate", {{"type", to_int(type)}}));
    // This tests whether a speed was given, not whether it is above zero: the hero's 0 still
    // brings both path components, while props and captives pass no speed and get neither.
    if (walk_speed) {
        instance["components"].push_back(component("PathRequester"));
        instance["components"].push_back(component("PathFollower", {{"max_speed", *walk_speed}}));
    }
    instance["children"].push_back(type_plate(type));
}

Json hero_of(const LineLevelFile& level) {
    // The hero's own trigger box is its sensor in the line mode: the one
    // "player" the ropes, enemies, props, captives and marshal points meet.
    Json player = prefab("hero", "player",
                         {{"PlayerController",
                           {{"combat_effectiveness", level.hero.power},
                            {"delivery_num", 1},
                            {"boss_fight_attack_num", 2},
                            {"check", reference_to(".")},
                            {"soldier_fabs", reference_to("templates/soldier")}}}});
    player["tag"] = "player";
    player["transform"] = position(*level.hero.at, kHeroDepth);
    // This assignment replaces the whole component list, so it has to come before mark_item, which
    // appends the plate and the path components to that list.
    player["components"] = Json::array({trigger_box(geometry::kHeroSize)});
    // Planning probes must never move the hero: it walks only at the route's speed.
    mark_item(player, Indication_plate_type::PLAYER, 0.0f);
    return player;
}

// The kinds are tried in turn and the last branch takes the item for a princess without looking,
// which relies on every item holding exactly one kind. Only enemies and bosses set a walking
// speed, the level's chase speed.
Json item_of(const LineLevelItem& item, float chase_speed) {
    Json instance;
    std::optional<float> walks;
    if (item.enemy) {
        instance = prefab("enemy_group", item.name,
                          {{"EnemyDefault",
                            {{"combat_effectiveness", item.enemy->power}, {"show_num", item.enemy->count}}}});
        walks = chase_speed;
    } else if (item.boss) {
        instance = prefab("boss", item.name,
                          {{"EnemyBossDefault",
                            {{"combat_effectiveness", item.boss->power}, {"use_skin", item.boss->skin}}}});
        walks = chase_speed;
    } else if (item.prop) {
        instance = prop_of(*item.prop);
        // prop_of is given only the prop and not the item, so the item's name is put on
        // afterwards.
        instance["name"] = item.name;
    } else if (item.captive) {
        instance =
            prefab("captive", item.name, {{"OwnUnitHelper", {{"own_increase_zoom", item.captive->power}}}});
    } else {
        instance = prefab("princess", item.name);
    }
    // Box, place and plate are set after the branches because each branch assigns the instance
    // anew and would wipe them.
    instance["overrides"]["BoxCollider"] = {{"size", vec2(item.box_size())}};
    instance["transform"] = position(*item.at, kItemDepth);
    mark_item(instance, item.plate_type(), walks);
    return instance;
}

// "player" first, then the enemies, props and captives, each kind in file order.
Json items_of(const LineLevelFile& level) {
    // One pass over the items for each plate type groups the kinds and keeps the file's order
    // within each. A file listing captive A, enemy B, prop C and enemy D comes out as player, B,
    // D, C, A. An item with a plate type outside these three would be left out.
    Json items = Json::array({hero_of(level)});
    for (Indication_plate_type kind :
         {Indication_plate_type::ENEMY, Indication_plate_type::PROP, Indication_plate_type::OWN}) {
        for (const LineLevelItem& item : level.items) {
            if (item.plate_type() == kind) items.push_back(item_of(item, level.chase_speed));
        }
    }
    return Json{{"name", "Item"}, {"children", std::move(items)}};
}

Json lights_of(const LineLevelFile& level) {
    Json lights = Json::array();
    for (const LineLevelLight& light : level.lights) {
        // Both fields of the light come from this one lookup, so the flag and the reference agree:
        // a light without a rope gets false and an empty reference.
        const LineLevelRope* rope = level.rope_at(light.name);
        Json instance =
            prefab("line_light", light.name,
                   {{"IndicatorLightController",
                     {{"we_have_line", rope != nullptr},
                      {"line", rope != nullptr ? reference_to("map/ropes/" + rope->name) : Json()}}}});
        instance["transform"] = position(*light.at, kLightDepth);
        lights.push_back(std::move(instance));
    }
    return Json{{"name", "lights"}, {"children", std::move(lights)}};
}

Json ropes_of(const LineLevelFile& level) {
    Json ropes = Json::array();
    for (const LineLevelRope& rope : level.ropes) {
        // Both lookups are dereferenced at once, so each rope's ends must name lights that exist
        // and have a place.
        const geometry::RopePlacement placed =
            geometry::place_rope(*level.find_light(rope.from)->at, *level.find_light(rope.to)->at);
        // Picture and collider share one size, and the collider is shifted by half of it because
        // the rope starts at its origin. From (0, 0) to (0, 3) the length is 3, the box is 3 by
        // 0.3 with offset 1.5, and the rotation of 90 turns it upwards.
        const Json size = Json::array({placed.length, geometry::kRopeThickness});
        Json instance =
            prefab("line_rope", rope.name,
                   {{"SpriteRenderer", {{"size", size}}},
                    {"BoxCollider", {{"size", size}, {"offset", Json::array({placed.length * 0.5f, 0})}}}});
        instance["transform"] = position(placed.origin, kRopeDepth);
        instance["transform"]["rotation"] = placed.rotation;
        ropes.push_back(std::move(instance));
    }
    return Json{{"name", "ropes"}, {"children", std::move(ropes)}};
}

Json walls_of(const LineLevelFile& level) {
    Json walls = Json::array();
    for (const LineLevelWall& wall : level.walls) {
        // All walls share one name, as nothing in the level refers to a wall. The box needs no
        // offset because a wall's place is its centre, unlike a rope's.
        Json instance = prefab("line_wall", "wall",
                               {{"SpriteRenderer", {{"size", vec2(*wall.size)}}},
                                {"BoxCollider", {{"size", vec2(*wall.size)}}}});
        instance["transform"] = position(*wall.at, kWallDepth);
        instance["transform"]["rotation"] = wall.rotation;
        walls.push_back(std::move(instance));
    }
    return Json{{"name", "walls"}, {"children", std::move(walls)}};
}

Json marshal_points_of(const LineLevelFile& level) {
    Json points = Json::array();
    for (const LineLevelMarshalPoint& point : level.marshal_points) {
        Json instance = prefab("line_marshal_point", point.name);
        instance["transform"] = position(*point.at, kMarshalPointDepth);
        points.push_back(std::move(instance));
    }
    return Json{{"name", "marshalPoint"}, {"children", std::move(points)}};
}

// The node counts are those filled in by the check, not the file's optional width and depth, which
// may be absent. PathGrid's depth is the count along y. The obstacle layers are a bit mask, so
// layer 8 becomes 1 << 8 = 256.
Json grid_of(const LineLevelGrid& grid) {
    return Json{
        {"name", "grid"},
        {"components",
         Json::array({component("PathGrid", {{"center", Json::array({grid.center.x, grid.center.y, 0})},
                                             {"width", grid.nodes_x},
                                             {"depth", grid.nodes_y},
                                             {"node_size", grid.node_size},
                                             {"obstacle_layers", 1u << geometry::kObstacleLayer}})})}};
}

Json map_of(const LineLevelFile& level) {
    Json children = Json::array({soldiers_at(*level.hero.at, level.hero.soldiers)});
    if (!level.decorations.empty()) children.push_back(decorations_at(level.decorations));
    // The elements of an initializer list are const, so each part is copied into the loop
    // variable, and that copy can then be moved into the children.
    for (Json part : {marshal_points_of(level), items_of(level), lights_of(level), ropes_of(level),
                      walls_of(level), grid_of(level.grid)})
        children.push_back(std::move(part));
    return map_with("line_map", std::move(children), level.boss_line);
}

}  // namespace

Json line_level_scene_document(const LineLevelFile& level) {
    // Stays empty for a level without a tutorial.
    std::vector<HintStroke> strokes;
    if (level.tutorial) {
        // Lights are searched before marshal points, so a name used by both means the light. A
        // name the tutorial uses must belong to one of them, because the second lookup is
        // dereferenced without a test.
        strokes = hint_strokes(*level.tutorial, [&level](const std::string& name) {
            if (const LineLevelLight* light = level.find_light(name)) return *light->at;
            return *level.find_marshal_point(name)->at;
        });
    }
    // The controller is told only whether there is a boss line; its position goes into the map.
    return level_document(
        Json::array({map_of(level), level_controller(GameType::LINE, level.mission_type, level.season_type,
                                                     level.boss_line.has_value())}),
        level.tutorial, strokes);
}

bool is_line_level_name(std::string_view scene_name, int* index) {
    return level_name_index("map_1_", scene_name, index);
}

}  // namespace Quillon

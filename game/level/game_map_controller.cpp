/*
 * Prepares a level's map and toggles its marshal points. awake gathers the child container and the
 * checkpoints, and start then publishes the map and puts the season's picture on the child "back".
 * Both public switches go through one helper that walks the container's children.
 */
#include "game/level/game_map_controller.h"

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world/world.h"
#include "game/level/check_point.h"
#include "game/level/land_road.h"
#include "game/level/level_context.h"

namespace Quillon {

engine::Ref<GameMapController> GameMapController::instance;

void GameMapController::awake() {
    marshalPoint = transform().find("marshalPoint");
    checkPoints.clear();
    for (engine::SceneObject* object : world().find_all_with_tag("checkPoint")) {
        if (CheckPoint* point = object->get_component<CheckPoint>()) checkPoints.emplace_back(point);
    }
}

void GameMapController::start() {
    // Published here and not in awake, so code running in another object's awake cannot count on
    // it yet.
    instance = this;
    const std::string* picture = level_context::season_picture(frams);
    // With no picture for the season, the background keeps the sprite it was authored with.
    if (picture == nullptr) return;
    if (engine::SceneObject* back = transform().find("back")) {
        if (auto* renderer = back->get_component<engine::SpriteRenderer>()) renderer->sprite = *picture;
    }
}

void GameMapController::on_destroy() {
    if (instance == this) instance = nullptr;
}

void GameMapController::remap_references(const engine::CloneMap& map) {
    map.remap_all(roads);
    map.remap_all(checkPoints);
    map.remap(marshalPoint);
}

void GameMapController::active_point() {
    set_marshal_points_enabled(true);
}

void GameMapController::cancel_point() {
    set_marshal_points_enabled(false);
}

void GameMapController::set_marshal_points_enabled(bool enabled) {
    const engine::SceneObject* container = marshalPoint.get();
    if (container == nullptr) return;
    // Only direct children are visited, and one without a box collider is skipped. The objects
    // stay active; just their colliders change.
    for (const engine::ObjectRef& child : container->transform().children()) {
        if (child.get() == nullptr) continue;
        if (auto* collider = child->get_component<engine::BoxCollider>()) collider->set_enabled(enabled);
    }
}

}  // namespace Quillon

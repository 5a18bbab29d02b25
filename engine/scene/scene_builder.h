#pragma once

#include <string_view>
#include <vector>

#include "engine/json/record.h"
#include "engine/world/world.h"

namespace engine {

// Builds a scene document into the world: {"objects": [object, ...]}, each
// object
//
//     {"name": "map", "tag": "Untagged", "layer": 0, "active": true,
//      "transform": {"position": [x, y, z], "rotation": degrees, "scale": [x, y, z]},
//      "components": [{"type": "GameMapController", "enabled": true, "fields": {...}}],
//      "children": [object, ...]}
//
// or an instance of a prefab (prefabs/<name>.json), which may rename, move,
// show or hide it, change fields and add components and children:
//
//     {"prefab": "enemy_group", "name": "enemy", "transform": {...},
//      "overrides": {"EnemyDefault": {"show_num": 3}, "plate/label:TextLabel": {"text": ""}},
//      "components": [...], "children": [...]}
//
// Fields are read by ComponentRegistry; references between objects are
// resolved once every object of the document exists (see ReferenceSpec).
//
// Objects are made inside a World::Build, so they are created ("awake")
// together once the build ends. All or nothing: on any fault every object
// made so far is destroyed again before any of them was created, and a
// SceneError names `file` and the place of the fault.
std::vector<SceneObject*> build_scene_document(World& world, const json::Json& document,
                                               std::string_view file);

}  // namespace engine

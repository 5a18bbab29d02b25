#pragma once

#include <string>
#include <string_view>

#include "engine/json/record.h"
#include "game/content/level_file.h"

namespace Quillon {

// The scene document of a default-mode level, built from the prefabs of
// content/prefabs in the layout the game's components look up:
//
//   "Main Camera"   the camera (tag "MainCamera") with its CameraHelper
//   "map"           GameMapController; "back", "eff", "marshalPoint",
//                   "soldierPapa" (with the hero's first soldiers), then
//                   every checkpoint (tag "checkPoint", things as child 0
//                   of "Enemy", "Prop", "Soldier" or "Machine"), every
//                   road (tag "LandRoad", a machine as child 0 of
//                   "machine") and every archer tower
//   "player"        the hero on its start checkpoint
//   "GameController" the level controller with mission, season and tips
//   "Canvas"        the HUD with its screens, meter and panels
//   "guide"         the tutorial, where the level has one
//   "templates"     hidden: the soldier and the light effect to clone
//
// `level` must come from read_level, which has checked it.
engine::json::Json level_scene_document(const LevelFile& level);

// The file of a level scene in the content folder: "map_0_3" -> "levels/map_0_3.json"
// (and "map_1_3" -> "levels/map_1_3.json").
std::string level_file_of(std::string_view scene_name);
// Whether a scene name is that of a default-mode level ("map_0_" and digits);
// the level index goes to `index`.
bool is_default_level_name(std::string_view scene_name, int* index = nullptr);
// Whether a scene name is `prefix` followed by a level index in decimal.
bool level_name_index(std::string_view prefix, std::string_view scene_name, int* index);

}  // namespace Quillon

#pragma once

#include <string>
#include <string_view>

#include "engine/json/record.h"
#include "game/content/line_level_file.h"

namespace Quillon {

// The scene document of a line-mode level, built from the prefabs of
// content/prefabs in the layout the game's components look up:
//
//   "Main Camera"    the camera (tag "MainCamera") with its CameraHelper
//   "map"            GameMapController; "back", "eff", "soldierPapa" (the
//                    hero's first soldiers), "marshalPoint" (MarshalPoint
//                    objects with trigger boxes), "Item" ("player" first,
//                    then the enemies, props and captives, each with its
//                    TypeIndicationPlate and a tagged trigger box), "lights"
//                    (tag "indicatorLight"), "ropes", "walls", "grid" (the
//                    PathGrid; ropes and walls are its only obstacles, on
//                    layer 8) and "bossLine" where the level has one
//   "GameController" the level controller in the line mode
//   "Canvas"         the HUD with its screens, meter and panels
//   "guide"          the tutorial, where the level has one
//   "templates"      hidden: the soldier and the light effect to clone
//
// `level` must come from read_line_level, which has checked it.
engine::json::Json line_level_scene_document(const LineLevelFile& level);

// Whether a scene name is that of a line-mode level ("map_1_" and digits);
// the level index goes to `index`.
bool is_line_level_name(std::string_view scene_name, int* index = nullptr);

}  // namespace Quillon

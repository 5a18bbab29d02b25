#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/oriented_box.h"
#include "game/content/level_file.h"
#include "game/content/level_hud_area.h"
#include "game/content/line_level_file.h"

// What a level places on the map may not lie where the HUD draws its
// buttons or its title (level_hud_area): a thing under a button cannot be
// tapped there, and one under the title cannot be read. Each thing covers
// its place (a checkpoint's platform, a tower, a light, ...) and reaches up
// to the top of its power plate, as its prefab places and sizes it.
namespace Quillon::level_clear_of_hud {

struct Footprint {
    std::string where;  // the file's place of it: "checkpoints[7] (ogre)"
    engine::Bounds bounds;
};

std::vector<Footprint> footprints(const LevelFile& level, const level_hud_area::PrefabReader& prefabs,
                                  const level_hud_area::SpriteSizes& sprites);
std::vector<Footprint> footprints(const LineLevelFile& level, const level_hud_area::PrefabReader& prefabs,
                                  const level_hud_area::SpriteSizes& sprites);

// Throws engine::SceneError "FILE: WHERE: lies under the HUD's ..." for the
// first footprint that overlaps a rectangle of `hud`.
void check(const std::vector<Footprint>& things, const std::vector<level_hud_area::HudRect>& hud,
           std::string_view file);

}  // namespace Quillon::level_clear_of_hud

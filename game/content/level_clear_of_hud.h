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

// A thing without a place (which the file's check refuses) has none.
std::vector<Footprint> footprints(const LevelFile& level, const level_hud_area::PrefabReader& prefabs,
                                  const level_hud_area::SpriteSizes& sprites);
std::vector<Footprint> footprints(const LineLevelFile& level, const level_hud_area::PrefabReader& prefabs,
                                  const level_hud_area::SpriteSizes& sprites);

// Where a level's tutorial writes its texts on the map: the world labels
// "tiled" (a step's text) and "power" of the prefab "guide", as wide as the
// longest text the tutorial gives each. A thing under them would hide the
// words that explain it.
// How wide a line of the tutorial's text is drawn: a wide (Chinese) glyph is
// about as wide as the line is high.
float tutorial_text_width(const std::vector<std::string>& texts, float character_size);

std::vector<level_hud_area::HudRect> tutorial_text_area(const std::optional<LevelTutorial>& tutorial,
                                                        const level_hud_area::PrefabReader& prefabs);

// The traps on the roads, with their power plates: scenery to the HUD, but
// what a tutorial's text explains must not hide under it.
std::vector<Footprint> road_machine_footprints(const LevelFile& level,
                                               const level_hud_area::PrefabReader& prefabs,
                                               const level_hud_area::SpriteSizes& sprites);
inline std::vector<Footprint> road_machine_footprints(const LineLevelFile&,
                                                      const level_hud_area::PrefabReader&,
                                                      const level_hud_area::SpriteSizes&) {
    return {};
}

// Throws engine::json::ReadError "FILE: WHERE: lies under the HUD's ..." for
// the first footprint that overlaps a rectangle of `hud` (a rectangle
// without a screen is named by its path alone). With `faults` each
// footprint's fault goes there instead (level_checks::Faults), the first
// rectangle it lies under.
void check(const std::vector<Footprint>& things, const std::vector<level_hud_area::HudRect>& hud,
           std::string_view file, std::vector<std::string>* faults = nullptr);

}  // namespace Quillon::level_clear_of_hud

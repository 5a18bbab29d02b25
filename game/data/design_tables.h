#pragma once

#include <stdexcept>
#include <string_view>

#include "game/data/base_helper.h"
#include "game/data/mission_data.h"
#include "game/data/skin_data.h"

namespace engine {
class ContentCache;
class Resources;
}  // namespace engine

namespace Quillon {

// The design tables shipped with the game, by path in the content folder.
inline constexpr std::string_view kMissionTablePath = "tables/missions.json";
inline constexpr std::string_view kSkinTablePath = "tables/skins.json";
inline constexpr std::string_view kBaseHelperTablePath = "tables/base_helper.json";

// A design table that is missing or not in its form. The game cannot start
// without its tables, so this is a content fault for the developer, not a
// state the player could ever reach.
class DesignTableError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Each table file is one JSON object with exactly the record's members, in
// the record's form. Beyond the form: every mission list holds at least one
// level and only known missions; the catalogue holds at least one skin, each
// with a name.
MissionData load_mission_data(const engine::Resources& resources, std::string_view path = kMissionTablePath);
SkinData load_skin_data(const engine::Resources& resources, std::string_view path = kSkinTablePath);
BaseHelper load_base_helper(const engine::Resources& resources, std::string_view path = kBaseHelperTablePath);
// The same, each table parsed once for every world of the content cache (and
// again when its file is edited); every caller gets a copy of its own.
MissionData load_mission_data(engine::ContentCache& cache, const engine::Resources& resources,
                              std::string_view path = kMissionTablePath);
SkinData load_skin_data(engine::ContentCache& cache, const engine::Resources& resources,
                        std::string_view path = kSkinTablePath);
BaseHelper load_base_helper(engine::ContentCache& cache, const engine::Resources& resources,
                            std::string_view path = kBaseHelperTablePath);

}  // namespace Quillon

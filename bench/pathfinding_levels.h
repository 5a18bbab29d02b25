// The line-mode levels' own grids: each level is built headless, as the
// runner builds it, and what its grid is made of is copied out, so that its
// requests and its scan can be timed like any other grid's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/pathfinding/grid_map_file.h"
#include "engine/pathfinding/grid_settings.h"
#include "engine/physics/oriented_box.h"

namespace pathfinding_bench {

struct LevelGrid {
    std::string name;  // the scene's, "map_1_0"
    engine::GridSettings settings;
    std::vector<engine::OrientedBox> obstacles;  // the boxes a scan of the grid looks at
    engine::GridMap scanned;                     // the level's grid, scanned as the level stood
    engine::Vec3 hero;
    struct Item {
        std::string name;
        engine::Vec3 at;
    };
    std::vector<Item> items;           // the other children of map/Item, in order
    std::vector<Item> marshal_points;  // the children of map/marshalPoint
};

// The line-mode levels of the content folder ("map_1_N"), by N.
std::vector<std::string> line_levels(const std::filesystem::path& content);

// Builds the level and copies its grid out once it has started; nothing,
// with the reason in `why`, when the level cannot be built or lacks the
// grid, the hero or its items.
std::optional<LevelGrid> capture_level(const std::filesystem::path& content, const std::string& name,
                                       std::string& why);

// "NAME/hero_to_item_I_ITEM" for each item and "NAME/scan".
void register_level(const LevelGrid& level);

// Writes DIR/NAME.map and DIR/NAME.map.scen, the latter with a query
// between every two of the hero, the items and the marshal points that a
// route joins, with the length of our path. False, with the reason on
// stderr, when a file cannot be written.
bool export_level(const LevelGrid& level, const std::filesystem::path& folder);

}  // namespace pathfinding_bench

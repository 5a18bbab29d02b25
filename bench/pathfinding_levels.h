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

    // What the level's play asks for: its solution played headless, every
    // path request recorded in order with the grid as it stood then (a
    // new state after each rescan that changed the grid).
    std::vector<engine::GridMap> grid_states;
    struct Played {
        std::size_t grid_state;
        engine::Vec3 from;
        std::vector<engine::Vec3> targets;
    };
    std::vector<Played> played;
    bool won = false;  // the solution's play reached the won screen
};

// The line-mode levels of the content folder ("map_1_N"), by N.
std::vector<std::string> line_levels(const std::filesystem::path& content);

// Builds the level and copies its grid out once it has started; nothing,
// with the reason in `why`, when the level cannot be built or lacks the
// grid, the hero or its items.
std::optional<LevelGrid> capture_level(const std::filesystem::path& content, const std::string& name,
                                       std::string& why);

// "NAME/hero_to_item_I_ITEM" for each item, "NAME/scan", and the played
// requests interleaved with other work (pathfinding_interleaved.h):
// "NAME/played" as the game made and answers them (remembered searches on),
// "NAME/played_searched" each searched (or answered by its straight route),
// and "NAME/played_nearest_of_4", each start with its goal and the goals a
// quarter, a half and three quarters further down the list, searched.
void register_level(const LevelGrid& level);

// Writes DIR/NAME.map and DIR/NAME.map.scen, the latter with a query
// between every two of the hero, the items and the marshal points that a
// route joins, with the length of our path. False, with the reason on
// stderr, when a file cannot be written.
bool export_level(const LevelGrid& level, const std::filesystem::path& folder);

}  // namespace pathfinding_bench

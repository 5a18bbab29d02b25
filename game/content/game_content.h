#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"
#include "engine/world/world.h"
#include "game/content/level_file.h"
#include "game/content/line_level_file.h"
#include "game/data/enums.h"

namespace Quillon {

// Makes `world` able to load the game's scenes from its content folder: the
// engine's and the game's component types for scene documents, the scenes
// of the build list (scenes/build.json: the start scene, then "Main"), and
// the levels of both modes by scene name ("map_0_3" is levels/map_0_3.json,
// the line-mode "map_1_0" levels/map_1_0.json).
//
// A level file that is missing or broken is refused when its scene is asked
// for: the fault goes to the log and the scene load does not happen.
// Throws engine::SceneError if the build list cannot be read.
void install_game_content(engine::World& world);

// Whether a scene name is that of a level of either mode ("map_0_N", "map_1_N").
bool is_level_name(std::string_view scene_name);

// The indexes N of the level files of one mode in `content_dir`/levels
// (map_0_N.json for the default mode, map_1_N.json for the line mode), in
// level order; none when the folder cannot be read.
std::vector<int> level_indexes_in(const std::filesystem::path& content_dir, GameType mode);
// Their scene names, in the same order ("map_0_0", "map_0_1", ...).
std::vector<std::string> level_names_in(const std::filesystem::path& content_dir, GameType mode);

// Reads and checks the level file at `path` (anywhere on disk; `label`
// names it in messages). Throws engine::SceneError.
LevelFile read_level_file(const std::filesystem::path& path, std::string_view label);
LineLevelFile read_line_level_file(const std::filesystem::path& path, std::string_view label);
// Reads, checks and builds the document of the level file at `path` as the
// scene `scene_name` would (a line-mode level for "map_1_N", else a
// default-mode one). Throws engine::SceneError.
void check_level_file(std::string_view scene_name, const std::filesystem::path& path);
// Every fault for which read_level_file (read_line_level_file when
// `line_mode`) refuses the file at `path`, going on past each object the
// checks refuse (read_level with its faults, level_file.h); the first is the
// one it throws. Empty when it reads the file.
std::vector<std::string> level_file_faults(const std::filesystem::path& path, std::string_view label,
                                           bool line_mode);

// Adds (or replaces) the scene `name`, built from the level file at `path`,
// read again at every load: a line-mode level when `name` is "map_1_N",
// else a default-mode one.
void add_level_scene(engine::World& world, std::string name, std::filesystem::path path);

// Whether a level file's document is one of the line mode (it lays ropes
// between lights) rather than of the default mode.
bool is_line_level_document(const engine::json::Json& document);
// Reads and checks the level file text as the game loads a level (the HUD
// check included) and adds it as the custom level's scene
// (kCustomLevelScene, custom_level.h), of the mode its document is written
// for; `label` names it in messages. Whether it is a line-mode level.
// Throws engine::SceneError for a refused file.
bool add_custom_level_scene(engine::World& world, const std::string& text, const std::string& label);
// Every fault for which add_custom_level_scene would refuse the text, for
// the level editor, which marks each refused object: the file's checks and
// the HUD's, going on past each object they refuse (read_level in
// level_file.h), each fault "LABEL: WHERE: WHAT"; the first is the one
// add_custom_level_scene throws. A fault of the file's structure ends the
// list. Empty when the game would load the level.
std::vector<std::string> custom_level_faults(engine::World& world, const std::string& text,
                                             const std::string& label);

}  // namespace Quillon

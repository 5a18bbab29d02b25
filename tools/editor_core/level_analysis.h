#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/json/record.h"

// What the level editor shows about the level being made (docs/editor.md):
// the game's own checker's verdict, placed on the object it is about, and
// the solvers' figures. The same code runs in the editor's Web Worker
// (apps/quillon-editor-core) and on the desktop; every rule is the game's,
// every measure the solvers' (tools/measures/level_measures.h).
namespace Quillon::editor {

struct AnalysisOptions {
    std::filesystem::path content_dir;  // the game's content (prefabs, tables); empty: the build's
    // Where the level is written for the solvers, which play files.
    std::filesystem::path scratch_dir = std::filesystem::temp_directory_path();
    int line_depth = 3;  // the longest rope-move sequence the line solver tries
    std::uint64_t seed = 1;
    // Closest endings kept for a level without a win.
    int closest = 3;
    // A line level's first answers, while the search goes deeper: called
    // with the whole answer at each depth below `line_depth` as soon as the
    // search has it, its "solver" holding "deeper": true.
    std::function<void(const engine::json::Json&)> on_partial{};
};

// The checker's verdict on a level file's text: {"mode": "occupation" or
// "line", "accepted": bool, "faults": [{"object", "kind", "index", "name",
// "message"}]}. "faults" holds every refused object's first fault, in the
// order the game's checks meet them (custom_level_faults, game_content.h:
// the first is the one the game's load names); a fault of the file's
// structure, an unknown field or a value of the wrong kind, ends the list.
// "accepted" is whether it is empty. "object" is where the file has the
// fault ("checkpoints[2]", "roads[0].to"), "kind" its collection
// ("checkpoints"), "index" its place there and "name" its name when the
// message gives one; all but "message" are null for a fault of the whole
// file. A line-mode level without a
// solution yet is checked with a one-move stand-in (the first rope's first
// light to the first empty light), and "provisional_solution" says so.
engine::json::Json check_level(const std::string& text, const AnalysisOptions& options);

// The check and, for an accepted level, the solvers' figures under
// "solver": {"winnable", "play_orders", "winning_orders", "shortest_win"
// (the steps: checkpoint names, or [pressed light, released light] rope
// moves), "measures" (to_json of the level's LevelMeasures), "closest"
// (for a level without a win: the endings that got furthest, each
// {"steps", "ending", "power"}), "fault" (a run that could not be played)};
// a line level's also "depth" (the moves searched) and "deeper" (whether
// a deeper search is still to answer: true only in `on_partial`'s).
engine::json::Json analyse_level(const std::string& text, const AnalysisOptions& options);

}  // namespace Quillon::editor

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/content/line_level_file.h"
#include "tools/line_solver/line_solver.h"
#include "tools/measures/level_measures.h"

namespace Quillon::generator {

// What the generator learns of a line-mode candidate: its measures on the
// tree of ways to play it up to `depth` moves, and its shortest win.
struct LineMeasured {
    measures::LevelMeasures measures;
    std::optional<std::vector<RopeMove>> shortest;
    std::string fault;  // a run that could not be played; empty when all were
};

// The line solver's search up to `depth` moves and its measures on the tree
// of ways to play: a move the game refuses (the rope springs back) is no
// choice; a way ends won, lost, or stranded at the depth.
LineMeasured measure_line(const std::filesystem::path& file, const LineLevelFile& level, int depth,
                          const line_solver::SolverOptions& options);

}  // namespace Quillon::generator

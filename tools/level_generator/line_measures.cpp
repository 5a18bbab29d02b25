/*
 * Runs the line solver on one candidate at the caller's depth and packs its answer, or only its
 * fault, for the generator.
 */
#include "tools/level_generator/line_measures.h"

#include <utility>

namespace Quillon::generator {

LineMeasured measure_line(const std::filesystem::path& file, const LineLevelFile& level, int depth,
                          const line_solver::SolverOptions& options) {
    line_solver::SolverOptions search = options;
    search.depth = depth;
    line_solver::Solution solution = line_solver::solve(file, level, search);
    LineMeasured out;
    if (!solution.fault.empty()) {
        out.fault = solution.fault;
        return out;
    }
    out.measures = line_solver::measures_of(solution, file.stem().string());
    // Moved out last, because measures_of above must read the solution while it is whole.
    out.shortest = std::move(solution.shortest);
    return out;
}

}  // namespace Quillon::generator

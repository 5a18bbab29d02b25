#include "tools/solver/level_solver.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "engine/json/record.h"
#include "game/content/simulation.h"
#include "game/content/tip_script.h"

namespace Quillon::solver {

using engine::json::Json;

namespace {

// The checkpoints one road away from `from`, in the order the file lists
// the roads.
std::vector<std::string> neighbours(const LevelFile& level, const std::string& from) {
    std::vector<std::string> out;
    for (const LevelRoad& road : level.roads) {
        if (road.from == from) out.push_back(road.to);
        if (road.to == from) out.push_back(road.from);
    }
    return out;
}

class Search {
  public:
    Search(const std::filesystem::path& file, const LevelFile& level, const SolverOptions& options)
        : file_(file), level_(level), options_(options) {}

    Solution run() {
        std::vector<std::string> taps;
        std::set<std::string> taken{level_.hero.start};
        explore(level_.hero.start, taps, taken, level_.hero.power);
        return std::move(solution_);
    }

  private:
    // The hero stands on `at`, alive, after `taps`. The hero can never go
    // back to a checkpoint it has taken, so the candidates are the untaken
    // checkpoints next to it.
    void explore(const std::string& at, std::vector<std::string>& taps, std::set<std::string>& taken,
                 int power) {
        bool moved = false;
        for (const std::string& next : neighbours(level_, at)) {
            if (taken.contains(next) || !solution_.fault.empty()) continue;
            taps.push_back(next);
            const TapOutcome outcome = play_taps(file_, level_, taps, options_);
            ++solution_.runs;
            if (!outcome.fault.empty()) {
                solution_.fault = outcome.fault;
            } else if (outcome.won) {
                moved = true;
                ++solution_.wins;
                if (!solution_.tips || solution_.tips->size() > taps.size()) solution_.tips = taps;
                solution_.endings.push_back({Ending::Kind::won, taps, outcome.power});
            } else if (outcome.over) {
                moved = true;
                ++solution_.losses;
                solution_.endings.push_back({Ending::Kind::lost, taps, outcome.power});
            } else if (outcome.stand_point == next) {
                moved = true;
                taken.insert(next);
                explore(next, taps, taken, outcome.power);
                taken.erase(next);
            }
            // Otherwise the game refused the tap (a river whose bridge is up).
            taps.pop_back();
        }
        if (!moved && solution_.fault.empty()) {
            ++solution_.dead_ends;
            solution_.endings.push_back({Ending::Kind::dead_end, taps, power});
        }
    }

    const std::filesystem::path& file_;
    const LevelFile& level_;
    const SolverOptions& options_;
    Solution solution_;
};

}  // namespace

TapOutcome play_taps(const std::filesystem::path& file, const LevelFile& level,
                     const std::vector<std::string>& taps, const SolverOptions& options, bool until_won) {
    SimOptions sim;
    sim.seed = options.seed;
    sim.content_dir = options.content_dir;
    sim.target = file.string();
    std::ostringstream trace;
    const SimOutcome run = run_simulation(sim, trace, tap_script(level, taps, until_won));
    TapOutcome outcome;
    // The won screen not coming is an answer (the end line is written); any
    // other failure means the script could not be played as meant.
    const bool not_won = until_won && run.exit_code == kRunScriptFailed;
    if (run.exit_code != kRunFinished && !not_won) {
        outcome.fault = run.message;
        return outcome;
    }
    std::string text = trace.str();
    const std::size_t last = text.find_last_of('\n', text.size() >= 2 ? text.size() - 2 : 0);
    const Json end = Json::parse(last == std::string::npos ? text : text.substr(last + 1), nullptr, false);
    if (end.is_discarded() || end.value("type", "") != "end") {
        outcome.fault = "the run wrote no end line";
        return outcome;
    }
    outcome.won = end["is_win"].is_boolean() && end["is_win"].get<bool>();
    outcome.over = end["over"].is_boolean() && end["over"].get<bool>();
    if (end["stand_point"].is_string()) outcome.stand_point = end["stand_point"].get<std::string>();
    if (end["power"].is_number_integer()) outcome.power = end["power"].get<int>();
    if (end["squad"].is_number_integer()) outcome.squad = end["squad"].get<int>();
    return outcome;
}

Solution solve(const std::filesystem::path& file, const LevelFile& level, const SolverOptions& options) {
    return Search(file, level, options).run();
}

}  // namespace Quillon::solver

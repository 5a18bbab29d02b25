// line-solver: finds the shortest winning rope moves of line-mode level
// files by playing candidate sequences through the headless runner, and
// with --check also replays each file's own solution.
//
//   line-solver [--seed N] [--content DIR] [--depth N] [--check] [--all] [--measures] LEVEL_FILE...
//
// --all lists every sequence the search played to its end. --check fails a
// level whose own solution does not win, or whose every first move wins
// (a level without a wrong move is no puzzle). --measures prints one JSON
// line of difficulty measures per level instead. A file that is no line
// level (a default-mode level) is named as skipped and does not count.
//
// Exit status: 0 when every level has a winning sequence (and, with
// --check, passes the check), 1 otherwise, 2 on a wrong command line.

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "engine/scene/scene_error.h"
#include "game/app/command_line.h"
#include "game/content/game_content.h"
#include "game/content/sim_script.h"
#include "game/content/simulation.h"
#include "tools/line_solver/line_solver.h"

namespace {

using Quillon::line_solver::Ending;
using Quillon::line_solver::SolverOptions;

std::string moves_text(const std::vector<Quillon::RopeMove>& moves) {
    return engine::json::Json(moves).dump();
}

struct Flags {
    bool check = false;
    bool all = false;
    bool measures = false;
};

// Why a file is no line level, or nothing when it may be one: a line level
// hangs ropes, and a default-mode level has checkpoints instead.
std::optional<std::string> not_a_line_level(const std::filesystem::path& file) {
    // A folder opens as a stream on Linux and throws at the first read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;  // the reader names the fault
    std::ifstream in(file);
    if (!in) return std::nullopt;
    const engine::json::Json document = engine::json::Json::parse(in, nullptr, false);
    if (!document.is_object() || document.contains("ropes")) return std::nullopt;
    if (document.contains("checkpoints")) return "a default-mode level, not a line level";
    return "not a line level";
}

// The level's own solution played as the runner's --solution plays it.
bool own_solution_wins(const std::filesystem::path& file, const Quillon::LineLevelFile& level,
                       const SolverOptions& options) {
    const Quillon::SimOptions sim = Quillon::line_solver::sim_options(file, options);
    std::ostringstream trace;
    return Quillon::run_simulation(sim, trace, Quillon::solution_script(level.solution)).exit_code ==
           Quillon::kRunFinished;
}

bool report(const std::filesystem::path& file, const SolverOptions& options, Flags flags) {
    if (const std::optional<std::string> why = not_a_line_level(file)) {
        // On stderr: with --measures stdout holds the measures alone.
        (flags.measures ? std::cerr : std::cout) << file.filename().string() << ": " << *why << ": skipped\n";
        return true;
    }
    Quillon::LineLevelFile level;
    try {
        level = Quillon::read_line_level_file(file, file.string());
    } catch (const engine::SceneError& e) {
        // With --check every refused object's fault, one a line.
        const std::vector<std::string> faults = flags.check
                                                    ? Quillon::level_file_faults(file, file.string(), true)
                                                    : std::vector<std::string>{e.what()};
        for (const std::string& fault : faults)
            (flags.measures ? std::cerr : std::cout) << file.string() << ": " << fault << "\n";
        return false;
    }
    const std::string name = file.stem().string();
    const Quillon::line_solver::Solution found = Quillon::line_solver::solve(file, level, options);
    if (!found.fault.empty()) {
        (flags.measures ? std::cerr : std::cout) << name << ": a run failed: " << found.fault << "\n";
        return false;
    }
    if (flags.measures) {
        std::cout << Quillon::measures::to_json(Quillon::line_solver::measures_of(found, name)).dump()
                  << "\n";
        return true;
    }
    // With --check the level's own solution, replayed below, proves a win
    // that a shallow search need not find.
    bool good = found.shortest.has_value() || flags.check;
    std::cout << Quillon::line_solver::answers_text(found, name, flags.all);
    int first_wins = 0;
    for (const Ending& first : found.first_moves) {
        if (first.kind == Ending::Kind::won) ++first_wins;
    }
    if (flags.check) {
        const bool wins = own_solution_wins(file, level, options);
        std::cout << name << ": its own solution " << moves_text(level.solution)
                  << (wins ? " wins" : " does not win") << "\n";
        good = good && wins;
        if (!found.first_moves.empty() && first_wins == static_cast<int>(found.first_moves.size())) {
            std::cout << name << ": every first move wins\n";
            good = false;
        }
    }
    return good;
}

constexpr int kUsage = 2;  // the exit status of a wrong command line

}  // namespace

int main(int argc, char** argv) {
    SolverOptions options;
    Flags flags;
    std::vector<std::string> files;
    Quillon::CommandLine line("line-solver",
                              "Finds the shortest winning rope moves of line-mode level files by playing\n"
                              "candidate sequences through the headless runner.");
    line.add_seed(options.seed, "seeds the runs' random generator (default 1)");
    line.add_content(options.content_dir);
    line.add_count("--depth", options.depth, 1, "the longest sequence of moves tried (default 3)");
    line.add_count("--jobs", options.jobs, 1,
                   "how many moves are tried at once, each in a process of its own\n"
                   "(default 1); the answers do not depend on it");
    CLI::App& app = line.app();
    app.add_flag_callback(
        "--no-fork", [&options] { options.resume = false; },
        "plays every sequence from the level's start in one process, without\n"
        "forking (as in a browser, which cannot); the same answers, slower");
    app.add_flag("--check", flags.check,
                 "also replays each file's own solution, which must win, and fails a\n"
                 "level whose every first move wins");
    app.add_flag("--all", flags.all, "lists every sequence the search played to its end");
    app.add_flag("--measures", flags.measures,
                 "prints one JSON line of difficulty measures per level (docs/levels.md)\n"
                 "and nothing else on stdout");
    app.add_option("LEVEL_FILE", files, "line-mode level files")
        ->type_name("")
        ->required()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    if (const std::optional<int> status = line.parse_or_end(argc, argv, kUsage)) return *status;
    bool all_good = true;
    for (const std::filesystem::path file : files) all_good = report(file, options, flags) && all_good;
    return all_good ? 0 : 1;
}

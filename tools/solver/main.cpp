// level-solver: finds a winning order of checkpoints for default-mode level
// files by playing candidate orders through the headless runner, prints it
// as a tip path, and with --check also replays each file's own tip path.
//
//   level-solver [--seed N] [--content DIR] [--check] [--all] LEVEL_FILE...
//   level-solver --measures LEVEL_FILE...
//   level-solver --tips-only LEVEL_FILE...
//   level-solver --tip-script LEVEL_FILE...
//
// --all lists every order the search played to its end (won, lost or a dead
// end) with the hero's power there. --measures prints, one JSON line a file
// and nothing else on standard output, the difficulty measures of the
// search's tree (tools/measures/level_measures.h). --tips-only searches
// nothing: it replays each file's own tip path, which must win (the cheap
// check of the debug builds). --tip-script solves nothing: it prints, one
// line a file, the runner script that plays the file's own tip path to the
// won screen, as the level tests play it (tools/golden_traces.py).
//
// A line-mode level file is not this solver's: it is named on one line
// (standard error with --measures) and skipped.
//
// Exit status: 0 when every level has a winning order (and, with --check,
// its own tips win), 1 otherwise, 2 on a wrong command line.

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
#include "game/content/tip_script.h"
#include "tools/solver/level_solver.h"

namespace {

using Quillon::solver::SolverOptions;

// Solves one level and prints what it found; false if the level fails.
const char* name_of(Quillon::solver::Ending::Kind kind) {
    switch (kind) {
        case Quillon::solver::Ending::Kind::won:
            return "won";
        case Quillon::solver::Ending::Kind::lost:
            return "lost";
        case Quillon::solver::Ending::Kind::dead_end:
            return "dead end";
    }
    return "";
}

struct Flags {
    bool check = false;
    bool all = false;
    bool tip_script = false;
    bool measures = false;
    bool tips_only = false;
};

// Whether the file is a line-mode level (ropes and lights, no checkpoints),
// which this solver does not play. A file that cannot be parsed is left to
// the level reader, which names its fault.
bool is_line_level(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const engine::json::Json doc = engine::json::Json::parse(text.str(), nullptr, false);
    return !doc.is_discarded() && doc.is_object() && !doc.contains("checkpoints") &&
           (doc.contains("ropes") || doc.contains("lights"));
}

bool replay_own_tips(const std::filesystem::path& file, const Quillon::LevelFile& level,
                     const SolverOptions& options) {
    const std::string name = file.stem().string();
    const Quillon::solver::TapOutcome own =
        Quillon::solver::play_taps(file, level, level.tips, options, /*until_won=*/true);
    const bool wins = own.fault.empty() && own.won;
    std::cout << name << ": its own tips " << engine::json::Json(level.tips).dump()
              << (wins ? " win" : " do not win") << " (power " << own.power << ", squad " << own.squad << ")";
    if (!own.fault.empty()) std::cout << ": " << own.fault;
    std::cout << "\n";
    return wins;
}

bool print_tip_script(const std::filesystem::path& file) {
    try {
        const Quillon::LevelFile level = Quillon::read_level_file(file, file.string());
        std::cout << Quillon::tap_script(level, level.tips, /*until_won=*/true).dump() << "\n";
        return true;
    } catch (const engine::SceneError& e) {
        std::cerr << file.string() << ": " << e.what() << "\n";
        return false;
    }
}

// Prints the file's measures on one line; false when it cannot be read or played.
bool print_measures(const std::filesystem::path& file, const SolverOptions& options) {
    Quillon::LevelFile level;
    try {
        level = Quillon::read_level_file(file, file.string());
    } catch (const engine::SceneError& e) {
        std::cerr << file.string() << ": " << e.what() << "\n";
        return false;
    }
    std::string fault;
    const Quillon::measures::LevelMeasures m = Quillon::solver::measure(file, level, options, &fault);
    if (!fault.empty()) {
        std::cerr << file.stem().string() << ": a run failed: " << fault << "\n";
        return false;
    }
    std::cout << to_json(m).dump() << "\n";
    return m.winning_orders > 0;
}

bool report(const std::filesystem::path& file, const SolverOptions& options, Flags flags) {
    Quillon::LevelFile level;
    try {
        level = Quillon::read_level_file(file, file.string());
    } catch (const engine::SceneError& e) {
        // With --check every refused object's fault, one a line.
        const std::vector<std::string> faults = flags.check
                                                    ? Quillon::level_file_faults(file, file.string(), false)
                                                    : std::vector<std::string>{e.what()};
        for (const std::string& fault : faults) std::cout << file.string() << ": " << fault << "\n";
        return false;
    }
    const std::string name = file.stem().string();
    if (flags.tips_only) return replay_own_tips(file, level, options);
    const Quillon::solver::Solution found = Quillon::solver::solve(file, level, options);
    if (!found.fault.empty()) {
        std::cout << name << ": a run failed: " << found.fault << "\n";
        return false;
    }
    bool good = found.tips.has_value();
    std::cout << name << ": ";
    if (found.tips) {
        std::cout << "\"tips\": " << engine::json::Json(*found.tips).dump();
    } else {
        std::cout << "no winning order";
    }
    std::cout << "  (" << found.wins << " winning, " << found.losses << " losing, " << found.dead_ends
              << " dead-end orders; " << found.runs << " runs)\n";
    if (flags.all) {
        for (const auto& ending : found.endings) {
            std::cout << "  " << name_of(ending.kind) << " with power " << ending.power << ": "
                      << engine::json::Json(ending.taps).dump() << "\n";
        }
    }
    if (flags.check) good = replay_own_tips(file, level, options) && good;
    return good;
}

constexpr int kUsage = 2;  // the exit status of a wrong command line

}  // namespace

int main(int argc, char** argv) {
    SolverOptions options;
    Flags flags;
    std::vector<std::string> files;
    Quillon::CommandLine line("level-solver",
                              "Finds a winning order of checkpoints for default-mode level files by playing\n"
                              "candidate orders through the headless runner, and prints it as a tip path.");
    line.add_seed(options.seed, "seeds the runs' random generator (default 1)");
    line.add_content(options.content_dir);
    CLI::App& app = line.app();
    app.add_flag("--check", flags.check, "also replays each file's own tip path, which must win");
    app.add_flag("--all", flags.all, "lists every order the search played to its end with the hero's power");
    app.add_flag("--measures", flags.measures,
                 "prints each file's difficulty measures as one JSON line instead of the tip path");
    app.add_flag("--tips-only", flags.tips_only,
                 "searches nothing: only replays each file's own tip path, which must win");
    app.add_flag("--tip-script", flags.tip_script,
                 "prints each file's tip path as the runner's script instead of solving it");
    app.add_option("LEVEL_FILE", files, "default-mode level files")
        ->type_name("")
        ->required()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    if (const std::optional<int> status = line.parse_or_end(argc, argv, kUsage)) return *status;
    std::ios::sync_with_stdio(false);
    bool all_good = true;
    for (const std::filesystem::path file : files) {
        if (is_line_level(file)) {
            (flags.measures ? std::cerr : std::cout)
                << file.stem().string() << ": a line-mode level, not a default-mode one: skipped\n";
            continue;
        }
        bool good = false;
        if (flags.tip_script) {
            good = print_tip_script(file);
        } else if (flags.measures) {
            good = print_measures(file, options);
        } else {
            good = report(file, options, flags);
        }
        all_good = good && all_good;
    }
    return all_good ? 0 : 1;
}

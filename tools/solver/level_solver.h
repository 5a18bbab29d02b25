#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/content_cache.h"
#include "game/content/level_file.h"
#include "tools/measures/level_measures.h"

// Finds a winning order of a default-mode level's checkpoints by playing
// candidate orders through the headless runner, so that every rule of the
// game (the fight rule, the machines, the towers' volleys, the boss duel)
// is the game's own and not a model of it.
namespace Quillon::solver {

struct SolverOptions {
    std::uint64_t seed = 1;
    std::filesystem::path content_dir;  // empty: the build's content folder
    // The parsed content every run of the search shares (rigs, prefabs,
    // scenes, ...); none: solve() makes one for its runs.
    std::shared_ptr<engine::ContentCache> content_cache{};
};

// How a run of some taps ended, from the runner's end line.
struct TapOutcome {
    bool won = false;
    bool over = false;        // a result screen is up
    std::string stand_point;  // where the hero stands
    int power = 0;
    int squad = 0;
    std::string fault;  // why the run did not finish; empty when it did
};

// Plays `taps` on the level file at `file` (read into `level`).
TapOutcome play_taps(const std::filesystem::path& file, const LevelFile& level,
                     const std::vector<std::string>& taps, const SolverOptions& options,
                     bool until_won = false);

// Every way a player can go through the level: each order of checkpoints
// along the roads, taken one after another from the hero's start, until
// the level is won, lost or has no way on.
struct Ending {
    enum class Kind { won, lost, dead_end };
    Kind kind = Kind::won;
    std::vector<std::string> taps;
    int power = 0;  // the hero's at the end
};

// One state of the hero on the tree of ways to play: the root is the
// start, each child a tap the game accepted (the hero moved).
struct PlayNode {
    std::string tap;            // the checkpoint tapped to get here; empty at the root
    int parent = -1;            // index in Solution::tree; -1 at the root
    std::vector<int> children;  // the accepted taps from here, in road order
    enum class Kind { going, won, lost, dead_end } kind = Kind::going;
    int wins = 0;  // winning orders through this node
};

struct Solution {
    std::optional<std::vector<std::string>> tips;  // the shortest winning order, the first found
    int wins = 0;                                  // winning orders
    int losses = 0;                                // orders that end on the failed screen
    int dead_ends = 0;                             // orders that leave the hero with no way on
    int runs = 0;                                  // runs of the runner the search took
    std::vector<Ending> endings;                   // every order played to its end, in search order
    std::string fault;                             // a run that could not be played
    std::vector<PlayNode> tree;                    // every state the search reached; [0] is the start
};

Solution solve(const std::filesystem::path& file, const LevelFile& level, const SolverOptions& options);

// The difficulty measures (tools/measures/level_measures.h) of a solved
// level's tree; `level` names it in the result ("map_0_3").
measures::LevelMeasures measures_of(const Solution& solution, const std::string& level);

// Solves the level file and measures it; a fault of a run leaves the
// measures empty and is returned in `fault`.
measures::LevelMeasures measure(const std::filesystem::path& file, const LevelFile& level,
                                const SolverOptions& options, std::string* fault = nullptr);

}  // namespace Quillon::solver

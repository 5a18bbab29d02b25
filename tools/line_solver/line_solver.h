#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/content_cache.h"
#include "game/content/line_level_file.h"
#include "game/content/simulation.h"
#include "tools/measures/level_measures.h"

// Finds the rope moves that win a line-mode level by playing candidate move
// sequences through the headless runner, so that the walls, the grid, the
// hero's planning and the fights are the game's own and not a model of them.
namespace Quillon::line_solver {

struct Solution;

struct SolverOptions {
    std::uint64_t seed = 1;
    std::filesystem::path content_dir;  // empty: the build's content folder
    int depth = 3;                      // the longest sequence tried
    // Plays each sequence's shared moves once and tries every next move from
    // there in a forked copy of the process that played them. Off: every
    // sequence's moves are replayed from the level's start in a run of its
    // own, which then plays the next move as a copy would (slower; the
    // benchmark and the tests compare the two).
    bool resume = true;
    // Resumed: how many next moves are tried at once, each in its own copy.
    int jobs = 1;
    // A move that the level's grid shows to be refused, or to open nothing
    // the hero or an enemy could reach, is settled without a run.
    bool judge = true;
    // The parsed content every run of the search shares (rigs, prefabs,
    // scenes, ...), forked copies included; none: solve() makes one.
    std::shared_ptr<engine::ContentCache> content_cache{};
    // Called, when set, as soon as every sequence of d moves is settled, for
    // each d below `depth`, with what a search d moves deep answers (the
    // same shortest win, endings and tree): a deeper search's first answers.
    std::function<void(const Solution&)> on_depth{};
};

// The two end lights of every rope, by rope name.
using RopeEnds = std::map<std::string, std::array<std::string, 2>>;

// How a run of some moves ended.
struct MovesOutcome {
    bool won = false;
    bool over = false;  // a result screen is up
    int power = 0;
    int squad = 0;
    RopeEnds ropes;     // where the ropes hang at the end
    std::string fault;  // why the run could not be played; empty when it was
};

// Plays `moves` on the line level file at `file`, each once the level waits
// for the player, and then waits until the level has settled.
MovesOutcome play_moves(const std::filesystem::path& file, const std::vector<RopeMove>& moves,
                        const SolverOptions& options);

// The moves a player can make with the ropes where they hang: press either
// end of a rope, release over any other empty light.
std::vector<RopeMove> moves_from(const LineLevelFile& level, const RopeEnds& ropes);

// Where the ropes hang before any move.
RopeEnds starting_ropes(const LineLevelFile& level);

struct Ending {
    enum class Kind { won, lost, stranded };
    Kind kind = Kind::won;
    std::vector<RopeMove> moves;
    int power = 0;
};

// What the search tells a state by: where the ropes hang, the hero's power
// and squad after the level has settled.
struct State {
    RopeEnds ropes;
    int power = 0;
    int squad = 0;
    // Spelt out, not a defaulted <=>: the browser build's C++ library has no
    // three-way comparison of maps.
    bool operator==(const State&) const = default;
    bool operator<(const State& other) const {
        return std::tie(ropes, power, squad) < std::tie(other.ropes, other.power, other.squad);
    }
};

// A move the game accepted from a state the search followed, and where it led.
struct Choice {
    enum class Kind { won, lost, on };  // on: neither, the ropes moved
    RopeMove move;
    Kind kind = Kind::on;
    State next;
};

struct Solution {
    std::optional<std::vector<RopeMove>> shortest;  // the first shortest winning sequence
    int wins = 0;
    int losses = 0;
    int stranded = 0;  // sequences at the depth limit, neither won nor lost
    int runs = 0;      // sequences tried
    int played = 0;    // of them, played through the runner (the rest settled by the grid)
    // Every first move and how the best sequence starting with it ended.
    std::vector<Ending> first_moves;
    std::vector<Ending> endings;
    std::string fault;
    // The state the search starts from and the accepted moves of every state
    // it followed, in the order played: the tree of ways to play, with states
    // reached twice shared.
    State start;
    std::map<State, std::vector<Choice>> followed;
    int depth = 0;  // the search's depth
};

// Breadth-first over rope moves. A move the game refuses (the rope springs
// back) changes nothing and is not followed; sequences that bring the ropes,
// power and squad to a state already seen are not followed either.
// How the runner plays `file`: a shipped level under its own name, any
// other file (an editor's, a designer's draft) as a custom level.
SimOptions sim_options(const std::filesystem::path& file, const SolverOptions& options);

Solution solve(const std::filesystem::path& file, const LineLevelFile& level, const SolverOptions& options);

// What the command line prints of a solution: the shortest win (or none
// within the depth) with the counts, how each first move ended and, with
// `all`, every sequence played to its end.
std::string answers_text(const Solution& solution, const std::string& level, bool all);

// The difficulty measures (tools/measures/level_measures.h, mode "line") on
// the tree of ways to play up to the search's depth: a choice is a move the
// game accepts, a way ends won, lost, at a state without an accepted move or
// at the depth. A state reached on several ways counts once for each of
// them. `level` is the scene name.
measures::LevelMeasures measures_of(const Solution& solution, const std::string& level);

// Solves the file and measures it; std::runtime_error when a run could not be played.
measures::LevelMeasures measure(const std::filesystem::path& file, const LineLevelFile& level,
                                const SolverOptions& options);

}  // namespace Quillon::line_solver

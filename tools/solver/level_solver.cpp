/*
 * Solves a level by depth-first search over the orders in which its checkpoints can be tapped,
 * with the simulation as the judge of each tap. solve() sets up the content cache and starts
 * Search, whose explore() extends the tap list by one checkpoint, replays the list through
 * play_taps() and files the outcome in the Solution's counters, endings and tree. measures_of()
 * then reads only that finished Solution to work out the difficulty figures, and measure() chains
 * the two. A fault in a run ends the search and travels up as text in `fault`.
 */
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
    // Roads work both ways, so a road counts whichever end `from` is. Two roads between the same
    // pair give the same neighbour twice.
    std::vector<std::string> out;
    for (const LevelRoad& road : level.roads) {
        if (road.from == from) out.push_back(road.to);
        if (road.to == from) out.push_back(road.from);
    }
    return out;
}

// Good for one run(): the result is moved out at the end. The file, level and options are held by
// reference and must outlive the search.
class Search {
  public:
    Search(const std::filesystem::path& file, const LevelFile& level, const SolverOptions& options)
        : file_(file), level_(level), options_(options) {}

    Solution run() {
        std::vector<std::string> taps;
        // The start counts as taken from the outset, so no road leads the search back to it.
        std::set<std::string> taken{level_.hero.start};
        // The root must exist before explore() begins, because add_node() writes into its parent's
        // entry.
        solution_.tree.push_back(PlayNode{});
        explore(0, level_.hero.start, taps, taken, level_.hero.power);
        return std::move(solution_);
    }

  private:
    // Nodes refer to each other by index, not by pointer, since push_back may move the whole tree.
    // A won leaf starts with one win, itself; a going node gets its count once its subtree has
    // been explored.
    int add_node(int parent, const std::string& tap, PlayNode::Kind kind) {
        const int index = static_cast<int>(solution_.tree.size());
        solution_.tree.push_back(PlayNode{tap, parent, {}, kind, kind == PlayNode::Kind::won ? 1 : 0});
        solution_.tree[static_cast<std::size_t>(parent)].children.push_back(index);
        return index;
    }

    // The hero stands on `at` (tree node `node`), alive, after `taps`. The
    // hero can never go back to a checkpoint it has taken, so the candidates
    // are the untaken checkpoints next to it. Returns the winning orders
    // found below.
    int explore(int node, const std::string& at, std::vector<std::string>& taps, std::set<std::string>& taken,
                int power) {
        bool moved = false;
        int wins = 0;
        for (const std::string& next : neighbours(level_, at)) {
            // After a fault this test makes the loops at all depths run out without another run,
            // so the recursion unwinds by itself.
            if (taken.contains(next) || !solution_.fault.empty()) continue;
            taps.push_back(next);
            // The whole order is replayed from the start for each candidate, as no game state is
            // kept between runs: trying a third tap plays all three again.
            const TapOutcome outcome = play_taps(file_, level_, taps, options_);
            ++solution_.runs;
            if (!outcome.fault.empty()) {
                solution_.fault = outcome.fault;
            } else if (outcome.won) {
                moved = true;
                ++solution_.wins;
                ++wins;
                add_node(node, next, PlayNode::Kind::won);
                // The strict comparison keeps the first found among winning orders of equal
                // length.
                if (!solution_.tips || solution_.tips->size() > taps.size()) solution_.tips = taps;
                solution_.endings.push_back({Ending::Kind::won, taps, outcome.power});
            } else if (outcome.over) {
                moved = true;
                ++solution_.losses;
                add_node(node, next, PlayNode::Kind::lost);
                solution_.endings.push_back({Ending::Kind::lost, taps, outcome.power});
            } else if (outcome.stand_point == next) {
                moved = true;
                const int child = add_node(node, next, PlayNode::Kind::going);
                // `next` is taken only while its subtree is explored. Erasing it afterwards, like
                // popping the tap, restores both shared containers for the sibling orders.
                taken.insert(next);
                const int below = explore(child, next, taps, taken, outcome.power);
                // The child is looked up again by index because the recursion may have reallocated
                // the tree.
                solution_.tree[static_cast<std::size_t>(child)].wins = below;
                wins += below;
                taken.erase(next);
            }
            // Otherwise the game refused the tap (a river whose bridge is up):
            // not a choice the player has.
            taps.pop_back();
        }
        // Without an accepted tap the order ends here, even at the start with no taps at all. A
        // fault also leaves `moved` false, so it is ruled out to avoid counting a broken run as a
        // dead end.
        if (!moved && solution_.fault.empty()) {
            ++solution_.dead_ends;
            solution_.tree[static_cast<std::size_t>(node)].kind = PlayNode::Kind::dead_end;
            solution_.endings.push_back({Ending::Kind::dead_end, taps, power});
        }
        return wins;
    }

    const std::filesystem::path& file_;
    const LevelFile& level_;
    const SolverOptions& options_;
    Solution solution_;
};

// The chance that a player tapping uniformly among the accepted choices
// from `node` on wins.
double random_win_from(const std::vector<PlayNode>& tree, int node) {
    const PlayNode& n = tree[static_cast<std::size_t>(node)];
    if (n.kind == PlayNode::Kind::won) return 1.0;
    if (n.children.empty()) return 0.0;
    // Each choice weighs the same. With one child won and the other leading to one win and one
    // loss, the chance is (1 + 0.5) / 2 = 0.75.
    double sum = 0.0;
    for (const int child : n.children) sum += random_win_from(tree, child);
    return sum / static_cast<double>(n.children.size());
}

// The tree nodes of the first shortest win, from the first tap to the won
// one; empty when the level has no win.
std::vector<int> shortest_win_path(const std::vector<PlayNode>& tree) {
    int best = -1;
    std::size_t best_depth = 0;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        if (tree[i].kind != PlayNode::Kind::won) continue;
        std::size_t depth = 0;
        for (int at = static_cast<int>(i); tree[static_cast<std::size_t>(at)].parent >= 0;
             at = tree[static_cast<std::size_t>(at)].parent)
            ++depth;
        // Nodes are stored in the order the search reached them, so keeping the earlier of two
        // equal depths picks the same order as Solution::tips.
        if (best < 0 || depth < best_depth) {
            best = static_cast<int>(i);
            best_depth = depth;
        }
    }
    std::vector<int> path;
    // The condition stops at the root, index 0, which is no tap, and also skips the loop when
    // `best` is still -1.
    for (int at = best; at > 0; at = tree[static_cast<std::size_t>(at)].parent) path.push_back(at);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

measures::LevelMeasures measures_of(const Solution& solution, const std::string& level) {
    measures::LevelMeasures m;
    m.level = level;
    m.mode = "occupation";
    m.play_orders = solution.wins + solution.losses + solution.dead_ends;
    m.winning_orders = solution.wins;
    if (solution.tree.empty()) return m;
    const std::vector<PlayNode>& tree = solution.tree;
    const std::vector<int> path = shortest_win_path(tree);
    m.shortest_win = static_cast<int>(path.size());
    const PlayNode& root = tree.front();
    if (!root.children.empty()) {
        int dead = 0;
        // A first tap is dead when no winning order runs through it, whether it loses at once or
        // later. One such tap out of four gives 0.25.
        for (const int child : root.children) dead += tree[static_cast<std::size_t>(child)].wins == 0 ? 1 : 0;
        m.dead_first_moves = static_cast<double>(dead) / static_cast<double>(root.children.size());
    }
    // Walks the shortest win from the root and counts the states where some other accepted tap can
    // no longer lead to a win.
    int from = 0;
    for (const int step : path) {
        const PlayNode& here = tree[static_cast<std::size_t>(from)];
        const bool other_loses = std::any_of(here.children.begin(), here.children.end(), [&](int child) {
            return child != step && tree[static_cast<std::size_t>(child)].wins == 0;
        });
        m.critical_choices += other_loses ? 1 : 0;
        from = step;
    }
    m.random_win = random_win_from(tree, 0);
    return m;
}

measures::LevelMeasures measure(const std::filesystem::path& file, const LevelFile& level,
                                const SolverOptions& options, std::string* fault) {
    const Solution found = solve(file, level, options);
    // Written on success too, so an old message in the caller's string is cleared.
    if (fault != nullptr) *fault = found.fault;
    if (!found.fault.empty()) {
        measures::LevelMeasures none;
        none.level = file.stem().string();
        none.mode = "occupation";
        return none;
    }
    return measures_of(found, file.stem().string());
}

TapOutcome play_taps(const std::filesystem::path& file, const LevelFile& level,
                     const std::vector<std::string>& taps, const SolverOptions& options, bool until_won) {
    SimOptions sim;
    sim.seed = options.seed;
    sim.content_dir = options.content_dir;
    sim.content_cache = options.content_cache;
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
    // The search starts before the final newline, so it finds the one that ends the line before.
    // In "a\nb\n" it starts at index 2, finds index 1 and leaves "b\n"; a trace of one line gives
    // npos and is parsed whole.
    const std::size_t last = text.find_last_of('\n', text.size() >= 2 ? text.size() - 2 : 0);
    const Json end = Json::parse(last == std::string::npos ? text : text.substr(last + 1), nullptr, false);
    if (end.is_discarded() || end.value("type", "") != "end") {
        outcome.fault = "the run wrote no end line";
        return outcome;
    }
    // A field holding another type, null included, leaves the outcome's default in place.
    outcome.won = end["is_win"].is_boolean() && end["is_win"].get<bool>();
    outcome.over = end["over"].is_boolean() && end["over"].get<bool>();
    if (end["stand_point"].is_string()) outcome.stand_point = end["stand_point"].get<std::string>();
    if (end["power"].is_number_integer()) outcome.power = end["power"].get<int>();
    if (end["squad"].is_number_integer()) outcome.squad = end["squad"].get<int>();
    return outcome;
}

Solution solve(const std::filesystem::path& file, const LevelFile& level, const SolverOptions& options) {
    // A copy, so that the cache made here does not show up in the caller's options. It lives until
    // run() returns, which Search's reference to it needs.
    SolverOptions shared = options;
    if (!shared.content_cache) shared.content_cache = std::make_shared<engine::ContentCache>();
    return Search(file, level, shared).run();
}

}  // namespace Quillon::solver

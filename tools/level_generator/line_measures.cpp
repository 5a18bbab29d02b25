#include "tools/level_generator/line_measures.h"

#include <limits>
#include <set>
#include <string>
#include <utility>

namespace Quillon::generator {

namespace {

constexpr int kNoWin = std::numeric_limits<int>::max();

// One node of the tree of ways to play: what lies below it.
struct Below {
    double random_win = 0.0;
    int shortest = kNoWin;  // moves from here to the nearest win
    std::vector<RopeMove> shortest_moves;
};

class Walk {
  public:
    Walk(const std::filesystem::path& file, const LineLevelFile& level, int depth,
         const line_solver::SolverOptions& options)
        : file_(file), level_(level), depth_(depth), options_(options) {}

    LineMeasured run() {
        std::vector<RopeMove> moves;
        const Below top = explore(moves, line_solver::starting_ropes(level_));
        out_.measures.mode = "line";
        out_.measures.random_win = top.random_win;
        if (top.shortest != kNoWin) {
            out_.shortest = top.shortest_moves;
            out_.measures.shortest_win = top.shortest;
        }
        out_.measures.dead_first_moves =
            first_accepted_ == 0 ? 0.0 : static_cast<double>(first_dead_) / first_accepted_;
        if (out_.shortest) out_.measures.critical_choices = critical_along(*out_.shortest);
        return std::move(out_);
    }

  private:
    // The accepted moves from the state `moves` leave, each with what lies below it.
    Below explore(std::vector<RopeMove>& moves, const line_solver::RopeEnds& ropes) {
        Below here;
        int accepted = 0;
        int dead = 0;
        double wins = 0.0;
        for (const RopeMove& move : line_solver::moves_from(level_, ropes)) {
            if (!out_.fault.empty()) break;
            moves.push_back(move);
            const line_solver::MovesOutcome outcome = line_solver::play_moves(file_, moves, options_);
            Below child;
            bool choice = true;
            if (!outcome.fault.empty()) {
                out_.fault = outcome.fault;
                choice = false;
            } else if (outcome.won) {
                ++out_.measures.play_orders;
                ++out_.measures.winning_orders;
                child.random_win = 1.0;
                child.shortest = 0;
            } else if (outcome.over) {
                ++out_.measures.play_orders;
                if (moves.size() == 1) ++out_.first_moves_lost;
            } else if (outcome.ropes == ropes) {
                choice = false;  // refused: the rope sprang back
            } else if (static_cast<int>(moves.size()) >= depth_) {
                ++out_.measures.play_orders;  // stranded at the depth
            } else {
                child = explore(moves, outcome.ropes);
            }
            if (choice) {
                ++accepted;
                wins += child.random_win;
                if (child.shortest == kNoWin) ++dead;
                if (child.shortest != kNoWin && child.shortest + 1 < here.shortest) {
                    here.shortest = child.shortest + 1;
                    here.shortest_moves = {move};
                    here.shortest_moves.insert(here.shortest_moves.end(), child.shortest_moves.begin(),
                                               child.shortest_moves.end());
                }
            }
            moves.pop_back();
        }
        if (moves.empty()) {
            first_accepted_ = accepted;
            first_dead_ = dead;
        }
        if (dead > 0) dead_at_.insert(key(moves));
        here.random_win = accepted == 0 ? 0.0 : wins / accepted;
        return here;
    }

    static std::string key(const std::vector<RopeMove>& moves) {
        std::string k;
        for (const RopeMove& move : moves) k += move[0] + ">" + move[1] + ";";
        return k;
    }

    int critical_along(const std::vector<RopeMove>& win) const {
        int critical = 0;
        std::vector<RopeMove> prefix;
        for (const RopeMove& move : win) {
            if (dead_at_.contains(key(prefix))) ++critical;
            prefix.push_back(move);
        }
        return critical;
    }

    const std::filesystem::path& file_;
    const LineLevelFile& level_;
    int depth_;
    const line_solver::SolverOptions& options_;
    LineMeasured out_;
    int first_accepted_ = 0;
    int first_dead_ = 0;
    std::set<std::string> dead_at_;  // states (by the moves to them) with a choice that has no win
};

}  // namespace

LineMeasured measure_line(const std::filesystem::path& file, const LineLevelFile& level, int depth,
                          const line_solver::SolverOptions& options) {
    return Walk(file, level, depth, options).run();
}

}  // namespace Quillon::generator

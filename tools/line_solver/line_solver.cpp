#include "tools/line_solver/line_solver.h"

#include <deque>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include "engine/json/record.h"
#include "game/content/simulation.h"

namespace Quillon::line_solver {

using engine::json::Json;

namespace {

// A lost fight plays the hero's attack and failed animations before the
// failed screen, which the runner's "idle" does not wait for; a second idle
// after this settling time sees the screen.
constexpr double kSettleSeconds = 3.0;

Json moves_script(const std::vector<RopeMove>& moves) {
    Json script = Json::array();
    for (const auto& [from, to] : moves) {
        script.push_back(Json{{"wait_until", "idle"}});
        script.push_back(Json{{"drag", Json::array({"map/lights/" + from, "map/lights/" + to})}});
    }
    script.push_back(Json{{"wait_until", "idle"}});
    script.push_back(Json{{"wait", kSettleSeconds}});
    script.push_back(Json{{"wait_until", "idle"}});
    return script;
}

// The ends in name order, so that a rope reads the same whichever end the
// trace names first.
std::array<std::string, 2> ends_of(std::string a, std::string b) {
    if (b < a) std::swap(a, b);
    return {a, b};
}

bool holds_rope(const RopeEnds& ropes, const std::string& light) {
    for (const auto& [name, ends] : ropes) {
        if (ends[0] == light || ends[1] == light) return true;
    }
    return false;
}

// The state a sequence leaves: where the ropes hang, the hero's power and squad.
using State = std::tuple<RopeEnds, int, int>;

class Search {
  public:
    Search(const std::filesystem::path& file, const LineLevelFile& level, const SolverOptions& options)
        : file_(file), level_(level), options_(options) {}

    Solution run() {
        std::deque<std::pair<std::vector<RopeMove>, RopeEnds>> open;
        open.push_back({{}, starting_ropes(level_)});
        seen_.insert({starting_ropes(level_), level_.hero.power, level_.hero.soldiers});
        while (!open.empty() && solution_.fault.empty()) {
            auto [moves, ropes] = std::move(open.front());
            open.pop_front();
            for (const RopeMove& move : moves_from(level_, ropes)) {
                std::vector<RopeMove> next = moves;
                next.push_back(move);
                const MovesOutcome outcome = play_moves(file_, next, options_);
                ++solution_.runs;
                if (!outcome.fault.empty()) {
                    solution_.fault = outcome.fault;
                    break;
                }
                if (outcome.won) {
                    record(Ending::Kind::won, next, outcome.power);
                    ++solution_.wins;
                    if (!solution_.shortest) solution_.shortest = next;
                } else if (outcome.over) {
                    record(Ending::Kind::lost, next, outcome.power);
                    ++solution_.losses;
                } else if (outcome.ropes == ropes) {
                    continue;  // refused: the rope sprang back and nothing changed
                } else if (static_cast<int>(next.size()) >= options_.depth) {
                    record(Ending::Kind::stranded, next, outcome.power);
                    ++solution_.stranded;
                } else if (seen_.insert({outcome.ropes, outcome.power, outcome.squad}).second) {
                    open.push_back({next, outcome.ropes});
                }
                if (next.size() == 1) first_move(next, outcome);
            }
        }
        return std::move(solution_);
    }

  private:
    void record(Ending::Kind kind, const std::vector<RopeMove>& moves, int power) {
        solution_.endings.push_back({kind, moves, power});
        if (kind == Ending::Kind::won) {
            for (Ending& first : solution_.first_moves) {
                if (first.moves[0] == moves[0]) first.kind = Ending::Kind::won;
            }
        }
    }

    // A first move is "won" once any sequence starting with it wins; until
    // then it is lost (it ended the level) or stranded.
    void first_move(const std::vector<RopeMove>& moves, const MovesOutcome& outcome) {
        Ending::Kind kind = outcome.won    ? Ending::Kind::won
                            : outcome.over ? Ending::Kind::lost
                                           : Ending::Kind::stranded;
        solution_.first_moves.push_back({kind, moves, outcome.power});
    }

    const std::filesystem::path& file_;
    const LineLevelFile& level_;
    const SolverOptions& options_;
    std::set<State> seen_;
    Solution solution_;
};

}  // namespace

RopeEnds starting_ropes(const LineLevelFile& level) {
    RopeEnds ropes;
    for (const LineLevelRope& rope : level.ropes) ropes[rope.name] = ends_of(rope.from, rope.to);
    return ropes;
}

std::vector<RopeMove> moves_from(const LineLevelFile& level, const RopeEnds& ropes) {
    std::vector<RopeMove> moves;
    for (const auto& [name, ends] : ropes) {
        for (const std::string& pressed : ends) {
            for (const LineLevelLight& light : level.lights) {
                if (light.name != pressed && !holds_rope(ropes, light.name))
                    moves.push_back({pressed, light.name});
            }
        }
    }
    return moves;
}

MovesOutcome play_moves(const std::filesystem::path& file, const std::vector<RopeMove>& moves,
                        const SolverOptions& options) {
    SimOptions sim;
    sim.seed = options.seed;
    sim.content_dir = options.content_dir;
    sim.target = file.string();
    sim.max_seconds = 300.0;
    std::ostringstream trace;
    const SimOutcome run = run_simulation(sim, trace, moves_script(moves));
    MovesOutcome outcome;
    if (run.exit_code != kRunFinished) {
        outcome.fault = run.message;
        return outcome;
    }
    std::istringstream lines(trace.str());
    Json end;
    for (std::string line; std::getline(lines, line);) {
        Json entry = Json::parse(line);
        const std::string type = entry.value("type", "");
        if (type == "rope") {
            outcome.ropes[entry["name"].get<std::string>()] =
                ends_of(entry["ends"][0].get<std::string>(), entry["ends"][1].get<std::string>());
        } else if (type == "end") {
            end = std::move(entry);
        }
    }
    if (end.is_null()) {
        outcome.fault = "the run wrote no end line";
        return outcome;
    }
    outcome.won = end["is_win"].is_boolean() && end["is_win"].get<bool>();
    outcome.over = end["over"].is_boolean() && end["over"].get<bool>();
    if (end["power"].is_number_integer()) outcome.power = end["power"].get<int>();
    if (end["squad"].is_number_integer()) outcome.squad = end["squad"].get<int>();
    return outcome;
}

Solution solve(const std::filesystem::path& file, const LineLevelFile& level, const SolverOptions& options) {
    return Search(file, level, options).run();
}

}  // namespace Quillon::line_solver

#include "tools/line_solver/line_solver.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/figures/figure_rig_library.h"
#include "engine/figures/rig_reader.h"
#include "engine/json/record.h"
#include "engine/pathfinding/grid_graph.h"
#include "engine/pathfinding/path_grid.h"
#include "engine/pathfinding/pathfinding_system.h"
#include "engine/physics/oriented_box.h"
#include "engine/world/world.h"
#include "game/content/level_waiting.h"
#include "game/content/line_level_geometry.h"
#include "game/content/line_level_scene.h"
#include "game/content/sim_script.h"
#include "game/content/simulation.h"
#include "game/hero/player_controller.h"
#include "game/level/game_controller.h"

namespace Quillon::line_solver {

using engine::json::Json;

namespace {

// A lost fight plays the hero's attack and failed animations before the
// failed screen, which the runner's "idle" does not wait for; a second idle
// after this settling time sees the screen.
constexpr double kSettleSeconds = 3.0;

Json idle_step() {
    return Json{{"wait_until", "idle"}};
}

// A move and the wait for the level to take the next one.
void add_move(Json& script, const RopeMove& move) {
    script.push_back(Json{{"drag", Json::array({"map/lights/" + move[0], "map/lights/" + move[1]})}});
    script.push_back(idle_step());
}

void add_settling(Json& script) {
    script.push_back(Json{{"wait", kSettleSeconds}});
    script.push_back(idle_step());
}

// Whether the level, a frame after a move, is sure to stay as it is until
// the player moves again, so that the rest of the wait for idle and the
// settling time would change nothing the search reads. The level takes
// touches again only once the move's planning has found nothing to set off
// for or the hero's walk and fights are over; what can still happen then
// without the player comes of a fight or of the level being decided: the
// hero's attack and failed animations, a celebration, a pickup's
// animation, the result screen. None of that is under way while the level
// is undecided, the hero stands outside a fight with no handler waiting
// for its animation, and the level takes touches. Line levels have no
// towers, the one thing that hurts a standing hero.
bool nothing_pending(engine::World& world) {
    GameController* level = GameController::instance.get();
    PlayerController* hero = level != nullptr ? level->player.get() : nullptr;
    if (hero == nullptr || level->game_type != GameType::LINE) return false;
    if (level->over_ || level->is_win || !level->can_touch) return false;
    if (hero->fight_in_line || hero->animation().listening()) return false;
    return level_waits_for_player(world);
}

// The whole script of a sequence: wait for the level, each move followed by
// the wait for the next, and the settling time at the end. The resumed search
// plays the same steps, split where sequences part.
Json moves_script(const std::vector<RopeMove>& moves) {
    Json script = Json::array({idle_step()});
    for (const RopeMove& move : moves) add_move(script, move);
    add_settling(script);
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

// Reads the trace lines that tell the outcome: where each rope hangs and the
// end line. Only those lines are parsed; the rest (the saved record among
// them) are long and tell nothing the search needs.
void read_trace(const std::string& text, RopeEnds& ropes, Json& end) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const bool rope = line.find(R"("type":"rope")") != std::string::npos;
        if (!rope && line.find(R"("type":"end")") == std::string::npos) continue;
        Json entry = Json::parse(line);
        const std::string type = entry.value("type", "");
        if (type == "rope") {
            ropes[entry["name"].get<std::string>()] =
                ends_of(entry["ends"][0].get<std::string>(), entry["ends"][1].get<std::string>());
        } else if (type == "end") {
            end = std::move(entry);
        }
    }
}

MovesOutcome outcome_of(RopeEnds ropes, const Json& end) {
    MovesOutcome outcome;
    outcome.ropes = std::move(ropes);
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

// An outcome as it crosses from a forked process to its parent.
Json to_json(const MovesOutcome& outcome) {
    Json ropes = Json::object();
    for (const auto& [name, ends] : outcome.ropes) ropes[name] = Json::array({ends[0], ends[1]});
    return Json{{"won", outcome.won},     {"over", outcome.over}, {"power", outcome.power},
                {"squad", outcome.squad}, {"ropes", ropes},       {"fault", outcome.fault}};
}

MovesOutcome outcome_from_json(const Json& json) {
    MovesOutcome outcome;
    outcome.won = json.at("won").get<bool>();
    outcome.over = json.at("over").get<bool>();
    outcome.power = json.at("power").get<int>();
    outcome.squad = json.at("squad").get<int>();
    for (const auto& [name, ends] : json.at("ropes").items())
        outcome.ropes[name] = {ends[0].get<std::string>(), ends[1].get<std::string>()};
    outcome.fault = json.at("fault").get<std::string>();
    return outcome;
}

// A forked copy of this process doing some work, and the pipe its answer
// comes through.
struct ForkedCopy {
    pid_t pid = -1;
    int answer = -1;
};

// Starts `work` in a forked copy of this process, which ends as soon as it
// has handed back what `work` returned: whatever the copy played is gone with
// it, and this process stands where it stood. The copy ends with _exit, so
// that nothing buffered here (the solver's own output) is written twice.
ForkedCopy start_forked_copy(const std::function<std::string()>& work) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0) {
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        close(pipe_ends[0]);
        std::string answer;
        try {
            answer = work();
        } catch (const std::exception& e) {
            answer = Json{{"fault", e.what()}}.dump();
        }
        const char* data = answer.data();
        std::size_t left = answer.size();
        while (left > 0) {
            const ssize_t written = write(pipe_ends[1], data, left);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) _exit(1);
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        close(pipe_ends[1]);
        _exit(0);
    }
    close(pipe_ends[1]);
    return {child, pipe_ends[0]};
}

// What the copy handed back, once it has ended.
std::string finish(const ForkedCopy& copy) {
    std::string answer;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(copy.answer, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(copy.answer);
    int status = 0;
    while (waitpid(copy.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string how =
            WIFSIGNALED(status) ? "was killed by signal " + std::to_string(WTERMSIG(status)) : "failed";
        throw std::runtime_error("a forked run " + how);
    }
    return answer;
}

std::string in_forked_copy(const std::function<std::string()>& work) {
    return finish(start_forked_copy(work));
}

// A run of the level that plays on move by move, remembering where the
// ropes hang. The first fault ends it: nothing more is played after one.
class LevelRun {
  public:
    // `for_copies`: the run is forked from, and reads what every copy would
    // otherwise read for itself once beforehand.
    LevelRun(const std::filesystem::path& file, const SolverOptions& options, bool for_copies = true) {
        guarded([&] { session_.emplace(sim_options(file, options), trace_); });
        if (session_ && for_copies) prepare_copies(session_->world());
    }

    // Plays the steps; false on a fault (`fault()`).
    bool play(const Json& script) {
        if (fault_.empty()) {
            guarded([&] {
                const std::vector<ScriptStep> steps = read_script(script, "script");
                for (std::size_t i = 0; i < steps.size() && !session_->stopped(); ++i)
                    session_->play(steps[i], "step " + std::to_string(i));
            });
        }
        absorb();
        return fault_.empty();
    }

    // The same, ending as soon as `stop` answers true after a frame of a wait.
    bool play_until(const Json& script, std::function<bool()> stop) {
        if (!session_) return play(script);
        session_->set_stop(std::move(stop));
        const bool played = play(script);
        session_->set_stop(nullptr);
        return played;
    }

    engine::World* world() { return session_ ? &session_->world() : nullptr; }

    const std::string& fault() const { return fault_; }

    // How the run ends here.
    MovesOutcome end() {
        if (!fault_.empty()) {
            MovesOutcome outcome;
            outcome.fault = fault_;
            return outcome;
        }
        session_->write_end();
        absorb();
        return outcome_of(ropes_, end_);
    }

  private:
    // Whatever stops the run (broken content, a step no player could make)
    // is its fault.
    void guarded(const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& e) {
            fault_ = e.what();
        }
    }

    // What every forked copy would otherwise do again for itself, and forget
    // when it ends, is done once here: the rigs of the figures a copy may
    // show (a soldier joining the squad, the result banners) are read into
    // the world's cache, and the searches of enemies chasing the hero,
    // asked again every physics step, are remembered. Neither changes what
    // a run does: a rig read later is the same rig, a remembered path the
    // same path. Only rigs that read without an error are cached, so that
    // a broken one still logs its errors when the run first shows it.
    static void prepare_copies(engine::World& world) {
        world.service<engine::PathfindingSystem>().remember_searches(true);
        const std::filesystem::path folder = world.resources().path_of("figures");
        std::error_code error;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
        }
        std::sort(names.begin(), names.end());
        auto& rigs = world.service<engine::FigureRigLibrary>();
        for (const std::string& name : names) {
            const std::string path = engine::FigureRigLibrary::path_of(name);
            const std::optional<std::string> text = world.resources().read_text(path);
            if (text && engine::read_rig(*text, path, name).ok()) rigs.rig(name);
        }
    }

    void absorb() {
        read_trace(trace_.str(), ropes_, end_);
        trace_.str("");
    }

    std::ostringstream trace_;  // declared before the run, which writes to it
    std::optional<SimSession> session_;
    std::string fault_;
    RopeEnds ropes_;
    Json end_;
};

// What the grid tells of a move without playing it, judged where the level
// waits for the next move, so sure that a run could only agree. A move whose
// rope lies well clear of the hero and of every thing still on the map is
// accepted (the rope does not spring back), and it changes nothing when, with
// the rope in its new place, nothing on the map is anywhere near the hero's
// part of the grid: the hero sets off for nothing, no enemy runs at it, and
// power and squad stay. Where the judge is not sure, the move is
// played. The grid here is wider than the game's (a node is closed only when
// its centre lies in a wall or rope, the game closes it when its square
// touches one; moves go to side neighbours, which is what the game's
// diagonals without cut corners join), so what it cannot reach the game
// cannot either.
class GridJudge {
  public:
    enum class Verdict { play, nothing };

    GridJudge(engine::World& world, const LineLevelFile& level) {
        const GameController* controller = GameController::instance.get();
        const PlayerController* hero = controller != nullptr ? controller->player.get() : nullptr;
        const engine::SceneObject* grid_object = world.find("map/grid");
        const engine::PathGrid* grid =
            grid_object != nullptr ? grid_object->get_component<engine::PathGrid>() : nullptr;
        const engine::SceneObject* items = world.find("map/Item");
        if (controller == nullptr || hero == nullptr || grid == nullptr || grid->graph() == nullptr ||
            items == nullptr || !controller->can_touch || controller->over_ || !hero->standby)
            return;
        settings_ = grid->graph()->settings();
        hero_at_ = hero->object().transform().position().xy();
        for (const engine::ObjectRef& child : items->transform().children()) {
            const engine::SceneObject* thing = child.get();
            if (thing == nullptr || thing == &hero->object() || !thing->active_in_hierarchy()) continue;
            things_.push_back(thing->transform().position().xy());
        }
        for (const LineLevelWall& wall : level.walls)
            walls_.push_back(line_level_geometry::box_at(*wall.at, *wall.size, wall.rotation));
        for (const LineLevelLight& light : level.lights) lights_[light.name] = *light.at;
        ready_ = true;
    }

    // Where the ropes hang once `move` is accepted.
    static RopeEnds after(const RopeEnds& before, const RopeMove& move, std::string* moved = nullptr) {
        RopeEnds ropes = before;
        for (auto& [name, ends] : ropes) {
            if (ends[0] != move[0] && ends[1] != move[0]) continue;
            if (moved != nullptr) *moved = name;
            ends = ends_of(ends[0] == move[0] ? ends[1] : ends[0], move[1]);
        }
        return ropes;
    }

    Verdict judge(const RopeEnds& before, const RopeMove& move) const {
        if (!ready_) return Verdict::play;
        std::string moved;
        const RopeEnds after_move = after(before, move, &moved);
        if (moved.empty()) return Verdict::play;
        const engine::OrientedBox rope = box_of(after_move.at(moved));
        // The trigger boxes of what a rope may not lie across are 0.6 to 1.0
        // wide; a rope near one is played (whether the game refuses it
        // depends on contacts the grid does not see).
        bool apart = true;
        std::vector<engine::Vec2> blockers = things_;
        blockers.push_back(hero_at_);
        for (const engine::Vec2 at : blockers) {
            if (engine::overlap(rope, line_level_geometry::box_at(at, {1.1f, 1.1f}))) apart = false;
        }
        if (!apart) return Verdict::play;
        return nothing_near(after_move) ? Verdict::nothing : Verdict::play;
    }

  private:
    engine::OrientedBox box_of(const std::array<std::string, 2>& ends) const {
        return line_level_geometry::rope_box(
            line_level_geometry::place_rope(lights_.at(ends[0]), lights_.at(ends[1])));
    }

    // Whether no thing on the map is within reach of the hero's part of the
    // grid with the ropes at `ropes`: the game's planning reaches a target its
    // path ends less than 0.5 from, and this keeps a margin beyond that.
    bool nothing_near(const RopeEnds& ropes) const {
        std::vector<engine::OrientedBox> obstacles = walls_;
        for (const auto& [name, ends] : ropes) obstacles.push_back(box_of(ends));
        const int width = settings_.width;
        const int depth = settings_.depth;
        const float size = settings_.node_size;
        const engine::Vec2 corner{settings_.center.x - size * static_cast<float>(width) * 0.5f,
                                  settings_.center.y - size * static_cast<float>(depth) * 0.5f};
        const auto centre = [&](int x, int y) {
            return engine::Vec2{corner.x + (static_cast<float>(x) + 0.5f) * size,
                                corner.y + (static_cast<float>(y) + 0.5f) * size};
        };
        std::vector<std::uint8_t> open(static_cast<std::size_t>(width) * static_cast<std::size_t>(depth), 1);
        for (int y = 0; y < depth; ++y) {
            for (int x = 0; x < width; ++x) {
                const engine::Vec2 c = centre(x, y);
                for (const engine::OrientedBox& box : obstacles) {
                    if (box.contains(c)) {
                        open[static_cast<std::size_t>(y) * width + x] = 0;
                        break;
                    }
                }
            }
        }
        // The hero's part: from every open node near where it stands.
        std::vector<std::uint8_t> reached(open.size(), 0);
        std::vector<std::pair<int, int>> todo;
        const int hx = static_cast<int>((hero_at_.x - corner.x) / size);
        const int hy = static_cast<int>((hero_at_.y - corner.y) / size);
        for (int y = hy - 2; y <= hy + 2; ++y) {
            for (int x = hx - 2; x <= hx + 2; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= depth) continue;
                const std::size_t at = static_cast<std::size_t>(y) * width + x;
                if (!open[at] || reached[at]) continue;
                reached[at] = 1;
                todo.emplace_back(x, y);
            }
        }
        constexpr float kNear = 0.5f + 0.5f;
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            const engine::Vec2 c = centre(x, y);
            for (const engine::Vec2 thing : things_) {
                const float dx = c.x - thing.x;
                const float dy = c.y - thing.y;
                if (dx * dx + dy * dy < kNear * kNear) return false;
            }
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= depth) continue;
                const std::size_t at = static_cast<std::size_t>(n[1]) * width + n[0];
                if (!open[at] || reached[at]) continue;
                reached[at] = 1;
                todo.emplace_back(n[0], n[1]);
            }
        }
        return true;
    }

    bool ready_ = false;
    engine::GridSettings settings_;
    engine::Vec2 hero_at_;
    std::vector<engine::Vec2> things_;
    std::vector<engine::OrientedBox> walls_;
    std::map<std::string, engine::Vec2> lights_;
};

class Search {
  public:
    Search(const std::filesystem::path& file, const LineLevelFile& level, const SolverOptions& options)
        : file_(file), level_(level), options_(options) {}

    Solution run() {
        struct Open {
            std::vector<RopeMove> moves;
            State state;
        };
        solution_.depth = options_.depth;
        solution_.start = {starting_ropes(level_), level_.hero.power, level_.hero.soldiers};
        if (options_.resume) {
            level_run_ = std::make_unique<LevelRun>(file_, options_);
            if (!level_run_->play(Json::array({idle_step()}))) {
                solution_.fault = level_run_->fault();
                return std::move(solution_);
            }
        }
        std::deque<Open> open;
        open.push_back({{}, solution_.start});
        seen_.insert(solution_.start);
        std::size_t layer = 0;  // the moves of the states being followed
        while (!open.empty() && solution_.fault.empty()) {
            if (open.front().moves.size() > layer) {
                // Every sequence one move longer than `layer` is settled.
                report_depth(static_cast<int>(layer) + 1);
                layer = open.front().moves.size();
            }
            auto [moves, state] = std::move(open.front());
            open.pop_front();
            const RopeEnds& ropes = state.ropes;
            std::vector<Choice>& choices = solution_.followed[state];
            const std::vector<RopeMove> candidates = moves_from(level_, ropes);
            const std::vector<MovesOutcome> outcomes = play_each(moves, state, candidates);
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                const RopeMove& move = candidates[i];
                std::vector<RopeMove> next = moves;
                next.push_back(move);
                const MovesOutcome& outcome = outcomes[i];
                ++solution_.runs;
                if (!outcome.fault.empty()) {
                    solution_.fault = outcome.fault;
                    break;
                }
                const State reached{outcome.ropes, outcome.power, outcome.squad};
                if (outcome.won) {
                    choices.push_back({move, Choice::Kind::won, reached});
                    record(Ending::Kind::won, next, outcome.power);
                    ++solution_.wins;
                    if (!solution_.shortest) solution_.shortest = next;
                } else if (outcome.over) {
                    choices.push_back({move, Choice::Kind::lost, reached});
                    record(Ending::Kind::lost, next, outcome.power);
                    ++solution_.losses;
                } else if (outcome.ropes == ropes) {
                    continue;  // refused: the rope sprang back and nothing changed
                } else {
                    choices.push_back({move, Choice::Kind::on, reached});
                    if (static_cast<int>(next.size()) >= options_.depth) {
                        record(Ending::Kind::stranded, next, outcome.power);
                        ++solution_.stranded;
                    } else {
                        // Where a search this deep would have stopped.
                        if (options_.on_depth)
                            at_layer_end_.push_back(
                                {solution_.endings.size(), {Ending::Kind::stranded, next, outcome.power}});
                        if (seen_.insert(reached).second) open.push_back({next, reached});
                    }
                }
                if (next.size() == 1) first_move(next, outcome);
            }
        }
        return std::move(solution_);
    }

  private:
    // How each of `candidates` played after `moves` ends.
    std::vector<MovesOutcome> play_each(const std::vector<RopeMove>& moves, const State& state,
                                        const std::vector<RopeMove>& candidates) {
        std::vector<MovesOutcome> outcomes;
        if (!options_.resume) {
            outcomes = replayed(moves, state, candidates);
        } else {
            try {
                outcomes = resumed(moves, state, candidates);
            } catch (const std::exception& e) {
                outcomes.clear();
                outcomes.emplace_back().fault = e.what();
            }
        }
        // A fault ends the search at the move that met it.
        while (outcomes.size() < candidates.size()) outcomes.emplace_back().fault = "not played";
        return outcomes;
    }

    // Without fork(): each candidate is played after `moves` replayed from
    // the level's start, as the forked copy would from the state's own run,
    // with the same waits cut short. The state's first run, which the grid
    // judges from, goes on to play the first candidate the grid leaves to
    // a run; the others replay the moves in runs of their own.
    std::vector<MovesOutcome> replayed(const std::vector<RopeMove>& moves, const State& state,
                                       const std::vector<RopeMove>& candidates) {
        Json prefix = Json::array({idle_step()});
        for (const RopeMove& move : moves) add_move(prefix, move);
        const auto start_run = [&] {
            auto run = std::make_unique<LevelRun>(file_, options_, false);
            run->play(prefix);
            return run;
        };
        std::unique_ptr<LevelRun> first = start_run();
        std::optional<GridJudge> judge;
        if (options_.judge && first->fault().empty() && first->world() != nullptr)
            judge.emplace(*first->world(), level_);
        std::vector<MovesOutcome> outcomes;
        for (const RopeMove& move : candidates) {
            if (judge && judge->judge(state.ropes, move) == GridJudge::Verdict::nothing) {
                MovesOutcome& settled = outcomes.emplace_back();
                settled.power = state.power;
                settled.squad = state.squad;
                settled.ropes = GridJudge::after(state.ropes, move);
                continue;
            }
            std::unique_ptr<LevelRun> run = first ? std::move(first) : start_run();
            Json script = Json::array();
            add_move(script, move);
            add_settling(script);
            LevelRun& played = *run;
            played.play_until(script, [&played] {
                engine::World* world = played.world();
                return world != nullptr && nothing_pending(*world);
            });
            outcomes.push_back(played.end());
            ++solution_.played;
            if (!outcomes.back().fault.empty()) break;
        }
        return outcomes;
    }

    // A copy of the level's run plays `moves` once, and a copy of that copy
    // plays each candidate and the settling time.
    std::vector<MovesOutcome> resumed(const std::vector<RopeMove>& moves, const State& state,
                                      const std::vector<RopeMove>& candidates) {
        const std::string answer = in_forked_copy([&] {
            Json prefix = Json::array();
            for (const RopeMove& move : moves) add_move(prefix, move);
            Json outcomes = Json::array();
            if (!level_run_->play(prefix)) {
                MovesOutcome fault;
                fault.fault = level_run_->fault();
                outcomes.push_back(to_json(fault));
                return outcomes.dump();
            }
            // What the grid settles needs no run; the rest is played, up to
            // `jobs` copies at once, and the answers are taken in the
            // candidates' order, so the search reads the same outcomes.
            std::vector<Json> answers(candidates.size());
            std::vector<std::size_t> to_play;
            if (options_.judge && level_run_->world() != nullptr) {
                const GridJudge judge(*level_run_->world(), level_);
                for (std::size_t i = 0; i < candidates.size(); ++i) {
                    const GridJudge::Verdict verdict = judge.judge(state.ropes, candidates[i]);
                    if (verdict == GridJudge::Verdict::play) {
                        to_play.push_back(i);
                        continue;
                    }
                    MovesOutcome settled;
                    settled.power = state.power;
                    settled.squad = state.squad;
                    settled.ropes = GridJudge::after(state.ropes, candidates[i]);
                    answers[i] = to_json(settled);
                    answers[i]["judged"] = true;
                }
            } else {
                for (std::size_t i = 0; i < candidates.size(); ++i) to_play.push_back(i);
            }
            std::deque<std::pair<std::size_t, ForkedCopy>> running;
            std::size_t next = 0;
            bool fault = false;
            while ((next < to_play.size() && !fault) || !running.empty()) {
                while (!fault && next < to_play.size() && static_cast<int>(running.size()) < options_.jobs) {
                    const RopeMove& move = candidates[to_play[next]];
                    running.emplace_back(to_play[next++], start_forked_copy([&] {
                                             Json script = Json::array();
                                             add_move(script, move);
                                             add_settling(script);
                                             level_run_->play_until(script, [this] {
                                                 engine::World* world = level_run_->world();
                                                 return world != nullptr && nothing_pending(*world);
                                             });
                                             return to_json(level_run_->end()).dump();
                                         }));
                }
                Json outcome = Json::parse(finish(running.front().second));
                const std::size_t at = running.front().first;
                running.pop_front();
                if (!outcome.value("fault", std::string()).empty()) fault = true;
                answers[at] = std::move(outcome);
            }
            for (Json& one : answers) {
                if (one.is_null()) break;  // after a fault
                const bool faulty = !one.value("fault", std::string()).empty();
                outcomes.push_back(std::move(one));
                if (faulty) break;
            }
            return outcomes.dump();
        });
        const Json parsed = Json::parse(answer);
        if (parsed.is_object())
            throw std::runtime_error(parsed.value("fault", std::string("a forked run failed")));
        std::vector<MovesOutcome> outcomes;
        for (const Json& outcome : parsed) {
            if (outcome.size() == 1) {
                outcomes.emplace_back().fault = outcome.value("fault", std::string("a forked run failed"));
            } else {
                outcomes.push_back(outcome_from_json(outcome));
                if (!outcome.value("judged", false)) ++solution_.played;
            }
        }
        return outcomes;
    }

    // Hands `on_depth` the solution a search `depth` moves deep gives: the
    // one so far, with the sequences of that length that went on ending
    // there, stranded, in the order they were played. What it follows up to
    // there is this search's, so its tree and measures are the same too.
    void report_depth(int depth) {
        if (options_.on_depth && depth < options_.depth) {
            Solution shallow = solution_;
            shallow.depth = depth;
            shallow.endings.clear();
            std::size_t next = 0;
            for (std::size_t i = 0; i <= solution_.endings.size(); ++i) {
                for (; next < at_layer_end_.size() && at_layer_end_[next].first == i; ++next) {
                    shallow.endings.push_back(at_layer_end_[next].second);
                    ++shallow.stranded;
                }
                if (i < solution_.endings.size()) shallow.endings.push_back(solution_.endings[i]);
            }
            options_.on_depth(shallow);
        }
        at_layer_end_.clear();
    }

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
    std::unique_ptr<LevelRun> level_run_;  // resumed: the level loaded and waiting for the first move
    std::set<State> seen_;
    Solution solution_;
    // The sequences of the layer being played that went on, each with the
    // number of endings recorded before it (`on_depth` only).
    std::vector<std::pair<std::size_t, Ending>> at_layer_end_;
};

// The measures' sums over the ways that go on from a state.
struct Tally {
    double chance = 0.0;  // that a uniform random player wins
    long long ways = 0;
    long long wins = 0;
};

class Measurer {
  public:
    explicit Measurer(const Solution& solution) : solution_(solution) {}

    // The ways after `choice` with `left` moves still allowed.
    Tally after(const Choice& choice, int left) {
        switch (choice.kind) {
            case Choice::Kind::won:
                return {1.0, 1, 1};
            case Choice::Kind::lost:
                return {0.0, 1, 0};
            case Choice::Kind::on:
                break;
        }
        if (left == 0) return {0.0, 1, 0};  // stranded at the depth
        return from(choice.next, left);
    }

    // The ways from `state` with `left` moves allowed; remembered per state
    // and moves left, so a state reached on several ways is played once and
    // counts for each of them.
    Tally from(const State& state, int left) {
        const auto key = std::make_pair(state, left);
        if (const auto known = memo_.find(key); known != memo_.end()) return known->second;
        Tally tally;
        const auto followed = solution_.followed.find(state);
        if (followed == solution_.followed.end() || followed->second.empty()) {
            tally = {0.0, 1, 0};  // no accepted move: a dead end
        } else {
            for (const Choice& choice : followed->second) {
                const Tally next = after(choice, left - 1);
                tally.chance += next.chance;
                tally.ways += next.ways;
                tally.wins += next.wins;
            }
            tally.chance /= static_cast<double>(followed->second.size());
        }
        memo_.emplace(key, tally);
        return tally;
    }

    const std::vector<Choice>* choices(const State& state) const {
        const auto followed = solution_.followed.find(state);
        return followed == solution_.followed.end() ? nullptr : &followed->second;
    }

  private:
    const Solution& solution_;
    std::map<std::pair<State, int>, Tally> memo_;
};

}  // namespace

SimOptions sim_options(const std::filesystem::path& file, const SolverOptions& options) {
    SimOptions sim;
    sim.seed = options.seed;
    sim.content_dir = options.content_dir;
    sim.content_cache = options.content_cache;
    // A shipped level plays under its own name; any other file (an editor's,
    // a designer's draft) as a custom level, which reads its mode from the file.
    if (is_line_level_name(file.stem().string())) {
        sim.target = file.string();
    } else {
        sim.level_file = file;
    }
    sim.max_seconds = 300.0;
    return sim;
}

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
    std::ostringstream trace;
    const SimOutcome run = run_simulation(sim_options(file, options), trace, moves_script(moves));
    if (run.exit_code != kRunFinished) {
        MovesOutcome outcome;
        outcome.fault = run.message;
        return outcome;
    }
    RopeEnds ropes;
    Json end;
    read_trace(trace.str(), ropes, end);
    return outcome_of(std::move(ropes), end);
}

Solution solve(const std::filesystem::path& file, const LineLevelFile& level, const SolverOptions& options) {
    SolverOptions shared = options;
    if (!shared.content_cache) shared.content_cache = std::make_shared<engine::ContentCache>();
    return Search(file, level, shared).run();
}

std::string answers_text(const Solution& solution, const std::string& level, bool all) {
    const auto moves_text = [](const std::vector<RopeMove>& moves) { return Json(moves).dump(); };
    const auto name_of = [](Ending::Kind kind) {
        switch (kind) {
            case Ending::Kind::won:
                return "won";
            case Ending::Kind::lost:
                return "lost";
            case Ending::Kind::stranded:
                break;
        }
        return "stranded";
    };
    std::ostringstream out;
    out << level << ": ";
    if (solution.shortest) {
        out << "\"solution\": " << moves_text(*solution.shortest);
    } else {
        out << "no winning sequence within " << solution.depth << " moves";
    }
    out << "  (" << solution.wins << " winning, " << solution.losses << " losing, " << solution.stranded
        << " stranded; " << solution.runs << " runs)\n";
    for (const Ending& first : solution.first_moves)
        out << "  first move " << moves_text(first.moves) << ": " << name_of(first.kind) << "\n";
    if (all) {
        for (const Ending& ending : solution.endings)
            out << "  " << name_of(ending.kind) << " with power " << ending.power << ": "
                << moves_text(ending.moves) << "\n";
    }
    return out.str();
}

measures::LevelMeasures measures_of(const Solution& solution, const std::string& level) {
    measures::LevelMeasures m;
    m.level = level;
    m.mode = "line";
    Measurer tree(solution);
    const Tally all = tree.from(solution.start, solution.depth);
    m.play_orders = static_cast<int>(all.ways);
    m.winning_orders = static_cast<int>(all.wins);
    m.random_win = all.chance;
    if (const std::vector<Choice>* first = tree.choices(solution.start);
        first != nullptr && !first->empty()) {
        int dead = 0;
        for (const Choice& choice : *first) {
            if (tree.after(choice, solution.depth - 1).wins == 0) ++dead;
        }
        m.dead_first_moves = static_cast<double>(dead) / static_cast<double>(first->size());
    }
    if (solution.shortest) {
        m.shortest_win = static_cast<int>(solution.shortest->size());
        State state = solution.start;
        int left = solution.depth;
        for (const RopeMove& step : *solution.shortest) {
            const std::vector<Choice>* here = tree.choices(state);
            if (here == nullptr) break;
            bool critical = false;
            const Choice* taken = nullptr;
            for (const Choice& choice : *here) {
                if (choice.move == step) {
                    taken = &choice;
                } else if (tree.after(choice, left - 1).wins == 0) {
                    critical = true;
                }
            }
            if (critical) ++m.critical_choices;
            if (taken == nullptr) break;
            state = taken->next;
            --left;
        }
    }
    return m;
}

measures::LevelMeasures measure(const std::filesystem::path& file, const LineLevelFile& level,
                                const SolverOptions& options) {
    const Solution solution = solve(file, level, options);
    if (!solution.fault.empty())
        throw std::runtime_error(file.string() + ": a run failed: " + solution.fault);
    return measures_of(solution, file.stem().string());
}

}  // namespace Quillon::line_solver

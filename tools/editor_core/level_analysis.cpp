/*
 * Turns a level's text into a JSON answer for the editor: the mode, the faults with the object
 * each is about, and the solver's figures. Both entry points first run the text through
 * with_provisional_solution, so that an unfinished line level can be judged at all. check_level
 * then parses, picks the mode and reshapes each checker message with fault_of. analyse_level
 * starts from that answer and goes on to a solver only when no fault was found, by way of a
 * scratch file. The world used for the checks is kept between calls.
 */
#include "tools/editor_core/level_analysis.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "engine/scene/prefab_library.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_files.h"
#include "engine/world/world.h"
#include "game/content/game_content.h"
#include "tools/line_solver/line_solver.h"
#include "tools/solver/level_solver.h"

namespace Quillon::editor {

using engine::json::Json;

namespace {

// The label the checker's messages start with.
constexpr const char* kLabel = "level";

// One world on the content for every check: the HUD check reads its prefabs.
engine::World& content_world(const std::filesystem::path& content_dir) {
    // Kept across calls, as building a world installs the whole game content. A call with another
    // directory replaces it, which ends the life of the world an earlier call returned.
    static std::unique_ptr<engine::World> world;
    static std::filesystem::path made_for;
    // The null test matters on the first call: made_for starts as an empty path, which equals an
    // empty content_dir, so the path test alone would let a null world be dereferenced.
    if (!world || made_for != content_dir) {
        engine::WorldOptions options;
        options.content_dir = content_dir;
        world = std::make_unique<engine::World>(std::move(options));
        install_game_content(*world);
        made_for = content_dir;
    }
    return *world;
}

// "level: checkpoints[1] (scout): lies under ..." -> where and what.
Json fault_of(const std::string& message) {
    // Starts as a fault of the whole file, every place null. Only a message that is read to its
    // end as being about an object fills them in.
    Json fault{
        {"object", nullptr}, {"kind", nullptr}, {"index", nullptr}, {"name", nullptr}, {"message", message}};
    std::string rest = message;
    const std::string prefix = std::string(kLabel) + ": ";
    if (rest.rfind(prefix, 0) == 0) rest = rest.substr(prefix.size());
    // kind, [index], .member path, " (name)", ": " message; read by hand
    // (GCC's sanitizer build warns inside <regex>).
    const auto is_kind = [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; };
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    // `at` moves past each piece that is recognised. For "checkpoints[1] (scout): lies" the kind
    // ends at 11, the index leaves `at` at 14, the name leaves it at 22, and there the ": " is
    // found.
    std::size_t at = 0;
    while (at < rest.size() && is_kind(rest[at])) ++at;
    const std::size_t kind_end = at;
    std::optional<int> index;
    if (kind_end > 0 && at < rest.size() && rest[at] == '[') {
        std::size_t close = at + 1;
        while (close < rest.size() && is_digit(rest[close])) ++close;
        // Needs at least one digit and the closing bracket. Otherwise `at` stays on the '[', no
        // later step matches, and the message is kept whole.
        if (close > at + 1 && close < rest.size() && rest[close] == ']') {
            index = std::stoi(rest.substr(at + 1, close - at - 1));
            at = close + 1;
        }
    }
    // The member path belongs to the object but not to the kind: "roads[0].to" gives object
    // "roads[0].to", kind "roads" and index 0. A dot with nothing after it is not taken.
    if (kind_end > 0 && at + 1 < rest.size() && rest[at] == '.') {
        std::size_t member = at + 1;
        while (member < rest.size() && (is_kind(rest[member]) || is_digit(rest[member]) ||
                                        rest[member] == '[' || rest[member] == ']' || rest[member] == '.'))
            ++member;
        if (member > at + 1) at = member;
    }
    const std::size_t object_end = at;
    std::optional<std::string> name;
    // compare is given a start no greater than the size, so it does not throw at the end of the
    // text; it compares fewer characters and finds them unequal.
    if (rest.compare(at, 2, " (") == 0) {
        const std::size_t close = rest.find(')', at + 2);
        if (close != std::string::npos) {
            name = rest.substr(at + 2, close - at - 2);
            at = close + 1;
        }
    }
    // Text that does not follow the pattern, such as a parser's message, is returned without the
    // label and with the places still null.
    if (kind_end == 0 || rest.compare(at, 2, ": ") != 0) {
        fault["message"] = rest;
        return fault;
    }
    fault["object"] = rest.substr(0, object_end);
    fault["kind"] = rest.substr(0, kind_end);
    if (index) fault["index"] = *index;
    if (name) fault["name"] = *name;
    fault["message"] = rest.substr(at + 2);
    return fault;
}

// The two names are fixed, so each call overwrites the last level of the same mode; two analyses
// need separate scratch directories to run side by side.
std::filesystem::path write_scratch(const std::string& text, const AnalysisOptions& options, bool line) {
    std::filesystem::create_directories(options.scratch_dir);
    // The runner tells a level's mode by its file's name.
    const std::filesystem::path file = options.scratch_dir / (line ? "map_1_0.json" : "map_0_0.json");
    // The stream is a temporary, closed at the end of this statement, so the text is on its way
    // out of the buffer before the level is read back by path.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
}

// Serves both solvers: `steps` turns an Ending into something with a size, which ranks it, and
// which also goes into the answer. The endings come by value because they are sorted here.
template <class Ending, class Steps>
Json closest_of(std::vector<Ending> endings, int keep, Steps steps) {
    // Furthest first: the most choices made, then the most power kept.
    std::stable_sort(endings.begin(), endings.end(), [&](const Ending& a, const Ending& b) {
        // Three steps with power 2 come before two steps with power 9; power only decides between
        // equal lengths. Full ties stay in the solver's order, as the sort is stable.
        if (steps(a).size() != steps(b).size()) return steps(a).size() > steps(b).size();
        return a.power > b.power;
    });
    Json out = Json::array();
    for (const Ending& e : endings) {
        // Counts what was kept, not what was looked at, so won endings skipped below do not use up
        // places. A `keep` of 0 gives an empty array.
        if (static_cast<int>(out.size()) >= keep) break;
        if (e.kind == Ending::Kind::won) continue;
        const char* ending = e.kind == Ending::Kind::lost ? "lost" : "stuck";
        out.push_back(Json{{"steps", steps(e)}, {"ending", ending}, {"power", e.power}});
    }
    return out;
}

Json rope_steps(const std::vector<RopeMove>& moves) {
    Json out = Json::array();
    for (const RopeMove& m : moves) out.push_back(Json::array({m[0], m[1]}));
    return out;
}

// The figures of a solved level of either mode: its fault, whether and
// how it is won, its measures, and the closest endings when it is not.
template <class Solution, class Steps>
Json figures(const Solution& solution, const measures::LevelMeasures& m, Json shortest, int closest,
             Steps steps) {
    // Rests on the winning orders counted in the measures, not on whether a shortest win was
    // handed in.
    const bool winnable = m.winning_orders > 0;
    Json out{{"fault", solution.fault.empty() ? Json(nullptr) : Json(solution.fault)}};
    out["winnable"] = winnable;
    out["play_orders"] = m.play_orders;
    out["winning_orders"] = m.winning_orders;
    out["shortest_win"] = std::move(shortest);
    out["measures"] = measures::to_json(m);
    out["closest"] = winnable ? Json::array() : closest_of(solution.endings, closest, steps);
    return out;
}

Json solve_occupation(const std::string& text, const AnalysisOptions& options) {
    // The solver takes both the path and the level read from it, so the file has to be written
    // first and stay in place until solve returns.
    const std::filesystem::path file = write_scratch(text, options, false);
    const LevelFile level = read_level_file(file, kLabel);
    solver::SolverOptions solve_options;
    solve_options.seed = options.seed;
    solve_options.content_dir = options.content_dir;
    const solver::Solution solution = solver::solve(file, level, solve_options);
    return figures(solution, solver::measures_of(solution, file.stem().string()),
                   solution.tips ? Json(*solution.tips) : Json::array(), options.closest,
                   [](const solver::Ending& e) { return e.taps; });
}

Json line_figures(const line_solver::Solution& solution, const std::string& level, int closest) {
    // The steps are a JSON array with one element for each move, so its size is the number of
    // moves that closest_of ranks by.
    Json out = figures(solution, line_solver::measures_of(solution, level),
                       solution.shortest ? rope_steps(*solution.shortest) : Json::array(), closest,
                       [](const line_solver::Ending& e) { return rope_steps(e.moves); });
    out["depth"] = solution.depth;
    return out;
}

// `partial`, when set, gets the figures of each shallower depth as soon as
// the search has them.
Json solve_line(const std::string& text, const AnalysisOptions& options,
                const std::function<void(Json)>& partial) {
    const std::filesystem::path file = write_scratch(text, options, true);
    const LineLevelFile level = read_line_level_file(file, kLabel);
    const std::string name = file.stem().string();
    line_solver::SolverOptions solve_options;
    solve_options.seed = options.seed;
    solve_options.content_dir = options.content_dir;
    solve_options.depth = options.line_depth;
    // No fork() where this runs (a browser's worker): every sequence from the start.
    solve_options.resume = false;
    // Calling an empty std::function throws, so the hook is set only when there is somebody to
    // tell.
    if (partial) {
        // Captures by reference, which holds because the solver options and everything captured
        // live in this function until solve has returned.
        solve_options.on_depth = [&](const line_solver::Solution& shallow) {
            Json figures = line_figures(shallow, name, options.closest);
            figures["deeper"] = true;
            partial(std::move(figures));
        };
    }
    Json out = line_figures(line_solver::solve(file, level, solve_options), name, options.closest);
    out["deeper"] = false;
    return out;
}

// A line level being made has no solution yet, which the checker asks
// for: the first rope's first light to the first empty light stands in for
// it, so that the rest is checked and solved (the solver's shortest win
// becomes the file's solution when it is saved). Unchanged when the text
// is no such level or has no empty light.
std::string with_provisional_solution(const std::string& text, bool* provisional) {
    *provisional = false;
    // With exceptions off a broken text gives a discarded value. It is passed on unchanged, so
    // that check_level's own parse reports the fault.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !is_line_level_document(document)) return text;
    // An empty or null "solution" counts as none, just like a missing one.
    if (document.contains("solution") && !document["solution"].empty()) return text;
    const Json& ropes = document.value("ropes", Json::array());
    const Json& lights = document.value("lights", Json::array());
    if (!ropes.is_array() || ropes.empty() || !lights.is_array() || !ropes[0].is_object()) return text;
    // The names at either end of each rope; a light in this list is not empty. Malformed ropes are
    // passed over here and left to the checker.
    std::vector<std::string> held;
    for (const Json& rope : ropes)
        for (const char* end : {"from", "to"})
            if (rope.is_object() && rope.contains(end) && rope[end].is_string()) held.push_back(rope[end]);
    for (const Json& light : lights) {
        if (!light.is_object() || !light.contains("name") || !light["name"].is_string()) continue;
        const std::string name = light["name"];
        if (std::find(held.begin(), held.end(), name) != held.end()) continue;
        if (!ropes[0].contains("from") || !ropes[0]["from"].is_string()) return text;
        // With a first rope from "a" to "b" and lights a, b, c, the result is [["a", "c"]].
        document["solution"] = Json::array({Json::array({ropes[0]["from"], name})});
        *provisional = true;
        return document.dump();
    }
    return text;
}

}  // namespace

Json check_level(const std::string& file_text, const AnalysisOptions& options) {
    bool provisional = false;
    const std::string text = with_provisional_solution(file_text, &provisional);
    // "accepted" starts false so that the early return below already carries the right verdict.
    Json out{{"mode", "occupation"}, {"accepted", false}, {"faults", Json::array()}};
    if (provisional) out["provisional_solution"] = true;
    try {
        out["mode"] = is_line_level_document(engine::parse_document(text, kLabel)) ? "line" : "occupation";
    } catch (const engine::SceneError& e) {
        // A text that does not parse has this one fault, and its mode stays "occupation".
        out["faults"].push_back(fault_of(e.what()));
        return out;
    }
    for (const std::string& fault : custom_level_faults(content_world(options.content_dir), text, kLabel))
        out["faults"].push_back(fault_of(fault));
    out["accepted"] = out["faults"].empty();
    return out;
}

Json analyse_level(const std::string& file_text, const AnalysisOptions& options) {
    Json out = check_level(file_text, options);
    bool provisional = false;
    const std::string text = with_provisional_solution(file_text, &provisional);
    out["solver"] = nullptr;
    if (!out["accepted"].get<bool>()) return out;
    try {
        std::function<void(Json)> partial;
        if (options.on_partial) {
            partial = [&](Json figures) {
                // Copies the answer while its "solver" is still null; the final figures are
                // assigned only after the search returns, so each early answer is complete in
                // itself.
                Json early = out;
                early["solver"] = std::move(figures);
                options.on_partial(early);
            };
        }
        out["solver"] =
            out["mode"] == "line" ? solve_line(text, options, partial) : solve_occupation(text, options);
    } catch (const std::exception& e) {
        // A solver that throws leaves "accepted" true and a "solver" holding nothing but the
        // fault, so a reader must not count on the other figures being there.
        out["solver"] = Json{{"fault", e.what()}};
    }
    return out;
}

}  // namespace Quillon::editor

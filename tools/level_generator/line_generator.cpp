/*
 * Searches for a playable line level by generating candidates and testing them one after another.
 * Each candidate draws a layout, a hero, items and rally points from the recipe, is written to a
 * work file, read back and measured by the solver. Those that fail to load, win too soon, have no
 * suitable win or miss the difficulty band are dropped. The first survivor gets its found solution
 * and optional hint, and is written and checked again before it is returned. A "fixed" recipe
 * instead measures one existing level, without the band or the final rewrite.
 */
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/scene_error.h"
#include "game/content/game_content.h"
#include "tools/level_generator/generator.h"
#include "tools/level_generator/level_writer.h"
#include "tools/level_generator/line_layouts.h"
#include "tools/level_generator/line_measures.h"

namespace Quillon::generator {

namespace {

// A number of the recipe: a value, or a range [lo, hi] the candidate draws from.
int draw(const Json& value, std::mt19937_64& rng, int fallback) {
    // A plain number takes nothing from the generator, while a range takes one draw even if it is
    // one value wide. Turning a number into a range therefore shifts every later draw of the
    // candidate.
    if (value.is_number_integer()) return value.get<int>();
    if (value.is_array() && value.size() == 2 && value[0].is_number_integer() &&
        value[1].is_number_integer()) {
        const int lo = value[0].get<int>();
        // A reversed range collapses to its first value: [5, 3] gives 5. For [3, 5] the remainder
        // below is 0 to 2, so the result is 3 to 5.
        const int hi = std::max(lo, value[1].get<int>());
        // Not std::uniform_int_distribution: its draws differ between standard libraries.
        return lo + static_cast<int>(rng() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    return fallback;
}

// The references returned point at static lists and stay valid. A kind without an entry gets the
// one-name list "thing".
const std::vector<std::string>& names_for(const std::string& kind) {
    static const std::map<std::string, std::vector<std::string>> names = {
        {"enemy", {"guard", "scout", "raider", "brute", "warden", "knight", "archer", "lancer"}},
        {"ogre", {"ogre"}},
        {"king", {"king"}},
        {"demon", {"demon"}},
        {"boss", {"warlord"}},
        {"captive", {"cage", "cell", "stocks", "pit"}},
        {"DOUBLE", {"chest", "coffer", "hoard"}},
        {"INCREASE", {"banner", "standard", "pennant"}},
        {"TRAPINCREASE", {"stake", "spikes", "snare"}},
        {"TRAPDOUBLE", {"bomb", "mine", "keg"}},
        {"princess", {"princess"}}};
    static const std::vector<std::string> none = {"thing"};
    const auto found = names.find(kind);
    return found == names.end() ? none : found->second;
}

// Hands out names and places for one candidate, remembering what is taken so that no two items
// share a slot or a door. It holds references to the layout and the generator, so both must
// outlive it, and its draws advance the candidate's own random sequence.
struct Placing {
    const LineLayout& layout;
    std::mt19937_64& rng;
    std::vector<std::vector<bool>> slot_used;
    std::vector<std::vector<bool>> door_used;
    std::map<std::string, int> named;

    // The flags mirror the layout's rooms and their slots and doors index for index; place()
    // relies on this to turn a free flag back into a point.
    Placing(const LineLayout& l, std::mt19937_64& r) : layout(l), rng(r) {
        for (const LineRoom& room : l.rooms) {
            slot_used.emplace_back(room.slots.size(), false);
            door_used.emplace_back(room.doors.size(), false);
        }
    }

    std::string name(const std::string& kind) {
        const std::vector<std::string>& list = names_for(kind);
        // Counts are kept per kind. The ninth enemy has n = 8, so it takes list[0] and the suffix
        // 8 / 8 + 1, giving "guard_2"; the first eight have no suffix.
        const int n = named[kind]++;
        const std::string base = list[static_cast<std::size_t>(n) % list.size()];
        return n < static_cast<int>(list.size()) ? base : base + "_" + std::to_string(n / list.size() + 1);
    }

    // A free place in one of `rooms` (a room's index or a list of them;
    // without it, any room but the hall); doors for traps.
    std::optional<LinePoint> place(const Json& rooms, bool door) {
        // Free places of all wanted rooms go into one pool, so a room with more free places is
        // more likely to be picked.
        std::vector<std::pair<int, int>> free;
        const auto wanted = [&rooms](int r) {
            if (rooms.is_number_integer()) return rooms.get<int>() == r;
            if (rooms.is_array()) return std::find(rooms.begin(), rooms.end(), Json(r)) != rooms.end();
            return r != 0;
        };
        for (int r = 0; r < static_cast<int>(layout.rooms.size()); ++r) {
            if (!wanted(r)) continue;
            const auto& used =
                door ? door_used[static_cast<std::size_t>(r)] : slot_used[static_cast<std::size_t>(r)];
            for (int s = 0; s < static_cast<int>(used.size()); ++s) {
                if (!used[static_cast<std::size_t>(s)]) free.push_back({r, s});
            }
        }
        // This must come before the draw, which takes a remainder by the pool's size.
        if (free.empty()) return std::nullopt;
        const auto [r, s] = free[rng() % free.size()];
        auto& used = door ? door_used[static_cast<std::size_t>(r)] : slot_used[static_cast<std::size_t>(r)];
        used[static_cast<std::size_t>(s)] = true;
        const LineRoom& at = layout.rooms[static_cast<std::size_t>(r)];
        return door ? at.doors[static_cast<std::size_t>(s)] : at.slots[static_cast<std::size_t>(s)];
    }
};

Json point(LinePoint p) {
    return Json::array({rounded(p.x), rounded(p.y)});
}

// One candidate level document from the recipe, or a reason it cannot be laid out.
Json candidate(const Json& recipe, std::mt19937_64& rng, std::string& why) {
    // The layout may draw from the generator first, then come the hero, the items and the rally
    // points. This order is part of what a seed means: moving a draw changes the levels that
    // existing seeds produce.
    const LineLayout layout = line_layout(recipe.value("layout", std::string("gate_wall")),
                                          recipe.value("ropes", 2), recipe.value("lights", 2), rng);
    Json level = Json::object();
    level["mission"] = recipe.value("mission", std::string("FIGHT"));
    level["season"] = recipe.value("season", std::string("SPRING"));
    const Json hero_recipe = recipe.value("hero", Json::object());
    Json hero{{"at", point(layout.hero)}, {"power", draw(hero_recipe.value("power", Json(10)), rng, 10)}};
    if (const int soldiers = draw(hero_recipe.value("soldiers", Json(0)), rng, 0); soldiers > 0)
        hero["soldiers"] = soldiers;
    level["hero"] = hero;
    level["grid"] = Json{{"node_size", 0.25}};
    level["chase_speed"] = recipe.value("chase_speed", 1.5);
    level["walls"] = layout.walls;
    level["lights"] = layout.lights;
    level["ropes"] = layout.ropes;

    Placing placing(layout, rng);
    Json items = Json::array();
    bool boss = false;
    // The first matching key below decides the item's kind, so a record with both "enemy" and
    // "boss" is an enemy.
    for (const Json& spec : recipe.value("items", Json::array())) {
        Json item = Json::object();
        std::string kind;
        bool trap = false;
        if (spec.contains("enemy")) {
            kind = "enemy";
            item["enemy"] = Json{{"power", draw(spec["enemy"], rng, 5)},
                                 {"count", draw(spec.value("count", Json(1)), rng, 1)}};
        } else if (spec.contains("boss")) {
            // Named after the figure its skin shows.
            static const std::vector<std::string> by_skin = {"ogre", "king", "demon"};
            const auto skin = static_cast<std::size_t>(std::max(0, spec.value("skin", 0)));
            // Skin 1 gives the name "king"; skin 3 and above fall back to the kind "boss", which
            // names_for() turns into "warlord". The kind serves only for naming here, since the
            // item's own member is "boss" in either case.
            kind = skin < by_skin.size() ? by_skin[skin] : "boss";
            boss = true;
            item["boss"] = Json{{"power", draw(spec["boss"], rng, 20)}, {"skin", spec.value("skin", 0)}};
        } else if (spec.contains("captive")) {
            kind = "captive";
            item["captive"] = Json{{"power", draw(spec["captive"], rng, 3)}};
        } else if (spec.contains("princess")) {
            kind = "princess";
            item["princess"] = Json::object();
        } else if (spec.contains("prop")) {
            kind = spec["prop"].get<std::string>();
            // Trap kinds are placed at doors instead of slots.
            trap = kind == "TRAPINCREASE" || kind == "TRAPDOUBLE";
            // The fallback is used twice: when the recipe has no amount, and when its amount is
            // neither an integer nor a pair of integers.
            const int fallback = kind == "DOUBLE" ? 2 : kind == "TRAPDOUBLE" ? 50 : 3;
            item["prop"] =
                Json{{"type", kind}, {"amount", draw(spec.value("amount", Json(fallback)), rng, fallback)}};
        } else {
            // A malformed recipe ends the whole generation, since generate_line() does not catch
            // this exception. A lack of room, below, only refuses the candidate.
            throw std::invalid_argument("an item of no kind: " + spec.dump());
        }
        // Without a "room" member the null value passed here means any room but the hall. The
        // place is sought before a name is taken.
        const std::optional<LinePoint> at = placing.place(spec.value("room", Json()), trap);
        if (!at) {
            why = "no free place for " + kind;
            // A null document is the sign of refusal that generate_line() tests for, with the
            // reason in `why`.
            return Json();
        }
        Json placed{{"name", placing.name(kind)}, {"at", point(*at)}};
        for (const auto& [key, value] : item.items()) placed[key] = value;
        items.push_back(placed);
    }
    level["items"] = items;

    // The camp in the hall, then rally points drawn from the rooms' and the hall's others.
    Json marshal = Json::array({Json{{"name", "camp"}, {"at", point(layout.hall_rallies.front())}}});
    std::vector<LinePoint> others(layout.hall_rallies.begin() + 1, layout.hall_rallies.end());
    for (std::size_t r = 1; r < layout.rooms.size(); ++r)
        others.insert(others.end(), layout.rooms[r].rallies.begin(), layout.rooms[r].rallies.end());
    // Counting starts at 1 because the camp is the first point: marshal_points of 3 adds rally_2
    // and rally_3. Picked points are erased so none repeats, and the loop ends early when they run
    // out.
    for (int i = 1; i < recipe.value("marshal_points", 1) && !others.empty(); ++i) {
        const std::size_t pick = rng() % others.size();
        marshal.push_back(Json{{"name", "rally_" + std::to_string(i + 1)}, {"at", point(others[pick])}});
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    level["marshal_points"] = marshal;
    if (boss) level["boss_line"] = Json::array({0, 4});
    // A placeholder the reader accepts; the search replaces it with the shortest win.
    const std::string spare = layout.lights.back()["name"].get<std::string>();
    level["solution"] = Json::array({Json::array({layout.ropes.front()["to"], spare})});
    return level;
}

std::filesystem::path work_folder(const GeneratorOptions& options, const std::string& name) {
    // The process id and level name keep simultaneous runs for different levels, or in different
    // processes, out of each other's folder.
    if (!options.work_dir.empty()) return options.work_dir;
    return std::filesystem::temp_directory_path() /
           ("quillon-line-" + std::to_string(::getpid()) + "-" + name);
}

bool write_text(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    // A file that could not be opened leaves the stream failed, so that case is reported here as
    // well.
    return static_cast<bool>(out);
}

// A one-step tutorial: the hand drags the solution's first move, with the recipe's hint.
void add_hint(Json& level, const Json& recipe) {
    if (!recipe.contains("hint")) return;
    const Json& first = level["solution"][0];
    level["tutorial"] = Json{{"hints", Json::array({"guideLineDrag"})},
                             {"targets", Json::array({first})},
                             {"texts", Json::array({recipe["hint"]})},
                             {"steps", 1}};
    // The solution stays last, as designers read it.
    Json solution = level["solution"];
    level.erase("solution");
    level["solution"] = solution;
}

}  // namespace

// Runs the tests from cheap to costly and stops at the first candidate that passes them all.
// Refusals are recorded in `out` and the loop goes on; a file that cannot be written, or a
// hand-made level that cannot be parsed, returns at once. If no candidate passes, `level` stays
// empty and `why_none` holds the last refusal.
Generated generate_line(const Json& recipe, std::uint64_t seed, const GeneratorOptions& options) {
    Generated out;
    const std::string name = recipe.value("level", std::string("map_1_99"));
    const std::filesystem::path folder = work_folder(options, name);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (name + ".json");
    line_solver::SolverOptions solver;
    solver.content_dir = options.content_dir;
    // One parse of the content for every candidate's runs.
    solver.content_cache = std::make_shared<engine::ContentCache>();
    solver.depth = recipe.value("depth", 2);
    const Json band = recipe.value("band", Json::array({0.0, 1.0}));
    const double lo = band[0].get<double>();
    const double hi = band[1].get<double>();
    const int min_moves = recipe.value("min_moves", 2);

    // A hand-made level is kept as it is, measured like the others.
    const bool fixed = recipe.value("layout", std::string()) == "fixed";
    for (int k = 0; k < (fixed ? 1 : options.max_candidates); ++k) {
        // Each candidate has its own generator, seeded from the seed and its index, so how many
        // draws one candidate uses does not affect the next. Seed 1 with k = 2 starts from 1000003
        // + 15838 = 1015841.
        std::mt19937_64 rng(seed * 1000003ULL + static_cast<std::uint64_t>(k) * 7919ULL);
        Json level;
        std::string why;
        if (fixed) {
            const std::filesystem::path content = options.content_dir.empty()
                                                      ? std::filesystem::path(QUILLON_CONTENT_DIR)
                                                      : options.content_dir;
            std::ifstream in(content / "levels" / (name + ".json"));
            std::stringstream text;
            text << in.rdbuf();
            // With exceptions turned off, bad text gives a discarded value instead of a throw. A
            // missing file leaves the text empty, which is discarded in the same way.
            level = Json::parse(text.str(), nullptr, false);
            if (level.is_discarded()) {
                out.why_none = name + ": the hand-made level cannot be read";
                return out;
            }
        } else {
            level = candidate(recipe, rng, why);
        }
        // Counted before any refusal, so candidates that could not be laid out are included.
        ++out.candidates;
        if (level.is_null()) {
            out.why_none = why;
            continue;
        }
        // The reader and the solver work from a file, so the document goes to disk first. Every
        // candidate reuses the same path.
        if (!write_text(file, level_text(level))) {
            out.why_none = file.string() + ": cannot be written";
            return out;
        }
        LineLevelFile read;
        try {
            // A refusal by the reader adds to neither not_winnable nor out_of_band, so those two
            // need not sum to the candidates refused.
            read = read_line_level_file(file, file.string());
        } catch (const engine::SceneError& e) {
            out.why_none = e.what();
            if (options.verbose) std::cerr << name << " #" << k << ": refused: " << e.what() << "\n";
            continue;
        }
        // A recipe that wants a long win first looks one move short of it,
        // a search far cheaper than the full one: a win there refuses it.
        if (!fixed && min_moves > 1 && min_moves <= solver.depth) {
            const LineMeasured shorter = measure_line(file, read, min_moves - 1, solver);
            if (shorter.fault.empty() && shorter.shortest) {
                ++out.not_winnable;
                out.why_none = "a win shorter than " + std::to_string(min_moves) + " moves";
                if (options.verbose) std::cerr << name << " #" << k << ": " << out.why_none << "\n";
                continue;
            }
        }
        const LineMeasured measured = measure_line(file, read, solver.depth, solver);
        // A run the game cannot finish (a thing under the HUD, a hero that
        // never settles) refuses the candidate, not the recipe.
        if (!measured.fault.empty()) {
            out.why_none = "a run failed: " + measured.fault;
            if (options.verbose) std::cerr << name << " #" << k << ": " << out.why_none << "\n";
            if (fixed) break;
            continue;
        }
        // A random_win of 0.3 gives difficulty 0.7, which a band of [0.6, 0.8] keeps. Both ends of
        // the band are included.
        const double difficulty = 1.0 - measured.measures.random_win;
        if (options.verbose)
            std::cerr << name << " #" << k << ": " << to_json(measured.measures).dump() << " difficulty "
                      << difficulty << "\n";
        // A missing win is tested first, before its length is compared. At least one first move
        // must also lead to no win, so a level where every opening still wins is refused.
        // Hand-made levels must pass this too, though they skip the band.
        if (!measured.shortest || measured.measures.shortest_win < min_moves ||
            measured.measures.dead_first_moves <= 0.0) {
            ++out.not_winnable;
            out.why_none = "no win of at least " + std::to_string(min_moves) +
                           " moves with a first move after which none is";
            continue;
        }
        if (!fixed && (difficulty < lo || difficulty > hi)) {
            ++out.out_of_band;
            out.why_none = "out of band";
            continue;
        }
        if (!fixed) {
            // The test above has already refused candidates without a win, so there is a value to
            // take here.
            level["solution"] = *measured.shortest;
            add_hint(level, recipe);
            // The file as written, hint and all, through the game's checks:
            // the reader's, and a run of the game itself, whose loader keeps
            // every thing clear of the HUD and of the hint's text.
            try {
                if (!write_text(file, level_text(level))) {
                    out.why_none = file.string() + ": cannot be written";
                    return out;
                }
                check_level_file(name, file);
                // Depth 1 is enough, because this run only looks for a fault; the measures
                // returned are those of the full search above.
                const LineMeasured played =
                    measure_line(file, read_line_level_file(file, file.string()), 1, solver);
                // Rethrown as a SceneError so that a failed run and a failed file check share the
                // handler below.
                if (!played.fault.empty()) throw engine::SceneError(played.fault);
            } catch (const engine::SceneError& e) {
                out.why_none = std::string("the game refuses it: ") + e.what();
                if (options.verbose) std::cerr << name << " #" << k << ": " << out.why_none << "\n";
                continue;
            }
        }
        // An earlier candidate's reason can remain in `why_none`, so `level` is what tells whether
        // one was kept.
        out.level = level;
        out.measures = measured.measures;
        out.measures.level = name;
        break;
    }
    std::filesystem::remove_all(folder);
    return out;
}

}  // namespace Quillon::generator

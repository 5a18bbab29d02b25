// The default-mode generator: lays a candidate out (points spread over the
// map, the intended way through them, branches and loops around it), sets
// the powers along the intended way so that it wins, screens it with the
// model of the power rules, and hands the survivors to the real solver,
// which plays the game itself and decides.

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

#include "engine/scene/scene_error.h"
#include "game/content/game_content.h"
#include "tools/level_generator/generator.h"
#include "tools/level_generator/level_writer.h"
#include "tools/level_generator/occupation_model.h"
#include "tools/level_generator/occupation_random.h"
#include "tools/solver/level_solver.h"

namespace Quillon::generator {

namespace {

using occupation::Model;
using occupation::ModelPoint;
using occupation::ModelRoad;
using occupation::ModelTower;
using occupation::Random;
using occupation::Thing;

// A place on the map, with y growing upwards: a start at the "bottom" is drawn near y -8, one at
// the "top" near 5.
struct Point {
    double x = 0;
    double y = 0;
};

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Projects p on the line through a and b and clamps the fraction t to [0, 1], so that a p beyond
// an end is measured to that end. For a (0, 0), b (4, 0) and p (6, 0), t is 1.5, clamped to 1, and
// the distance is 2. A segment of no length takes t as 0 and gives the distance to a.
double segment_distance(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, negative when right, zero when the three are in line. `crosses` uses the sign alone.
double cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether two roads cross away from a shared end.
bool crosses(Point a, Point b, Point c, Point d) {
    // Two roads cross when each has its ends on opposite sides of the other. A zero counts with
    // the negative side, so this does not suit roads that share an end; can_join settles those by
    // their angle before it gets here.
    const double d1 = cross(c, d, a);
    const double d2 = cross(c, d, b);
    const double d3 = cross(a, b, c);
    const double d4 = cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Where a checkpoint's centre may stand: its platform and power plate clear
// of the HUD's title and side buttons, on the map.
bool in_region(Point p) {
    // Up to y 2.2 the whole width from -4 to 4 is open, and from there to 5.6 only the middle: (3,
    // 2) is accepted, (3, 3) is not.
    if (p.x < -4.0 || p.x > 4.0 || p.y < -8.2) return false;
    if (p.y <= 2.2) return true;
    return p.y <= 5.6 && std::abs(p.x) <= 2.2;
}

// A recipe's [lo, hi] (or a single number), or the fallback.
std::pair<double, double> range_of(const Json& recipe, const char* key, double lo, double hi) {
    // A single number becomes a band with equal ends, so 3 reads as [3, 3]. A missing key gives
    // the fallback, while a value of another shape throws.
    if (!recipe.contains(key)) return {lo, hi};
    const Json& v = recipe[key];
    if (v.is_number()) return {v.get<double>(), v.get<double>()};
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        return {v[0].get<double>(), v[1].get<double>()};
    throw engine::SceneError(std::string("recipe: ") + key + ": expected a number or [lo, hi]");
}

// A missing key counts as zero; a fraction or a string throws instead of being converted.
int count_of(const Json& things, const char* key) {
    if (!things.contains(key)) return 0;
    if (!things[key].is_number_integer())
        throw engine::SceneError(std::string("recipe: things.") + key + ": expected an integer");
    return things[key].get<int>();
}

// The words become checkpoint names in the level file, where names_of numbers the repeats. The
// switch has no default, so a compiler can warn when a Thing is added without a name; the return
// after it serves a value outside the enum.
const char* base_name(Thing t) {
    switch (t) {
        case Thing::none:
            return "camp";
        case Thing::enemy:
            return "guard";
        case Thing::dragon:
            return "dragon";
        case Thing::boss:
            return "boss";
        case Thing::captive:
            return "cage";
        case Thing::princess:
            return "princess";
        case Thing::double_power:
            return "chest";
        case Thing::increase:
            return "banner";
        case Thing::trap_increase:
            return "stakes";
        case Thing::trap_double:
            return "bomb";
        case Thing::weaken:
            return "sword";
        case Thing::machine:
            return "lever";
        case Thing::machine_switch:
            return "switch";
    }
    return "spot";
}

// The recipe's words for the things, as `things` and a tutorial's `target` name them.
const std::map<std::string, Thing>& thing_words() {
    // Built on the first call and shared by read_recipe, make_candidate and tutorial_of. "boss",
    // "princess" and "switch" are here for a tutorial's target; read_recipe refuses them as counts
    // under `things`.
    static const std::map<std::string, Thing> words{{"enemy", Thing::enemy},
                                                    {"dragon", Thing::dragon},
                                                    {"captive", Thing::captive},
                                                    {"double", Thing::double_power},
                                                    {"increase", Thing::increase},
                                                    {"trap_increase", Thing::trap_increase},
                                                    {"trap_double", Thing::trap_double},
                                                    {"weaken", Thing::weaken},
                                                    {"machine", Thing::machine},
                                                    {"switch", Thing::machine_switch},
                                                    {"boss", Thing::boss},
                                                    {"princess", Thing::princess}};
    return words;
}

// a and b are indices into Candidate::points. Their order is only that in which the road was laid,
// so code that looks a road up by its ends must try both ways round. A thorn of 0 means none, or
// not set yet while make_candidate is still at work.
struct Road {
    int a = 0;
    int b = 0;
    bool river = false;
    int thorn = 0;
};

// a and b repeat the ends of the guarded road, not its index. A power of 0 means not set yet:
// make_candidate places the towers first and gives them their power later.
struct Tower {
    Point at;
    int a = 0;
    int b = 0;
    int power = 0;
    int archers = 1;
};

// points, things and counts run in parallel: index i is the same checkpoint in each, and roads,
// towers, way and twin refer to it by that index. Index 0 is the start. make_candidate fills the
// whole and the functions after it only read it, so indices and names stay in step.
struct Candidate {
    std::vector<Point> points;
    std::vector<ModelPoint> things;
    std::vector<int> counts;  // figures of each enemy group
    std::vector<Road> roads;
    std::vector<Tower> towers;
    int start = 0;
    int hero_power = 0;
    std::vector<int> way;  // the intended way, the start first
    int twin = -1;         // the enemy as strong as the hero's start, a draw at the first tap
};

// The recipe after reading, with the defaults a short recipe falls back on; the pairs are [lo, hi]
// bands. Several defaults are written again in read_recipe, and the ones there win, so a change
// must be made in both places.
struct Recipe {
    std::string mission = "FIGHT";
    std::string season = "SPRING";
    std::pair<double, double> power{8, 12};
    int soldiers = 0;
    std::map<Thing, int> things;
    std::vector<int> double_amounts{2};
    bool river = false;
    bool thorn_switch = false;
    int thorns = 0;
    int towers = 0;
    std::pair<double, double> off_path{0, 1};
    std::pair<double, double> loops{0, 1};
    int first_moves = 1;
    std::string start = "any";
    std::pair<double, double> slack{0.1, 0.4};
    std::pair<double, double> difficulty{0.0, 1.0};
    std::map<std::string, std::pair<double, double>> measures;
    int max_orders = 400;
    int delivery_num = 1;
    int boss_fight_attack_num = 2;
    int boss_skin = -1;
    bool draw = false;    // a first move to an enemy exactly as strong as the hero: a draw, which loses
    int decorations = 0;  // decoration spots (seasonal scenery) to place
    // Null when the recipe has no tutorial, which is what make_candidate and tutorial_of test for.
    Json tutorial;
};

// Reads a recipe's fields over the defaults. What it refuses throws SceneError, which
// generate_occupation turns into why_none. A new field needs its name in `known` as well as a line
// that reads it, or every recipe that uses it is refused.
Recipe read_recipe(const Json& r) {
    // A misspelt key would silently give another level: every key is known.
    static const std::set<std::string> known{"level",
                                             "seed",
                                             "teaches",
                                             "mode",
                                             "mission",
                                             "season",
                                             "power",
                                             "soldiers",
                                             "things",
                                             "river",
                                             "switch",
                                             "thorns",
                                             "towers",
                                             "off_path",
                                             "loops",
                                             "first_moves",
                                             "start",
                                             "slack",
                                             "difficulty",
                                             "measures",
                                             "max_orders",
                                             "delivery_num",
                                             "boss_fight_attack_num",
                                             "boss_skin",
                                             "draw",
                                             "decorations",
                                             "tutorial"};
    for (const auto& [key, value] : r.items()) {
        if (!known.contains(key)) throw engine::SceneError("recipe: " + key + ": not a recipe field");
    }
    Recipe out;
    out.mission = r.value("mission", out.mission);
    out.season = r.value("season", out.season);
    out.power = range_of(r, "power", 8, 12);
    out.soldiers = r.value("soldiers", 0);
    if (r.contains("things")) {
        const Json& t = r["things"];
        if (!t.is_object()) throw engine::SceneError("recipe: things: expected an object");
        for (const auto& [key, value] : t.items()) {
            // This key sits among the things but is a setting, not a count; it is read after the
            // loop.
            if (key == "double_amount") continue;
            const auto word = thing_words().find(key);
            // These three are placed by other fields: the mission adds the boss or the princess,
            // and `river` or `switch` adds the switch. A count here would put in more of them.
            if (word == thing_words().end() || word->second == Thing::boss ||
                word->second == Thing::princess || word->second == Thing::machine_switch)
                throw engine::SceneError("recipe: things." + key + ": not a thing a recipe counts");
            out.things[word->second] = count_of(t, key.c_str());
        }
        if (t.contains("double_amount")) {
            // The default {2} is dropped, so that only the recipe's own amounts are left. A single
            // integer becomes a list of one; from a list, make_candidate draws one entry for each
            // double it places.
            out.double_amounts.clear();
            if (t["double_amount"].is_number_integer()) {
                out.double_amounts.push_back(t["double_amount"].get<int>());
            } else {
                for (const Json& a : t["double_amount"]) out.double_amounts.push_back(a.get<int>());
            }
        }
    }
    out.river = r.value("river", false);
    out.thorns = r.value("thorns", 0);
    // `switch` asks for a switch in a level without a river. A river brings the switch anyway, and
    // has_switch in make_candidate adds just one for either.
    out.thorn_switch = r.value("switch", false) && !out.river;
    out.towers = r.value("towers", 0);
    out.off_path = range_of(r, "off_path", 0, 1);
    out.loops = range_of(r, "loops", 0, 1);
    out.first_moves = r.value("first_moves", 1);
    out.start = r.value("start", out.start);
    out.slack = range_of(r, "slack", 0.1, 0.4);
    out.difficulty = range_of(r, "difficulty", 0.0, 1.0);
    if (r.contains("measures")) {
        // The fallback 0, 0 is never used, since the key comes from the object itself. Whether it
        // names a real measure is checked in measures_in_band.
        for (const auto& [key, value] : r["measures"].items())
            out.measures[key] = range_of(r["measures"], key.c_str(), 0, 0);
    }
    out.max_orders = r.value("max_orders", 400);
    out.delivery_num = r.value("delivery_num", 1);
    out.boss_fight_attack_num = r.value("boss_fight_attack_num", 2);
    out.boss_skin = r.value("boss_skin", -1);
    out.draw = r.value("draw", false);
    out.decorations = r.value("decorations", 0);
    if (r.contains("tutorial")) out.tutorial = r["tutorial"];
    if (out.mission != "FIGHT" && out.mission != "BOSS" && out.mission != "SAVE")
        throw engine::SceneError("recipe: mission: FIGHT, BOSS or SAVE");
    return out;
}

// Spreads `n` checkpoint places over the map, at least `spacing` apart.
std::optional<std::vector<Point>> spread_points(Random& rng, int n, const std::string& start_at) {
    // Places are thrown at random and kept when they fit. The start takes index 0, which lay_roads
    // and make_candidate rely on. When the tries run out nothing is returned, and
    // generate_occupation goes on to its next draw.
    std::vector<Point> points;
    // The start first, where the recipe wants it.
    for (int tries = 0; tries < 200 && points.empty(); ++tries) {
        // The general place is drawn even when a line below replaces it, so its numbers are used
        // up from the stream either way. Adding, dropping or moving a draw changes the levels that
        // a given seed makes.
        Point p{rng.real(-4.0, 4.0), rng.real(-8.2, 5.6)};
        if (start_at == "bottom") p.y = rng.real(-8.2, -6.5);
        if (start_at == "left") p = {rng.real(-4.0, -2.8), rng.real(-7.5, 1.5)};
        if (start_at == "right") p = {rng.real(2.8, 4.0), rng.real(-7.5, 1.5)};
        if (start_at == "middle") p = {rng.real(-1.5, 1.5), rng.real(-3.0, 0.0)};
        if (start_at == "top") p = {rng.real(-2.0, 2.0), rng.real(2.5, 5.0)};
        if (in_region(p)) points.push_back(p);
    }
    if (points.empty()) return std::nullopt;
    for (int tries = 0; tries < 4000 && static_cast<int>(points.size()) < n; ++tries) {
        const Point p{rng.real(-4.0, 4.0), rng.real(-8.2, 5.6)};
        if (!in_region(p)) continue;
        bool clear = true;
        for (const Point& q : points) clear = clear && distance(p, q) >= 2.75;
        if (clear) points.push_back(p);
    }
    if (static_cast<int>(points.size()) < n) return std::nullopt;
    // Rounding comes after the spacing test, so two places can end a little nearer than 2.75.
    // can_join measures the rounded places, which are also the ones written to the level.
    for (Point& p : points) {
        p.x = std::round(p.x * 10) / 10;
        p.y = std::round(p.y * 10) / 10;
    }
    return points;
}

// The rules for where a road may run over a fixed set of places. The roads laid so far are passed
// in at each call, because lay_roads keeps adding to them.
class Layout {
  public:
    Layout(const std::vector<Point>& points) : points_(points) {}

    // Whether a road from a to b could be laid: long enough, short enough,
    // clear of every other checkpoint, crossing no road and doubling none.
    bool can_join(int a, int b, const std::vector<Road>& roads) const {
        if (a == b) return false;
        const double len = distance(points_[a], points_[b]);
        // Other thresholds lean on this range: a thorn wants a road of at least 4.0 and a tower
        // one of at least 3.0. Lowering 5.4 towards those would leave them fewer roads to stand
        // on.
        if (len < 2.7 || len > 5.4) return false;
        // The road's picture must stay clear of the HUD's side buttons too:
        // near the top it keeps to the middle of the map, and the box
        // around its turned picture stays below the buttons' columns.
        {
            const double min_x = std::min(points_[a].x, points_[b].x) - 0.55;
            const double max_x = std::max(points_[a].x, points_[b].x) + 0.55;
            const double max_y = std::max(points_[a].y, points_[b].y) + 0.55;
            // The right side is stricter than the left. A road from (1, 3) to (3, 0.5) has max_x
            // 3.55 and max_y 3.55 and is refused, while its mirror image on the left passes these
            // two tests, since its max_y is below 5.0.
            if (max_x > 3.25 && max_y > 3.4) return false;
            if (min_x < -3.25 && max_y > 5.0) return false;
        }
        // Both ends may be allowed while the stretch between them is not, so 21 places along the
        // road are tested. From (-2.2, 4) to (-4, 1) the middle is (-3.1, 2.5), which is above 2.4
        // and further out than 2.5: refused.
        for (int step = 0; step <= 20; ++step) {
            const double t = step / 20.0;
            const Point p{points_[a].x + (points_[b].x - points_[a].x) * t,
                          points_[a].y + (points_[b].y - points_[a].y) * t};
            if (p.y > 2.4 && std::abs(p.x) > 2.5) return false;
        }
        for (int i = 0; i < static_cast<int>(points_.size()); ++i) {
            if (i == a || i == b) continue;
            if (segment_distance(points_[i], points_[a], points_[b]) < 1.5) return false;
        }
        for (const Road& r : roads) {
            if ((r.a == a && r.b == b) || (r.a == b && r.b == a)) return false;
            if (r.a == a || r.a == b || r.b == a || r.b == b) {
                // Roads sharing an end must leave it at a visible angle.
                const int shared = (r.a == a || r.a == b) ? r.a : r.b;
                const int other_mine = shared == a ? b : a;
                const int other_theirs = r.a == shared ? r.b : r.a;
                const Point s = points_[shared];
                const Point u = points_[other_mine];
                const Point v = points_[other_theirs];
                const double dot = (u.x - s.x) * (v.x - s.x) + (u.y - s.y) * (v.y - s.y);
                const double cosine = dot / (distance(s, u) * distance(s, v));
                // A cosine above 0.85 means less than about 32 degrees between the two roads; two
                // roads running straight through the checkpoint give -1 and pass. Neither length
                // can be zero here, as both roads have met the minimum length.
                if (cosine > 0.85) return false;
                continue;
            }
            if (crosses(points_[a], points_[b], points_[r.a], points_[r.b])) return false;
        }
        return true;
    }

    double length(const Road& r) const { return distance(points_[r.a], points_[r.b]); }

  private:
    // A reference, not a copy: the points must outlive the Layout.
    const std::vector<Point>& points_;
};

int degree(const std::vector<Road>& roads, int p) {
    int d = 0;
    for (const Road& r : roads) d += (r.a == p || r.b == p) ? 1 : 0;
    return d;
}

// The intended way: the start, then `spine` checkpoints one road after
// another; the rest hang off it as branches, then loops close some.
// Returns the spine's checkpoints in order (start first), or nothing.
std::optional<std::vector<int>> lay_roads(Random& rng, const std::vector<Point>& points, int spine_length,
                                          int first_moves, int loops, std::vector<Road>& roads) {
    // A random walk that never steps back: when no unused place can be joined to the last one, the
    // attempt fails and `roads` may be left half filled, so the caller must drop it. The spine
    // goes first, while nothing is in its way, then the extra first moves and branches, and the
    // loops last, in whatever room remains.
    const Layout layout(points);
    const int n = static_cast<int>(points.size());
    std::vector<int> spine{0};
    std::vector<bool> used(static_cast<std::size_t>(n), false);
    used[0] = true;
    while (static_cast<int>(spine.size()) < spine_length + 1) {
        const int at = spine.back();
        std::vector<int> options;
        for (int i = 0; i < n; ++i)
            if (!used[static_cast<std::size_t>(i)] && layout.can_join(at, i, roads)) options.push_back(i);
        if (options.empty()) return std::nullopt;
        // Prefer near places, so the way winds instead of jumping.
        std::stable_sort(options.begin(), options.end(), [&](int l, int r) {
            return distance(points[at], points[l]) < distance(points[at], points[r]);
        });
        // Picks among the three nearest at most. The stable sort keeps places of equal distance in
        // index order, so the same seed leads to the same pick.
        const int pick =
            options[static_cast<std::size_t>(rng.below(std::min<int>(3, static_cast<int>(options.size()))))];
        roads.push_back({at, pick});
        used[static_cast<std::size_t>(pick)] = true;
        spine.push_back(pick);
    }
    // The other first moves: roads from the start to places off the spine
    // (a dead end or a way round) or further along it.
    for (int extra = 1; extra < first_moves; ++extra) {
        std::vector<int> options;
        for (int i = 1; i < n; ++i) {
            if (layout.can_join(0, i, roads) && !(spine.size() > 1 && i == spine[1])) options.push_back(i);
        }
        // Off-spine places first.
        std::stable_partition(options.begin(), options.end(),
                              [&](int i) { return !used[static_cast<std::size_t>(i)]; });
        if (options.empty()) return std::nullopt;
        // Unused places stand first and the pick is among the first two, so a road to a place
        // further along the way is taken only when fewer than two unused ones can be reached.
        const int pick =
            options[static_cast<std::size_t>(rng.below(std::min<int>(2, static_cast<int>(options.size()))))];
        roads.push_back({0, pick});
        used[static_cast<std::size_t>(pick)] = true;
    }
    // Branches: every place left joins a placed one (never the start: its
    // roads are the recipe's first moves).
    for (int guard = 0; guard < 4 * n; ++guard) {
        std::vector<std::pair<int, int>> options;
        for (int i = 1; i < n; ++i) {
            if (used[static_cast<std::size_t>(i)]) continue;
            for (int j = 1; j < n; ++j) {
                if (used[static_cast<std::size_t>(j)] && layout.can_join(j, i, roads))
                    options.emplace_back(j, i);
            }
        }
        if (options.empty()) break;
        const auto [from, to] =
            options[static_cast<std::size_t>(rng.below(static_cast<int>(options.size())))];
        roads.push_back({from, to});
        used[static_cast<std::size_t>(to)] = true;
    }
    if (std::find(used.begin(), used.end(), false) != used.end()) return std::nullopt;
    for (int loop = 0; loop < loops; ++loop) {
        std::vector<std::pair<int, int>> options;
        for (int i = 1; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (layout.can_join(i, j, roads)) options.emplace_back(i, j);
        // Loops are a wish, not a demand: when no further pair can be joined, the candidate goes
        // on with fewer.
        if (options.empty()) break;
        const auto [a, b] = options[static_cast<std::size_t>(rng.below(static_cast<int>(options.size())))];
        roads.push_back({a, b});
    }
    // The spine gives the start one road and each extra move one more, while branches and loops
    // leave index 0 out. What this turns away is therefore a first_moves below 1.
    if (degree(roads, 0) != first_moves) return std::nullopt;
    return spine;
}

// Rounds to the nearest integer but never below 1: 7.6 gives 8 and 0.3 gives 1. Because no set
// power can be 0, make_candidate can use 0 for "not set yet" on thorns and towers.
int round_power(double v) {
    return std::max(1, static_cast<int>(std::lround(v)));
}

// Makes one candidate, or nothing when this draw cannot be laid out.
std::optional<Candidate> make_candidate(const Recipe& recipe, Random& rng) {
    // The things the level holds, and which of them lie off the intended way.
    std::vector<Thing> things;
    // The map hands the things out in the enum's order, so the shuffles below start from the same
    // list however the recipe's keys were written.
    for (const auto& [thing, count] : recipe.things)
        for (int i = 0; i < count; ++i) things.push_back(thing);
    const bool has_switch = recipe.river || recipe.thorn_switch;
    if (has_switch) things.push_back(Thing::machine_switch);
    const Thing goal = recipe.mission == "BOSS"   ? Thing::boss
                       : recipe.mission == "SAVE" ? Thing::princess
                                                  : Thing::none;

    std::vector<Thing> movable;  // what may lie off the way
    std::vector<Thing> on_way;
    for (const Thing t : things) {
        // The switch must be on the way because a river is laid beyond it, and a weaken because
        // the boss's power counts on it. In a FIGHT level the enemies and dragons stay on the way
        // too; what is left may go to the side.
        const bool must_walk = t == Thing::machine_switch || t == Thing::weaken ||
                               (recipe.mission == "FIGHT" && (t == Thing::enemy || t == Thing::dragon));
        (must_walk ? on_way : movable).push_back(t);
    }
    rng.shuffle(movable);
    // Capped at what there is to move, which keeps the iterators below in range: a draw of 5 with
    // 3 movable things takes all 3.
    const int off_count =
        std::min<int>(static_cast<int>(movable.size()),
                      static_cast<int>(rng.between(recipe.off_path.first, recipe.off_path.second)));
    std::vector<Thing> off(movable.begin(), movable.begin() + off_count);
    on_way.insert(on_way.end(), movable.begin() + off_count, movable.end());
    rng.shuffle(on_way);
    // A hint shows the first tap: the thing it teaches comes first on the way.
    const std::string hint = recipe.tutorial.is_null() ? std::string() : recipe.tutorial.value("target", "");
    // "first", "thorn" and "tower" name no thing and pass by here; the last two are met further
    // down, through way_road.front().
    if (const auto taught = thing_words().find(hint); taught != thing_words().end()) {
        const auto first = std::find(on_way.begin(), on_way.end(), taught->second);
        if (first == on_way.end()) return std::nullopt;
        // Moves the taught thing to the front and the ones before it back by one, keeping their
        // order: a, b, T, c becomes T, a, b, c.
        std::rotate(on_way.begin(), first, first + 1);
    }
    // The goal last: the boss or princess, or in a FIGHT level an enemy.
    if (goal != Thing::none) {
        on_way.push_back(goal);
    } else {
        // Searches from the back, so the enemy nearest the end changes places with whatever stands
        // last. A FIGHT level with no enemy gives no candidate.
        const auto last =
            std::find_if(on_way.rbegin(), on_way.rend(), [](Thing t) { return t == Thing::enemy; });
        if (last == on_way.rend()) return std::nullopt;
        std::iter_swap(last, on_way.end() - 1);
    }
    // Small maps keep the solver's search, and every build's replay, short.
    const int n = 1 + static_cast<int>(on_way.size() + off.size());
    if (n > 14) return std::nullopt;

    const auto spread = spread_points(rng, n, recipe.start == "any" ? std::string() : recipe.start);
    if (!spread) return std::nullopt;
    Candidate c;
    c.points = *spread;
    const int first_moves = recipe.first_moves;
    const int loops = static_cast<int>(rng.between(recipe.loops.first, recipe.loops.second));
    const auto spine = lay_roads(rng, c.points, static_cast<int>(on_way.size()), first_moves, loops, c.roads);
    if (!spine) return std::nullopt;

    c.way = *spine;
    c.things.assign(static_cast<std::size_t>(n), ModelPoint{});
    c.counts.assign(static_cast<std::size_t>(n), 1);
    c.start = 0;
    // The start is spine[0], hence the shift: thing i of the way stands on spine[i + 1]. The
    // places left over number exactly off.size(), because n is the start plus both lists, so the
    // loop after this one cannot run past `off`.
    for (std::size_t i = 0; i < on_way.size(); ++i)
        c.things[static_cast<std::size_t>((*spine)[i + 1])].thing = on_way[i];
    {
        std::size_t k = 0;
        for (int i = 1; i < n; ++i) {
            if (std::find(spine->begin(), spine->end(), i) != spine->end()) continue;
            c.things[static_cast<std::size_t>(i)].thing = off[k++];
        }
    }

    // The river: a road of the way after the switch.
    std::vector<int> way_road;  // the road index of each step of the way
    // Finds the road of each step by its ends, in either order. can_join refuses a second road
    // between the same two places, so each step matches exactly one, and way_road[i] is the road
    // that leads to on_way[i]. The river, the thorns and the powers below depend on that.
    for (std::size_t i = 1; i < spine->size(); ++i) {
        for (std::size_t r = 0; r < c.roads.size(); ++r) {
            const Road& road = c.roads[r];
            if ((road.a == (*spine)[i - 1] && road.b == (*spine)[i]) ||
                (road.b == (*spine)[i - 1] && road.a == (*spine)[i]))
                way_road.push_back(static_cast<int>(r));
        }
    }
    int switch_step = -1;
    for (std::size_t i = 0; i < on_way.size(); ++i)
        if (on_way[i] == Thing::machine_switch) switch_step = static_cast<int>(i);
    if (recipe.river) {
        std::vector<int> options;
        // way_road[switch_step] leads to the switch itself, so the river may lie on the next road
        // at the earliest. With the switch at step 2 of a way of five things, roads 3 and 4
        // qualify. The goal stands last, so the switch has at least one road after it.
        for (int i = switch_step + 1; i < static_cast<int>(way_road.size()); ++i)
            options.push_back(way_road[static_cast<std::size_t>(i)]);
        if (options.empty()) return std::nullopt;
        c.roads[static_cast<std::size_t>(
                    options[static_cast<std::size_t>(rng.below(static_cast<int>(options.size())))])]
            .river = true;
    }
    // Thorn roads: long roads (the thorn must be left behind before the far
    // checkpoint), not the river.
    std::vector<int> thorn_roads;
    if (!recipe.river) {
        std::vector<int> options;
        const Layout layout(c.points);
        for (std::size_t r = 0; r < c.roads.size(); ++r)
            if (layout.length(c.roads[r]) >= 4.0) options.push_back(static_cast<int>(r));
        rng.shuffle(options);
        if (hint == "thorn") {
            // The hint is about the first tap, so the way's first road must carry a thorn. Moved
            // to the front, it is the first one the assign below takes; if it is shorter than 4.0
            // it is not in the list and the draw is dropped.
            const auto first = std::find(options.begin(), options.end(), way_road.front());
            if (first == options.end()) return std::nullopt;
            std::rotate(options.begin(), first, first + 1);
        }
        if (static_cast<int>(options.size()) < recipe.thorns) return std::nullopt;
        thorn_roads.assign(options.begin(), options.begin() + recipe.thorns);
    }

    // Towers beside roads, clear of every checkpoint and road.
    std::vector<int> tower_roads;
    for (int t = 0; t < recipe.towers; ++t) {
        bool placed = false;
        // Each tower gets 30 tries, with a new side and position each time; one that finds no
        // place drops the whole candidate. For a "tower" hint the first tower keeps to the way's
        // first road, while the others draw a road per try.
        for (int tries = 0; tries < 30 && !placed; ++tries) {
            const int r =
                hint == "tower" && t == 0 ? way_road.front() : rng.below(static_cast<int>(c.roads.size()));
            if (std::find(tower_roads.begin(), tower_roads.end(), r) != tower_roads.end()) continue;
            const Road& road = c.roads[static_cast<std::size_t>(r)];
            const Point a = c.points[static_cast<std::size_t>(road.a)];
            const Point b = c.points[static_cast<std::size_t>(road.b)];
            const double len = distance(a, b);
            if (len < 3.0) continue;
            const double side = rng.below(2) == 0 ? 1.0 : -1.0;
            const double along = rng.real(0.35, 0.65);
            // Goes `along` the road from a, then 1.5 units square to it, on the side that `side`
            // picks. For a road from (0, 0) to (4, 0), along 0.5 and side 1 give (2, 1.5).
            Point at{a.x + (b.x - a.x) * along - side * (b.y - a.y) / len * 1.5,
                     a.y + (b.y - a.y) * along + side * (b.x - a.x) / len * 1.5};
            at.x = std::round(at.x * 10) / 10;
            at.y = std::round(at.y * 10) / 10;
            if (at.x < -4.4 || at.x > 4.4 || at.y < -8.4 || at.y > 1.8) continue;
            bool clear = true;
            // On short roads this leaves only the middle. Beside a road 3.0 long, before rounding,
            // the exact middle is about 2.12 from both ends and passes, while 0.35 along is about
            // 1.83 from the nearer end and fails.
            for (const Point& p : c.points) clear = clear && distance(p, at) >= 2.1;
            for (const Road& other : c.roads)
                clear = clear && segment_distance(at, c.points[static_cast<std::size_t>(other.a)],
                                                  c.points[static_cast<std::size_t>(other.b)]) >= 1.1;
            for (const Tower& other : c.towers) clear = clear && distance(other.at, at) >= 2.2;
            if (!clear) continue;
            c.towers.push_back({at, road.a, road.b, 0, 1 + rng.below(3)});
            tower_roads.push_back(r);
            placed = true;
        }
        if (!placed) return std::nullopt;
    }

    // Powers along the way: each fight won by a small margin, each loss
    // small enough to survive; then what lies off the way.
    const double slack = rng.real(recipe.slack.first, recipe.slack.second);
    // p is the hero's power as the plan walks the way: each step takes off the road's thorn and
    // tower, then applies the checkpoint's thing, so every amount is set from the power held on
    // arrival. For example, 10 meets a captive of 5 and has 15, a trap_double leaves 7, and a
    // beaten enemy of 6 makes it 13.
    long long p = static_cast<long long>(std::llround(rng.between(recipe.power.first, recipe.power.second)));
    c.hero_power = static_cast<int>(p);
    long long weakened = 0;
    // Starts as the hero's own power everywhere. The loop overwrites the checkpoints of the way,
    // each with the power left after its thing; places off the way keep the starting value.
    std::vector<long long> power_at(static_cast<std::size_t>(n), p);
    bool switched = false;
    for (std::size_t i = 0; i < on_way.size(); ++i) {
        const int road_index = way_road[i];
        Road& road = c.roads[static_cast<std::size_t>(road_index)];
        if (std::find(thorn_roads.begin(), thorn_roads.end(), road_index) != thorn_roads.end()) {
            road.thorn = round_power(rng.real(0.1, 0.3) * static_cast<double>(p));
            // The plan counts thorns as harmless once the switch has been passed. A thorn beyond
            // it still gets its power, but the hero pays nothing for it here.
            if (!switched) p -= road.thorn;
        }
        for (Tower& tower : c.towers) {
            if ((tower.a == road.a && tower.b == road.b) || (tower.a == road.b && tower.b == road.a)) {
                tower.power = round_power(rng.real(0.1, 0.25) * static_cast<double>(p));
                p -= tower.power;
            }
        }
        // Tested after the road and again after the thing. With p at least 2, an enemy one weaker
        // than the hero still has a power of 1 or more.
        if (p <= 1) return std::nullopt;
        const int at = (*spine)[i + 1];
        ModelPoint& thing = c.things[static_cast<std::size_t>(at)];
        // How far below p an enemy or boss may lie. At p 20 and slack 0.25 the margin is 5 and the
        // enemy gets 15 to 19. The floor of 1 keeps the range of the draw in order at low powers:
        // at p 3 and slack 0.1 the enemy gets 2.
        const double margin = std::max(1.0, slack * static_cast<double>(p));
        switch (thing.thing) {
            case Thing::enemy: {
                const bool next_to_start = std::any_of(c.roads.begin(), c.roads.end(), [&](const Road& r) {
                    return (r.a == c.start && r.b == at) || (r.b == c.start && r.a == at);
                });
                // The twin needs a road to the start, so that it can be a first move, yet must not
                // be the way's own first step. Loops leave the start out, so such a road comes
                // from a first_moves of 2 or more. With hero 10 and p 18 the enemy gets 10: a draw
                // at the first tap, but a win on the way, which makes p 28.
                if (recipe.draw && c.twin < 0 && i > 0 && next_to_start && c.hero_power < p) {
                    // Met first it is a draw; met later, on the way, it is beaten.
                    thing.amount = c.hero_power;
                    c.twin = at;
                } else {
                    thing.amount = round_power(static_cast<double>(p) - rng.real(1.0, margin));
                }
                p += thing.amount;
                break;
            }
            case Thing::dragon:
                // A dragon costs its power and gives nothing back, unlike an enemy, whose power is
                // added to p.
                thing.amount = round_power(rng.real(0.25, 0.6) * static_cast<double>(p));
                if (thing.amount >= p) return std::nullopt;
                p -= thing.amount;
                break;
            case Thing::boss:
                // The goal comes last and each weaken lies on the way before it, so their sum can
                // be added on top. With p 30, a draw of 2 and weakened 8, the boss gets 28 + 8 =
                // 36, which the plan sees brought back to 28.
                thing.amount =
                    round_power(static_cast<double>(p) - rng.real(1.0, margin)) + static_cast<int>(weakened);
                break;
            case Thing::captive:
            case Thing::increase:
                thing.amount = round_power(rng.real(0.25, 0.7) * static_cast<double>(p));
                p += thing.amount;
                break;
            case Thing::double_power:
                thing.amount = recipe.double_amounts[static_cast<std::size_t>(
                    rng.below(static_cast<int>(recipe.double_amounts.size())))];
                p *= thing.amount;
                break;
            case Thing::trap_increase:
                thing.amount = round_power(rng.real(0.15, 0.4) * static_cast<double>(p));
                p -= thing.amount;
                break;
            case Thing::trap_double:
                // The amount is fixed and the plan halves p itself, dropping the fraction: 15
                // becomes 7.
                thing.amount = 50;
                p /= 2;
                break;
            case Thing::weaken:
                thing.amount = round_power(rng.real(0.2, 0.5) * static_cast<double>(p));
                weakened += thing.amount;
                break;
            case Thing::machine_switch:
                switched = true;
                break;
            case Thing::machine:
                thing.amount = 1;
                break;
            case Thing::princess:
            case Thing::none:
                break;
        }
        if (p <= 1) return std::nullopt;
        power_at[static_cast<std::size_t>(at)] = p;
    }
    // The recipe asks for a draw, but no enemy on the way met the conditions for a twin.
    if (recipe.draw && c.twin < 0) return std::nullopt;
    // Off the way: set from the power of a neighbour on the map, so that a
    // detour looks worth it (or is a plain loss).
    for (int i = 1; i < n; ++i) {
        if (std::find(spine->begin(), spine->end(), i) != spine->end()) continue;
        // The reference is the strongest of the hero's starting power and what the plan holds at
        // the neighbours. With hero 10 and neighbours at 14 and 22 it is 22, so an enemy here gets
        // 13 to 29: sometimes a gain, sometimes too strong for a hero who comes straight from
        // there.
        long long near = c.hero_power;
        for (const Road& road : c.roads) {
            const int other = road.a == i ? road.b : road.b == i ? road.a : -1;
            if (other >= 0) near = std::max(near, power_at[static_cast<std::size_t>(other)]);
        }
        ModelPoint& thing = c.things[static_cast<std::size_t>(i)];
        const double q = static_cast<double>(near);
        switch (thing.thing) {
            case Thing::enemy:
                thing.amount = round_power(q * rng.real(0.6, 1.3));
                break;
            case Thing::dragon:
                thing.amount = round_power(q * rng.real(0.4, 0.9));
                break;
            case Thing::captive:
            case Thing::increase:
                thing.amount = round_power(q * rng.real(0.2, 0.6));
                break;
            case Thing::double_power:
                thing.amount = recipe.double_amounts[static_cast<std::size_t>(
                    rng.below(static_cast<int>(recipe.double_amounts.size())))];
                break;
            case Thing::trap_increase:
                thing.amount = round_power(q * rng.real(0.3, 0.7));
                break;
            case Thing::trap_double:
                thing.amount = 50;
                break;
            case Thing::weaken:
                thing.amount = round_power(q * rng.real(0.2, 0.5));
                break;
            case Thing::machine:
                thing.amount = 1;
                break;
            default:
                break;
        }
    }
    // Thorns off the way.
    for (const int r : thorn_roads) {
        Road& road = c.roads[static_cast<std::size_t>(r)];
        // Roads of the way had their thorn set in the loop above, and 0 marks the rest. The power
        // is measured against the road's `a` end, the one it was laid from.
        if (road.thorn == 0)
            road.thorn = round_power(rng.real(0.2, 0.5) *
                                     static_cast<double>(power_at[static_cast<std::size_t>(road.a)]));
    }
    for (Tower& tower : c.towers) {
        // Towers beside the way's roads have their power already. The others cost more: against a
        // power of 20 they get 4 to 8, where one on the way takes 2 to 5.
        if (tower.power == 0)
            tower.power = round_power(rng.real(0.2, 0.4) *
                                      static_cast<double>(power_at[static_cast<std::size_t>(tower.a)]));
    }
    // Enemy groups: the stronger, the more figures.
    std::vector<int> enemies;
    for (int i = 0; i < n; ++i)
        if (c.things[static_cast<std::size_t>(i)].thing == Thing::enemy) enemies.push_back(i);
    std::stable_sort(enemies.begin(), enemies.end(), [&](int l, int r) {
        return c.things[static_cast<std::size_t>(l)].amount < c.things[static_cast<std::size_t>(r)].amount;
    });
    // Spreads the groups over 1 to 4 figures by rank, not by power. Five enemies, weakest first,
    // get 1, 1, 2, 3 and 4; two get 1 and 3; a single one gets 1.
    for (std::size_t k = 0; k < enemies.size(); ++k)
        c.counts[static_cast<std::size_t>(enemies[k])] =
            1 + static_cast<int>((k * 4) / std::max<std::size_t>(enemies.size(), 1));
    return c;
}

// Carries over what bears on power and movement and keeps the checkpoint indices. The places, the
// figures in a group and the number of archers are left out.
Model model_of(const Recipe& recipe, const Candidate& c) {
    Model m;
    m.mission = recipe.mission;
    m.start = c.start;
    m.power = c.hero_power;
    m.points = c.things;
    for (const Road& r : c.roads) m.roads.push_back({r.a, r.b, r.river, r.thorn});
    for (const Tower& t : c.towers) m.towers.push_back({t.a, t.b, t.power});
    return m;
}

// The first of a kind has the bare word and later ones a number: guard, guard_2, guard_3. Roads,
// towers, the hero's start and the tutorial refer to checkpoints by these names. They depend only
// on the order of the things and on the twin, so document_of and tutorial_of get the same ones
// from separate calls.
std::vector<std::string> names_of(const Candidate& c) {
    std::vector<std::string> names;
    std::map<std::string, int> used;
    for (std::size_t i = 0; i < c.things.size(); ++i) {
        const std::string base = static_cast<int>(i) == c.twin ? "twin" : base_name(c.things[i].thing);
        const int k = ++used[base];
        names.push_back(k == 1 ? base : base + "_" + std::to_string(k));
    }
    return names;
}

Json round_point(Point p) {
    return Json::array({p.x, p.y});
}

// Decoration spots: seasonal scenery on the free ground between the
// checkpoints, roads and towers, clear of the HUD. They come from a stream
// of their own, so asking for them changes nothing else in the level.
Json decorations_of(const Candidate& c, int count, Random rng) {
    struct Box {
        double left, right, bottom, top;
        // Boxes that only touch do not overlap, since the comparisons are strict.
        bool overlaps(const Box& o) const {
            return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
        }
    };
    // What a spot covers around its place, and what a checkpoint (with its
    // power plate) and a tower cover around theirs, with a little room.
    const auto spot_box = [](Point p) { return Box{p.x - 1.1, p.x + 1.1, p.y - 0.3, p.y + 1.75}; };
    std::vector<Box> taken;
    for (const Point& q : c.points) taken.push_back({q.x - 0.85, q.x + 0.85, q.y - 0.85, q.y + 1.5});
    for (const Tower& t : c.towers)
        taken.push_back({t.at.x - 0.75, t.at.x + 0.75, t.at.y - 0.9, t.at.y + 1.25});
    std::vector<Point> spots;
    // When the tries run out, the spots found so far are used, so a crowded map can have fewer
    // than the recipe asks for.
    for (int tries = 0; tries < 4000 && static_cast<int>(spots.size()) < count; ++tries) {
        const Point p{std::round(rng.real(-4.2, 4.2) * 10) / 10, std::round(rng.real(-9.2, 6.4) * 10) / 10};
        // Clear of the HUD's side buttons too, though scenery may lie under them.
        if (p.y > 1.7 && std::abs(p.x) > 2.2) continue;
        const Box box = spot_box(p);
        bool clear = std::none_of(taken.begin(), taken.end(), [&](const Box& t) { return t.overlaps(box); });
        // A road's picture is about 0.7 wide: its middle line keeps 0.45 off the spot.
        const Box wide{box.left - 0.45, box.right + 0.45, box.bottom - 0.45, box.top + 0.45};
        for (const Road& r : c.roads) {
            const Point a = c.points[static_cast<std::size_t>(r.a)];
            const Point b = c.points[static_cast<std::size_t>(r.b)];
            // A road is at most 5.4 long, so 41 samples lie at most 0.135 apart, far less than the
            // 3.1 by 2.95 of the widened box. A road could slip between samples only by clipping a
            // corner.
            for (int step = 0; step <= 40 && clear; ++step) {
                const double t = step / 40.0;
                const double x = a.x + (b.x - a.x) * t;
                const double y = a.y + (b.y - a.y) * t;
                clear = !(x > wide.left && x < wide.right && y > wide.bottom && y < wide.top);
            }
        }
        for (const Point& q : spots) clear = clear && distance(p, q) >= 1.6;
        if (clear) spots.push_back(p);
    }
    Json out = Json::array();
    for (const Point& p : spots) out.push_back(Json{{"at", Json::array({p.x, p.y})}});
    return out;
}

Json document_of(const Recipe& recipe, const Candidate& c, int boss_skin, Random decoration_rng) {
    const std::vector<std::string> names = names_of(c);
    Json doc;
    doc["mission"] = recipe.mission;
    doc["season"] = recipe.season;
    Json hero{{"start", names[static_cast<std::size_t>(c.start)]}, {"power", c.hero_power}};
    // The hero's optional fields are written only when they differ from the defaults in Recipe. A
    // new default there needs the same change in these tests, or the field would be left out when
    // it matters.
    if (recipe.soldiers > 0) hero["soldiers"] = recipe.soldiers;
    if (recipe.delivery_num != 1) hero["delivery_num"] = recipe.delivery_num;
    if (recipe.boss_fight_attack_num != 2) hero["boss_fight_attack_num"] = recipe.boss_fight_attack_num;
    doc["hero"] = hero;
    Json points = Json::array();
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        Json p{{"name", names[i]}, {"at", round_point(c.points[i])}};
        const ModelPoint& t = c.things[i];
        switch (t.thing) {
            case Thing::enemy:
                p["enemy"] = Json{{"power", t.amount}, {"count", c.counts[i]}};
                break;
            case Thing::dragon:
                // A dragon right of the map's middle line faces left, towards the middle; one on
                // the line or left of it does not.
                p["dragon"] =
                    Json{{"power", t.amount}, {"kill_soldiers", 1}, {"face_left", c.points[i].x > 0}};
                break;
            case Thing::boss:
                p["boss"] = Json{{"power", t.amount}, {"skin", boss_skin}};
                break;
            case Thing::captive:
                p["captive"] = Json{{"power", t.amount}};
                break;
            case Thing::princess:
                p["princess"] = Json::object();
                break;
            case Thing::double_power:
                p["prop"] = Json{{"type", "DOUBLE"}, {"amount", t.amount}};
                break;
            case Thing::increase:
                p["prop"] = Json{{"type", "INCREASE"}, {"amount", t.amount}};
                break;
            case Thing::trap_increase:
                p["prop"] = Json{{"type", "TRAPINCREASE"}, {"amount", t.amount}};
                break;
            case Thing::trap_double:
                p["prop"] = Json{{"type", "TRAPDOUBLE"}, {"amount", t.amount}};
                break;
            case Thing::weaken:
                p["prop"] = Json{{"type", "WEAKEN"}, {"amount", t.amount}};
                break;
            case Thing::machine:
                p["prop"] = Json{{"type", "MACHINE"}, {"amount", t.amount}};
                break;
            case Thing::machine_switch:
                p["switch"] = Json::object();
                break;
            case Thing::none:
                break;
        }
        points.push_back(p);
    }
    doc["checkpoints"] = points;
    Json roads = Json::array();
    for (const Road& r : c.roads) {
        Json road{{"from", names[static_cast<std::size_t>(r.a)]},
                  {"to", names[static_cast<std::size_t>(r.b)]}};
        if (r.river) road["river"] = Json{{"bridge_offset", 0.25}};
        if (r.thorn > 0) road["thorn"] = Json{{"power", r.thorn}};
        roads.push_back(road);
    }
    doc["roads"] = roads;
    if (!c.towers.empty()) {
        Json towers = Json::array();
        int k = 0;
        for (const Tower& t : c.towers) {
            towers.push_back(Json{
                {"name", k == 0 ? std::string("archers") : "archers_" + std::to_string(k + 1)},
                {"at", round_point(t.at)},
                {"guards",
                 Json::array({names[static_cast<std::size_t>(t.a)], names[static_cast<std::size_t>(t.b)]})},
                {"power", t.power},
                {"archers", t.archers},
                {"soldiers", 1}});
            ++k;
        }
        doc["towers"] = towers;
    }
    if (recipe.decorations > 0) doc["decorations"] = decorations_of(c, recipe.decorations, decoration_rng);
    // Empty for now: generate_occupation fills in the solver's winning taps once the candidate has
    // passed its checks.
    doc["tips"] = Json::array();
    return doc;
}

// The tutorial's one hint: a tap on the first checkpoint of the intended
// way, which holds the thing the recipe's `target` names ("thorn" and
// "tower": the way's first road has a thorn or is guarded; "first": any).
// The kept level's first tip must be that checkpoint, as the hint says.
std::optional<Json> tutorial_of(const Recipe& recipe, const Candidate& c) {
    // A null Json says that no tutorial is wanted; nullopt says that this candidate cannot carry
    // one. The caller drops the candidate only in the second case.
    if (recipe.tutorial.is_null()) return Json();
    const std::string word = recipe.tutorial.value("target", "");
    if (word != "first" && word != "thorn" && word != "tower" &&
        thing_words().find(word) == thing_words().end())
        throw engine::SceneError("recipe: tutorial.target: not a thing: " + word);
    if (c.way.size() < 2) return std::nullopt;
    const std::vector<std::string> names = names_of(c);
    return Json{{"hints", Json::array({"guideTap"})},
                {"targets", Json::array({Json::array({names[static_cast<std::size_t>(c.way[1])]})})},
                {"texts", Json::array({recipe.tutorial.value("text", "")})},
                {"steps", 1}};
}

// The small allowance keeps values on the edge inside despite rounding: 1.0 - 0.9 comes out a
// shade below 0.1 and still meets a band that starts at 0.1.
bool in_band(const std::pair<double, double>& band, double v) {
    return v >= band.first - 1e-9 && v <= band.second + 1e-9;
}

bool measures_in_band(const Recipe& recipe, const measures::LevelMeasures& m, std::string& why) {
    // Difficulty is the share of random play that does not win: a random_win of 0.3 gives 0.7. The
    // tests below stop at the first failure, and `why` names that one alone.
    const double difficulty = 1.0 - m.random_win;
    if (m.winning_orders == 0) {
        why = "no win";
        return false;
    }
    if (!in_band(recipe.difficulty, difficulty)) {
        why = "difficulty " + std::to_string(difficulty);
        return false;
    }
    // The measures a recipe may set a band for, by the name it uses. A new one must be added here
    // before a recipe can name it.
    const std::map<std::string, double> values{
        {"play_orders", m.play_orders},           {"winning_orders", m.winning_orders},
        {"shortest_win", m.shortest_win},         {"dead_first_moves", m.dead_first_moves},
        {"critical_choices", m.critical_choices}, {"random_win", m.random_win}};
    for (const auto& [key, band] : recipe.measures) {
        const auto v = values.find(key);
        if (v == values.end()) throw engine::SceneError("recipe: measures." + key + ": not a measure");
        if (!in_band(band, v->second)) {
            why = key + " " + std::to_string(v->second);
            return false;
        }
    }
    if (m.play_orders > recipe.max_orders) {
        why = "too many orders";
        return false;
    }
    return true;
}

// A work_dir from the options is created when needed and left in place. Without one a fresh
// temporary folder is made, which generate_occupation removes at the end.
std::filesystem::path work_folder(const GeneratorOptions& options) {
    if (!options.work_dir.empty()) {
        std::filesystem::create_directories(options.work_dir);
        return options.work_dir;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "occupation-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X in place, so afterwards `pattern` is the
    // path of the new folder.
    if (mkdtemp(pattern.data()) == nullptr)
        throw engine::SceneError("cannot make a folder for the candidates");
    return pattern;
}

}  // namespace

// Each draw passes a row of sieves, the cheap ones first: the layout, the model, the level reader,
// the real solver, the band, the hint and a replay of the stored tips. The first to pass them all
// is kept and ends the loop. `candidates` counts those that got past the model, while not_winnable
// and out_of_band tell where later ones fell. A recipe that read_recipe refuses returns before any
// folder is made.
Generated generate_occupation(const Json& recipe_doc, std::uint64_t seed, const GeneratorOptions& options) {
    Generated out;
    Recipe recipe;
    try {
        recipe = read_recipe(recipe_doc);
    } catch (const engine::SceneError& e) {
        out.why_none = e.what();
        return out;
    }
    const std::string name = recipe_doc.value("level", std::string("map_0_candidate"));
    const std::filesystem::path folder = work_folder(options);
    const std::filesystem::path file = folder / (name + ".json");
    solver::SolverOptions solver_options;
    solver_options.content_dir = options.content_dir;
    // One parse of the content for every candidate's runs.
    solver_options.content_cache = std::make_shared<engine::ContentCache>();
    int laid_out = 0;
    // Draws that fail the layout or the model do not count as candidates, so a second limit is
    // needed: with max_candidates 20 the loop ends after 1000 draws at the latest.
    for (int k = 0; k < options.max_candidates * 50 && out.candidates < options.max_candidates; ++k) {
        // The stream depends on the seed and k alone, so draw k gives the same candidate however
        // many numbers the earlier draws used.
        Random rng(seed, static_cast<std::uint64_t>(k));
        std::optional<Candidate> candidate = make_candidate(recipe, rng);
        if (!candidate) continue;
        ++laid_out;
        // The model's screen: winnable and near the band.
        const Model model = model_of(recipe, *candidate);
        solver::Solution modelled;
        if (!occupation::model_solve(model, 4 * recipe.max_orders + 50, modelled)) continue;
        const measures::LevelMeasures guess = solver::measures_of(modelled, name);
        std::string why;
        Recipe loose = recipe;
        // The model only has to come near: a band of [0.5, 0.7] is widened to [0.42, 0.78], the
        // recipe's other measures are dropped and twice the orders are let through. The strict
        // test is made later, on the real solver's measures.
        loose.difficulty = {recipe.difficulty.first - 0.08, recipe.difficulty.second + 0.08};
        loose.measures.clear();
        loose.max_orders = 2 * recipe.max_orders;
        if (!measures_in_band(loose, guess, why)) continue;

        ++out.candidates;
        // Without a skin in the recipe, the seed picks one of three: seed 7 gives skin 1. It does
        // not change from one candidate to the next.
        const int skin = recipe.boss_skin >= 0 ? recipe.boss_skin : static_cast<int>(seed % 3);
        Json doc = document_of(recipe, *candidate, skin,
                               Random(seed ^ 0xDEC0DEC0ull, static_cast<std::uint64_t>(k)));
        const std::optional<Json> tutorial = tutorial_of(recipe, *candidate);
        if (!tutorial) continue;
        if (!tutorial->is_null()) doc["tutorial"] = *tutorial;
        {
            // The block closes the stream, and so writes out what it still holds, before
            // read_level_file opens the same file. Each candidate overwrites the one before.
            std::ofstream written(file);
            written << level_text(doc);
        }
        LevelFile level;
        try {
            level = read_level_file(file, file.string());
        } catch (const engine::SceneError& e) {
            if (options.verbose) std::cerr << name << " candidate " << k << ": refused: " << e.what() << "\n";
            // A level the reader refuses counts as not winnable, as does one whose run has a
            // fault.
            ++out.not_winnable;
            continue;
        }
        const solver::Solution found = solver::solve(file, level, solver_options);
        if (!found.fault.empty()) {
            if (options.verbose) std::cerr << name << " candidate " << k << ": " << found.fault << "\n";
            ++out.not_winnable;
            continue;
        }
        measures::LevelMeasures m = solver::measures_of(found, name);
        if (!found.tips) {
            if (options.verbose) std::cerr << name << " candidate " << k << ": no win\n";
            ++out.not_winnable;
            continue;
        }
        if (!measures_in_band(recipe, m, why)) {
            if (options.verbose)
                std::cerr << name << " candidate " << k << ": out of band (" << why << "; model "
                          << 1.0 - guess.random_win << ")\n";
            ++out.out_of_band;
            continue;
        }
        // The hint points at way[1], but the solver is free to find a win that begins elsewhere.
        // Such a level would teach one tap and advise another, so it is dropped and counted as out
        // of band.
        if (!tutorial->is_null() && found.tips->front() != (*tutorial)["targets"][0][0].get<std::string>()) {
            if (options.verbose)
                std::cerr << name << " candidate " << k << ": the hint is not the first tip\n";
            ++out.out_of_band;
            continue;
        }
        doc["tips"] = *found.tips;
        // The tips must win as written: the file is read back once more.
        {
            std::ofstream written(file);
            written << level_text(doc);
        }
        // The replay uses the tips as read from the file, not those in `found`, so it also covers
        // the way they were written and parsed.
        const LevelFile kept = read_level_file(file, file.string());
        const solver::TapOutcome own = solver::play_taps(file, kept, kept.tips, solver_options, true);
        if (!own.won) {
            ++out.not_winnable;
            continue;
        }
        out.level = doc;
        out.measures = m;
        if (options.verbose) std::cerr << name << ": kept candidate " << k << "\n";
        break;
    }
    // The file goes first, because remove deletes a folder only when it is empty. A folder the
    // caller named is left standing.
    std::filesystem::remove(file);
    if (options.work_dir.empty()) std::filesystem::remove(folder);
    if (!out.level) {
        // Tells a recipe that asks for more than the map can hold from one whose levels were laid
        // out but failed a later test.
        out.why_none = laid_out == 0 ? "no candidate could be laid out on the map"
                                     : "no candidate was winnable within the band";
    }
    return out;
}

}  // namespace Quillon::generator

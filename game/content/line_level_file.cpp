/*
 * Checks a line-mode level and completes it with what the file may leave out, such as names and
 * the grid's node counts. One checker object runs its stages in a fixed order over the level it
 * was given; accepted walls, the hero and accepted items are kept as boxes, and later stages
 * measure their own objects against them. Each refusal goes through one failing call, and guards
 * around stages and single objects let the rest go on when faults are being collected. The lookups
 * at the end serve both the checks and other callers, and the two readers differ in whether they
 * collect faults.
 */
#include "game/content/line_level_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "game/content/level_checks.h"
#include "game/content/level_geometry.h"
#include "game/content/line_level_geometry.h"

namespace Quillon {
namespace {

namespace geometry = line_level_geometry;
using engine::json::Path;
using level_checks::number_text;

// The most nodes along one side that the path-finding grid takes.
constexpr int kMaximumNodes = 1024;

// Something on the map that the hero, the items and the ropes must keep clear of.
struct Placed {
    std::string what;  // "the hero", "item guard"
    // May be rotated, as walls are, so overlaps are tested on oriented boxes and not on plain
    // bounds.
    engine::OrientedBox box;
};

// With `faults` every check goes on past what it refuses, as the default
// mode's does (level_file.cpp): each object's checks are guarded, and what
// lacks a place or was refused is left out of the checks that measure it.
class LineLevelCheck {
  public:
    LineLevelCheck(LineLevelFile& level, std::string_view file, level_checks::Faults* faults)
        : level_(level), file_(file), faults_(faults) {}

    // The stages build on one another. The grid comes first because place() needs its size; the
    // hero comes before the walls, which are then tested against it; items need both; lights are
    // measured against the hero and items, and ropes against those too. The solution needs to know
    // which ropes were refused, and the decorations stay clear of everything placed before them.
    void run() {
        mission_read_ =
            guarded([&] { level_.mission_type = level_checks::mission_of(level_.mission, file_); });
        guarded([&] { level_.season_type = level_checks::season_of(level_.season, file_); });
        // Not guarded: without the grid no place can be checked.
        grid();
        for (void (LineLevelCheck::*stage)() :
             {&LineLevelCheck::hero, &LineLevelCheck::walls, &LineLevelCheck::items, &LineLevelCheck::lights,
              &LineLevelCheck::ropes, &LineLevelCheck::marshal_points, &LineLevelCheck::mission,
              &LineLevelCheck::boss_line, &LineLevelCheck::chase_speed, &LineLevelCheck::tutorial,
              &LineLevelCheck::solution, &LineLevelCheck::decorations})
            guarded([&] { (this->*stage)(); });
    }

  private:
    // The result tells whether the check got through, which run() and ropes() store for later
    // stages.
    template <class Check>
    bool guarded(Check&& check) {
        return level_checks::guarded(faults_, check);
    }

    void boss_line() {
        // A mark has no size, so only its point has to be on the map, and it may lie outside the
        // grid.
        if (level_.boss_line && !geometry::on_map(*level_.boss_line, {})) {
            fail("boss_line", "lies outside the map" + map_size());
        }
    }

    void chase_speed() {
        // Written as a negated comparison so that a value that is not a number is refused too.
        if (!(level_.chase_speed > 0.0f)) fail("chase_speed", "must be more than 0");
    }

    // A step's target is a drag between two lights, or a tap on a light or a marshal point.
    void tutorial() {
        if (!level_.tutorial) return;
        level_checks::check_tutorial(*level_.tutorial, file_);
        level_checks::for_each_tutorial_target(
            *level_.tutorial, [this](const std::string& where, const std::vector<std::string>& target) {
                // Guarded for each target, so a wrong name in one step does not hide those in
                // later steps. Within a target the first wrong name ends the check.
                guarded([&] {
                    for (const std::string& name : target) {
                        if (level_.find_light(name) != nullptr) continue;
                        // Marshal points count only for a tap; a drag needs a light at both ends.
                        if (target.size() == 1 && level_.find_marshal_point(name) != nullptr) continue;
                        fail(where, target.size() == 1 ? "no light or marshal point named \"" + name + "\""
                                                       : "no light named \"" + name + "\"");
                    }
                });
            });
    }

    // Never returns, and the checks rely on it: they read an optional value right after failing on
    // its absence.
    [[noreturn]] void fail(const Path& where, const std::string& what) const {
        level_checks::fail(file_, where, what);
    }

    static std::string map_size() {
        char size[64];
        std::snprintf(size, sizeof size, " (%.2f x %.2f units around the origin)",
                      static_cast<double>(level_geometry::kMapWidth),
                      static_cast<double>(level_geometry::kMapHeight));
        return size;
    }

    // A position that must be given, on the map, on the grid and clear of the walls.
    engine::Vec2 place(const std::optional<engine::Vec2>& at, engine::Vec2 size, const Path& where) {
        // The order matters: the position is read by the tests below, so a missing one has to be
        // refused first.
        if (!at) fail(where, "the position \"at\" is missing");
        if (!geometry::on_map(*at, size)) fail(where, "lies outside the map" + map_size());
        const engine::Vec2 half = grid_size_ * 0.5f;
        const engine::Vec2 c = level_.grid.center;
        // The map test takes the object's size into account, but here only the centre counts, with
        // the border included. For a grid 6 units wide centred on x = 1, the centre may lie from
        // -2 to 4.
        if (at->x < c.x - half.x || at->x > c.x + half.x || at->y < c.y - half.y || at->y > c.y + half.y) {
            fail(where, "lies outside the grid");
        }
        return *at;
    }

    // Names end up in object paths, where "/" parts and "#" counts.
    void check_name_characters(const std::string& name, const Path& where) const {
        if (name.find_first_of("/#") != std::string::npos) fail(where, "a name may not hold \"/\" or \"#\"");
    }

    void keep_clear_of_walls(const engine::OrientedBox& box, const Path& where) const {
        for (const Placed& wall : walls_) {
            if (engine::overlap(box, wall.box)) fail(where, "overlaps " + wall.what);
        }
    }

    // The node counts come either straight from "width" and "depth" or from an area divided by the
    // node size; with neither given, the area is the whole map. Both ways end in the same range
    // test and leave nodes_x and nodes_y filled in.
    void grid() {
        LineLevelGrid& grid = level_.grid;
        // The first half also refuses a size that is not a number, which would otherwise spoil the
        // divisions below.
        if (!(grid.node_size > 0.0f) || grid.node_size > geometry::kMaximumNodeSize) {
            fail("grid.node_size", "must be more than 0 and at most " +
                                       number_text(geometry::kMaximumNodeSize) +
                                       ", so that a path ending less than 0.5 from a target tells if it "
                                       "is reachable");
        }
        if (grid.area && (grid.width || grid.depth)) {
            fail("grid", "give either \"area\" (world units) or \"width\" and \"depth\" (nodes)");
        }
        // Together with the test above, this leaves three cases: both counts, an area, or nothing.
        // That is why only the width is asked about next.
        if (grid.width.has_value() != grid.depth.has_value())
            fail("grid", "give both \"width\" and \"depth\"");
        if (grid.width) {
            grid.nodes_x = *grid.width;
            grid.nodes_y = *grid.depth;
        } else {
            const engine::Vec2 area =
                grid.area.value_or(engine::Vec2{level_geometry::kMapWidth, level_geometry::kMapHeight});
            if (!(area.x > 0.0f) || !(area.y > 0.0f)) fail("grid.area", "must be more than 0 each way");
            // Whole nodes only: the grid never reaches past the area it was given.
            // Counted as floats first: a tiny node size gives more nodes than an int holds.
            const float nodes_x = std::floor(area.x / grid.node_size + 1e-3f);
            // The added thousandth makes up for rounding in the division: an area of 6 with nodes
            // of 0.1 still gives 60 if the quotient comes out as 59.9999. A true remainder is
            // dropped: 6.25 with nodes of 0.5 is 12.5 and gives 12.
            const float nodes_y = std::floor(area.y / grid.node_size + 1e-3f);
            // Has to come before the casts, since turning a float too large for an int into one is
            // undefined. The negated form refuses what is not a number as well.
            if (!(nodes_x <= kMaximumNodes) || !(nodes_y <= kMaximumNodes)) {
                fail("grid", "would have " + number_text(nodes_x) + " x " + number_text(nodes_y) +
                                 " nodes; each side takes 1 to " + std::to_string(kMaximumNodes));
            }
            grid.nodes_x = static_cast<int>(nodes_x);
            grid.nodes_y = static_cast<int>(nodes_y);
        }
        // Catches counts given as zero, negative or too large, and also an area smaller than one
        // node, which was rounded down to 0.
        if (grid.nodes_x < 1 || grid.nodes_x > kMaximumNodes || grid.nodes_y < 1 ||
            grid.nodes_y > kMaximumNodes) {
            fail("grid", "has " + std::to_string(grid.nodes_x) + " x " + std::to_string(grid.nodes_y) +
                             " nodes; each side takes 1 to " + std::to_string(kMaximumNodes));
        }
        // Taken from the whole nodes and not from the area, so it may be the smaller of the two:
        // 12 nodes of 0.5 cover 6 units of an area of 6.25.
        grid_size_ =
            engine::Vec2{static_cast<float>(grid.nodes_x), static_cast<float>(grid.nodes_y)} * grid.node_size;
    }

    void hero() {
        const engine::Vec2 at = place(level_.hero.at, geometry::kHeroSize, "hero");
        level_checks::check_squad(level_.hero.soldiers, file_, "hero.soldiers");
        // Reached only when the place and the squad were both accepted. It must stay the first
        // entry, since walls() takes the front of the list for the hero.
        placed_.push_back({"the hero", geometry::box_at(at, geometry::kHeroSize)});
    }

    void walls() {
        for (std::size_t i = 0; i < level_.walls.size(); ++i) {
            // Guarded one by one, so a refused wall is left out of `walls_` while the others still
            // count. Walls do not go through place(): they may reach past the map or the grid and
            // may overlap one another.
            guarded([&] {
                const LineLevelWall& wall = level_.walls[i];
                const Path where = Path("walls")[i];
                if (!wall.at) fail(where, "the position \"at\" is missing");
                if (!wall.size) fail(where, "the \"size\" is missing");
                if (!(wall.size->x > 0.0f) || !(wall.size->y > 0.0f))
                    fail(where.member("size"), "must be more than 0");
                // An angle that is not finite would give a box that no overlap test can measure.
                if (!std::isfinite(wall.rotation))
                    fail(where.member("rotation"), "must be a number of degrees");
                walls_.push_back({where.text(), geometry::box_at(*wall.at, *wall.size, wall.rotation)});
            });
        }
        // The hero is the first thing placed, when its place was accepted.
        if (!placed_.empty()) keep_clear_of_walls(placed_.front().box, "hero");
    }

    void items() {
        // Starts with "player", so no item can take that name.
        std::set<std::string> taken{"player"};
        std::map<std::string, int> unnamed;
        for (std::size_t i = 0; i < level_.items.size(); ++i) guarded([&] { check_item(i, taken, unnamed); });
    }

    void check_item(std::size_t i, std::set<std::string>& taken, std::map<std::string, int>& unnamed) {
        LineLevelItem& thing = level_.items[i];
        const Path where = Path("items")[i];
        // Adds up how many kinds are set; both none and several are refused.
        const int things = thing.enemy.has_value() + thing.boss.has_value() + thing.prop.has_value() +
                           thing.captive.has_value() + thing.princess.has_value();
        if (things != 1) {
            fail(where.named(thing.name), "an item is exactly one of enemy, boss, prop, captive or princess");
        }
        check_name_characters(thing.name, where);
        if (thing.name.empty()) {
            // Named after the kind: "enemy", then "enemy_2", ...
            const std::string kind = thing.kind();
            // Counted for each kind and skipping names already taken. With an item named "enemy_2"
            // listed first, two unnamed enemies become "enemy" and "enemy_3". A name given later
            // in the file that equals one made up here is refused, so the order of the items
            // matters.
            int& count = unnamed[kind];
            do {
                thing.name = ++count == 1 ? kind : kind + "_" + std::to_string(count);
            } while (taken.count(thing.name) != 0);
        } else if (taken.count(thing.name) != 0) {
            fail(where, "the name \"" + thing.name + "\" is taken");
        }
        // Taken before the remaining checks, so an item refused further down still holds its name
        // against later ones.
        taken.insert(thing.name);
        const Path here = where.named(thing.name);
        if (thing.enemy) level_checks::check_enemy(*thing.enemy, file_, where.member("enemy"));
        if (thing.prop) level_checks::read_prop_type(*thing.prop, file_, where.member("prop"));
        const engine::OrientedBox box =
            geometry::box_at(place(thing.at, thing.box_size(), here), thing.box_size());
        keep_clear_of_walls(box, here);
        for (const Placed& other : placed_) {
            if (engine::overlap(box, other.box)) fail(here, "overlaps " + other.what);
        }
        // Added last, so a refused item causes no further overlap faults in the items, lights,
        // ropes or decorations.
        placed_.push_back({"item " + thing.name, box});
    }

    void lights() {
        std::set<std::string> seen;
        // Kept only for this stage, to compare the lights with one another; ropes look up the
        // places in the level itself.
        std::vector<Placed> lights;
        for (std::size_t i = 0; i < level_.lights.size(); ++i) guarded([&] { check_light(i, seen, lights); });
    }

    void check_light(std::size_t i, std::set<std::string>& seen, std::vector<Placed>& lights) {
        const LineLevelLight& light = level_.lights[i];
        const Path where = Path("lights")[i];
        if (light.name.empty()) fail(where, "the name is missing");
        check_name_characters(light.name, where);
        // The name counts as used even if the light is refused below.
        if (!seen.insert(light.name).second) fail(where, "a second light named \"" + light.name + "\"");
        const Path here = where.named(light.name);
        const engine::OrientedBox box =
            geometry::box_at(place(light.at, geometry::kLightSize, here), geometry::kLightSize);
        // A rope hanging from this light would touch what its box touches.
        for (const Placed& other : placed_) {
            if (engine::overlap(box, other.box)) fail(here, "overlaps " + other.what);
        }
        for (const Placed& other : lights) {
            if (engine::overlap(box, other.box)) fail(here, "overlaps " + other.what);
        }
        lights.push_back({"light " + light.name, box});
    }

    void require_light(const Path& where, const std::string& name) const {
        if (name.empty()) fail(where, "a light name is missing");
        if (level_.find_light(name) == nullptr) fail(where, "no light named \"" + name + "\"");
    }

    void ropes() {
        // Outside the loop's guards, so a level without ropes ends this stage at once.
        if (level_.ropes.empty()) fail("ropes", "a line level needs a rope to move");
        std::set<std::string> seen;
        std::map<std::string, std::string> held;  // light -> rope
        for (std::size_t i = 0; i < level_.ropes.size(); ++i) {
            // Remembered by index, since a refused rope may have no usable name. A single entry
            // makes solution() skip its moves.
            if (!guarded([&] { check_rope(i, seen, held); })) refused_ropes_.insert(i);
        }
    }

    void check_rope(std::size_t i, std::set<std::string>& seen, std::map<std::string, std::string>& held) {
        const LineLevelRope& rope = level_.ropes[i];
        const Path where = Path("ropes")[i];
        if (rope.name.empty()) fail(where, "the name is missing");
        check_name_characters(rope.name, where);
        if (!seen.insert(rope.name).second) fail(where, "a second rope named \"" + rope.name + "\"");
        require_light(where.member("from"), rope.from);
        require_light(where.member("to"), rope.to);
        const Path here = where.named(rope.name);
        if (rope.from == rope.to) fail(here, "a rope joins two different lights");
        for (const std::string& end : {rope.from, rope.to}) {
            // emplace leaves an existing entry as it is, so `it->second` still names the rope that
            // came first. A rope refused later in this check keeps the lights it has claimed, and
            // others hung there are reported too.
            if (const auto [it, fresh] = held.emplace(end, rope.name); !fresh) {
                fail(here, "light " + end + " already holds rope " + it->second +
                               "; a light holds one rope at most");
            }
        }
        check_rope_lies_clear(rope.from, rope.to, here);
    }

    // A rope laid across the hero or an item is grey from the start and
    // closes the grid over what it touches.
    void check_rope_lies_clear(const std::string& from, const std::string& to, const Path& where) const {
        // A light without a place is that light's fault.
        if (!light_place(from) || !light_place(to)) return;
        // Measures the box of the rope as it will be laid between the two lights, not a bare line
        // between their centres.
        const geometry::RopePlacement placed = geometry::place_rope(*light_place(from), *light_place(to));
        const engine::OrientedBox box = geometry::rope_box(placed);
        for (const Placed& other : placed_) {
            if (engine::overlap(box, other.box)) fail(where, "lies across " + other.what);
        }
    }

    // The place of the light named `name`, when there is one with a place.
    const std::optional<engine::Vec2>& light_place(const std::string& name) const {
        // Static because a reference to it is returned. Both branches below are const objects of
        // one type, so no temporary copy is made that would end with the call.
        static const std::optional<engine::Vec2> nowhere;
        const LineLevelLight* light = level_.find_light(name);
        return light != nullptr ? light->at : nowhere;
    }

    void marshal_points() {
        std::set<std::string> seen;
        for (std::size_t i = 0; i < level_.marshal_points.size(); ++i)
            guarded([&] { check_marshal_point(i, seen); });
    }

    void check_marshal_point(std::size_t i, std::set<std::string>& seen) {
        LineLevelMarshalPoint& point = level_.marshal_points[i];
        const Path where = Path("marshal_points")[i];
        // Numbered by place in the list, from 0: an unnamed third point becomes "point_2". No free
        // number is sought as for items, so if that name is already used the point is refused.
        if (point.name.empty()) point.name = "point_" + std::to_string(i);
        check_name_characters(point.name, where);
        if (!seen.insert(point.name).second)
            fail(where, "a second marshal point named \"" + point.name + "\"");
        const Path here = where.named(point.name);
        keep_clear_of_walls(
            geometry::box_at(place(point.at, geometry::kMarshalPointSize, here), geometry::kMarshalPointSize),
            here);
    }

    // Scenery stays on the map and off the hero, the items with their
    // plates, the lights, the marshal points, the walls and the ropes as
    // laid; it may lie under the HUD, and spots may overlap one another.
    void decorations() {
        // Gathers everything a spot must avoid, once for all the spots.
        std::vector<Placed> taken;
        for (const Placed& thing : placed_) {
            // The thing's power plate stands above it: about a unit wide, to 1.5 above its centre.
            const engine::Bounds b = thing.box.bounds();
            const engine::Vec2 c = thing.box.center;
            // Widens the box only where the plate reaches further. An item of 0.6 by 0.6 at (2, 1)
            // spans x 1.7 to 2.3 and y 0.7 to 1.3; with its plate that becomes x 1.5 to 2.5 and y
            // 0.7 to 2.5, a box of 1 by 1.8 around (2, 1.6).
            const engine::Bounds reach{{std::min(b.min.x, c.x - 0.5f), b.min.y},
                                       {std::max(b.max.x, c.x + 0.5f), std::max(b.max.y, c.y + 1.5f)}};
            taken.push_back(
                {thing.what, geometry::box_at((reach.min + reach.max) * 0.5f, reach.max - reach.min)});
        }
        // Lights and marshal points are read from the level, so one refused for another reason
        // still keeps scenery away as long as it has a place.
        for (const LineLevelLight& light : level_.lights)
            if (light.at)
                taken.push_back({"light " + light.name, geometry::box_at(*light.at, geometry::kLightSize)});
        for (const LineLevelMarshalPoint& point : level_.marshal_points)
            if (point.at)
                taken.push_back({"marshal point " + point.name,
                                 geometry::box_at(*point.at, geometry::kMarshalPointSize)});
        for (const Placed& wall : walls_) taken.push_back(wall);
        for (const LineLevelRope& rope : level_.ropes) {
            // Without both places the rope cannot be laid, so there is nothing to keep clear of.
            if (!light_place(rope.from) || !light_place(rope.to)) continue;
            const geometry::RopePlacement placed =
                geometry::place_rope(*light_place(rope.from), *light_place(rope.to));
            taken.push_back({"rope " + rope.name, geometry::rope_box(placed)});
        }
        for (std::size_t i = 0; i < level_.decorations.size(); ++i)
            guarded([&] { check_decoration(i, taken); });
    }

    void check_decoration(std::size_t i, const std::vector<Placed>& taken) {
        const Path where = Path("decorations")[i];
        const std::optional<engine::Vec2>& at = level_.decorations[i].at;
        if (!at) fail(where, "the position \"at\" is missing");
        const engine::Bounds r = level_geometry::kDecorationReach;
        // Added to the messages because a spot covers more than its point, and its place alone
        // would not explain the fault.
        const std::string reach = " (a spot covers x " + number_text(r.min.x) + " to " +
                                  number_text(r.max.x) + ", y " + number_text(r.min.y) + " to " +
                                  number_text(r.max.y) + " around its place)";
        if (!level_geometry::decoration_on_map(*at)) fail(where, "reaches off the map" + reach);
        const engine::OrientedBox spot = level_geometry::decoration_box(*at);
        for (const Placed& thing : taken)
            if (engine::overlap(spot, thing.box)) fail(where, "overlaps " + thing.what + reach);
    }

    void mission() {
        int bosses = 0, enemies = 0, princesses = 0;
        for (const LineLevelItem& thing : level_.items) {
            bosses += thing.boss.has_value();
            // A boss counts as an enemy too, so a level whose only opponent is a boss meets FIGHT.
            // Refused items are counted as well, so a fault in the only princess is not followed
            // by one about a missing princess.
            enemies += thing.enemy.has_value() + thing.boss.has_value();
            princesses += thing.princess.has_value();
        }
        // Guarded on its own, so a second boss does not hide a fault in what the mission needs.
        guarded([&] {
            if (bosses > 1) fail("items", "a level has at most one boss");
        });
        // An unknown mission has been refused: what it needs is not known.
        if (!mission_read_) return;
        if (level_.mission_type == MissionType::BOSS && bosses == 0) fail("mission", "BOSS needs a boss");
        if (level_.mission_type == MissionType::FIGHT && enemies == 0)
            fail("mission", "FIGHT needs an enemy");
        if (level_.mission_type == MissionType::SAVE && princesses == 0)
            fail("mission", "SAVE needs a princess");
    }

    // Plays the moves on the ropes as the file lays them: each presses a
    // light that holds a rope and releases over one that holds none.
    void solution() {
        // Only follows which light holds which rope. Whether the moves really win the level is not
        // judged here.
        if (level_.solution.empty()) fail("solution", "list the rope moves that win the level");
        // While a rope is refused the moves cannot be played as meant.
        if (!refused_ropes_.empty()) return;
        std::map<std::string, std::string> held;  // light -> rope
        for (const LineLevelRope& rope : level_.ropes) {
            // A rope is entered under both its lights, and a move changes just one of the two
            // entries.
            held[rope.from] = rope.name;
            held[rope.to] = rope.name;
        }
        for (std::size_t i = 0; i < level_.solution.size(); ++i) {
            const RopeMove& move = level_.solution[i];
            const Path where = Path("solution")[i];
            require_light(where[0], move[0]);
            require_light(where[1], move[1]);
            const auto pressed = held.find(move[0]);
            if (pressed == held.end()) fail(where, "light " + move[0] + " holds no rope to move");
            // Copied before the erase, which ends the life of the entry it is read from.
            const std::string rope = pressed->second;
            // The light let go is free for later moves. With a rope on A and B and nothing on C,
            // the moves A to C and then B to A both pass, while A to B as the first move is
            // refused because B still holds the rope's other end.
            held.erase(pressed);
            if (const auto over = held.find(move[1]); over != held.end()) {
                fail(where, "light " + move[1] + " already holds rope " + over->second);
            }
            held[move[1]] = rope;
        }
    }

    // Written to as well as read: the mission, season, node counts and missing names are filled in
    // here, so the level must outlive the checker.
    LineLevelFile& level_;
    std::string file_;
    level_checks::Faults* faults_;
    // Stays false when the mission's name was refused, and mission() then skips what depends on
    // it.
    bool mission_read_ = false;
    std::set<std::size_t> refused_ropes_;
    // In world units, set by grid() and read by place(), so no place can be tested before the grid
    // is accepted.
    engine::Vec2 grid_size_;
    std::vector<Placed> walls_;   // those accepted, "walls[2]"
    std::vector<Placed> placed_;  // the hero, then the items (those accepted)
};

}  // namespace

Indication_plate_type LineLevelItem::plate_type() const {
    if (enemy || boss) return Indication_plate_type::ENEMY;
    if (prop) return Indication_plate_type::PROP;
    // Captives and princesses, the two kinds left over.
    return Indication_plate_type::OWN;
}

engine::Vec2 LineLevelItem::box_size() const {
    return enemy || boss ? geometry::kEnemySize : geometry::kItemSize;
}

// The result also starts the names made up for unnamed items, so changing a word here changes
// object names. An item with no kind set would come out as "princess"; the check refuses such an
// item before asking.
const char* LineLevelItem::kind() const {
    if (enemy) return "enemy";
    if (boss) return "boss";
    if (prop) return "prop";
    if (captive) return "captive";
    return "princess";
}

// The pointer leads into the level's own list and holds only while that list is unchanged. The
// same goes for the two lookups below.
const LineLevelLight* LineLevelFile::find_light(std::string_view name) const {
    for (const LineLevelLight& light : lights) {
        if (light.name == name) return &light;
    }
    return nullptr;
}

const LineLevelMarshalPoint* LineLevelFile::find_marshal_point(std::string_view name) const {
    for (const LineLevelMarshalPoint& point : marshal_points) {
        if (point.name == name) return &point;
    }
    return nullptr;
}

// Either end counts. A checked level has at most one rope on a light, so the first match is the
// only one.
const LineLevelRope* LineLevelFile::rope_at(std::string_view light) const {
    for (const LineLevelRope& rope : ropes) {
        if (rope.from == light || rope.to == light) return &rope;
    }
    return nullptr;
}

LineLevelFile read_line_level(const engine::json::Json& document, std::string_view file) {
    // Reads the result without a test, since no list for faults is passed; the overload below
    // hands the optional on to its caller instead.
    return *level_checks::read_checked<LineLevelFile, LineLevelCheck>(document, file);
}

std::optional<LineLevelFile> read_line_level(const engine::json::Json& document, std::string_view file,
                                             std::vector<std::string>& faults) {
    return level_checks::read_checked<LineLevelFile, LineLevelCheck>(document, file, &faults);
}

}  // namespace Quillon

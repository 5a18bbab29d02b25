/*
 * Turns a JSON document into a default-mode level and refuses one the game could not play as
 * written. Both read_level functions hand the record and LevelCheck to level_checks::read_checked;
 * LevelCheck's run then takes the level through its stages, from the names to the decorations.
 * Fields read earlier feed later stages: the mission type, and the sets of refused checkpoints and
 * roads that keep one mistake from being reported twice. Without a fault list the first fault is
 * thrown; with one, guarded steps note theirs and go on. LevelCheckPoint::type and LevelFile::find
 * serve the checks as well as users of the finished level.
 */
#include "game/content/level_file.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "game/content/level_checks.h"
#include "game/content/level_geometry.h"
#include "game/content/level_thorn_roads.h"

namespace Quillon {
namespace {

using engine::json::Path;
using level_checks::number_text;

// With `faults` every check goes on past what it refuses: each object's
// checks are guarded, a later check skips what an earlier one refused when
// it would only repeat it, and what lacks a place is left out of the checks
// that measure it.
class LevelCheck {
  public:
    // The level and the fault list are held by reference and pointer and must outlive the check;
    // the file name is copied.
    LevelCheck(LevelFile& level, std::string_view file, level_checks::Faults* faults)
        : level_(level), file_(file), faults_(faults) {}

    // The order matters: names sets mission_read_ for mission, and roads fills refused_roads_ for
    // thorn_roads and tips. The guard around a stage catches what the stage does not guard itself,
    // so a fault in the hero still lets the roads be checked.
    void run() {
        for (void (LevelCheck::*stage)() :
             {&LevelCheck::names, &LevelCheck::check_points, &LevelCheck::hero, &LevelCheck::roads,
              &LevelCheck::thorn_roads, &LevelCheck::towers, &LevelCheck::tips, &LevelCheck::mission,
              &LevelCheck::tutorial, &LevelCheck::decorations})
            guarded([&] { (this->*stage)(); });
    }

  private:
    // Does not return, and the checks lean on that: code after a failed test goes on to
    // dereference the optional or pointer that was tested.
    [[noreturn]] void fail(const Path& where, const std::string& what) const {
        level_checks::fail(file_, where, what);
    }

    // Gives false when the check was refused and its fault noted, which callers use to remember
    // the refused object. Without a fault list the exception passes through and no caller gets to
    // act on the result.
    template <class Check>
    bool guarded(Check&& check) {
        return level_checks::guarded(faults_, check);
    }

    // The place of the checkpoint named `name`, when there is one with a place.
    const std::optional<engine::Vec2>& place_of(const std::string& name) const {
        // The result is a reference, so an unknown name needs an empty optional that outlives the
        // call.
        static const std::optional<engine::Vec2> nowhere;
        const LevelCheckPoint* point = level_.find(name);
        return point != nullptr ? point->at : nowhere;
    }
    // Whether both ends of a road name checkpoints with places.
    bool placed(const LevelRoad& road) const { return place_of(road.from) && place_of(road.to); }

    // The position of the first checkpoint with this name, or -1. With duplicate names this is the
    // same checkpoint that LevelFile::find gives, so indexes and pointers agree.
    int index_of(const std::string& name) const {
        for (std::size_t i = 0; i < level_.checkpoints.size(); ++i) {
            if (level_.checkpoints[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    // After it returns, index_of(name) is 0 or more and find(name) is not null.
    void require_check_point(const Path& where, const std::string& name) const {
        if (name.empty()) fail(where, "a checkpoint name is missing");
        if (index_of(name) < 0) fail(where, "no checkpoint named \"" + name + "\"");
    }

    void names() {
        // The mission has a guard of its own so that the season is still read after an unknown
        // mission.
        mission_read_ =
            guarded([&] { level_.mission_type = level_checks::mission_of(level_.mission, file_); });
        level_.season_type = level_checks::season_of(level_.season, file_);
    }

    // Checks the checkpoints one by one, then in pairs. An empty list ends this stage at once, as
    // there is nothing to measure.
    void check_points() {
        if (level_.checkpoints.empty()) fail("checkpoints", "a level needs checkpoints");
        std::set<std::string> seen;
        for (std::size_t i = 0; i < level_.checkpoints.size(); ++i) {
            if (!guarded([&] { check_point(i, seen); })) refused_points_.insert(i);
        }
        for (std::size_t i = 0; i < level_.checkpoints.size(); ++i) {
            // Of two overlapping checkpoints the later one is blamed, and once refused it is not
            // blamed again. If 0, 1 and 2 all overlap, the pair 0-1 refuses 1, 0-2 refuses 2, and
            // 1-2 is skipped: two faults, not three. A refused checkpoint with a place still
            // counts as the earlier one of a pair.
            for (std::size_t j = i + 1; j < level_.checkpoints.size(); ++j) {
                const auto& a = level_.checkpoints[i];
                const auto& b = level_.checkpoints[j];
                if (!a.at || !b.at || refused_points_.count(j) != 0) continue;
                if (engine::overlap(level_geometry::check_point_box(*a.at),
                                    level_geometry::check_point_box(*b.at))) {
                    if (!guarded([&] {
                            fail(Path("checkpoints")[j].named(b.name), "overlaps checkpoint " + a.name);
                        }))
                        refused_points_.insert(j);
                }
            }
        }
    }

    // The name comes first because later faults are reported under it, and the place is required
    // before the map test reads it. The first fault ends the checks of this checkpoint.
    void check_point(std::size_t i, std::set<std::string>& seen) {
        LevelCheckPoint& point = level_.checkpoints[i];
        const Path where = Path("checkpoints")[i];
        if (point.name.empty()) fail(where, "the name is missing");
        if (point.name.find('/') != std::string::npos) fail(where, "a name may not hold \"/\"");
        if (!seen.insert(point.name).second) fail(where, "a second checkpoint named \"" + point.name + "\"");
        if (!point.at) fail(where.named(point.name), "the position \"at\" is missing");
        // Each optional adds 0 or 1: an enemy and a prop on one checkpoint make 2 and are refused,
        // an empty checkpoint makes 0 and passes. type() can name a single kind because of this
        // rule.
        const int things = point.enemy.has_value() + point.dragon.has_value() + point.boss.has_value() +
                           point.prop.has_value() + point.captive.has_value() + point.princess.has_value() +
                           point.machine_switch.has_value();
        if (things > 1) fail(where.named(point.name), "a checkpoint carries at most one thing");
        if (point.enemy) level_checks::check_enemy(*point.enemy, file_, where.member("enemy"));
        // The prop type is not among the fields read from the file; it comes from the text in
        // "type", which is why the checkpoint is not const here.
        if (point.prop) level_checks::read_prop_type(*point.prop, file_, where.member("prop"));
        if (!level_geometry::on_map(*point.at)) {
            char size[64];
            std::snprintf(size, sizeof size, "%.2f x %.2f", static_cast<double>(level_geometry::kMapWidth),
                          static_cast<double>(level_geometry::kMapHeight));
            fail(where.named(point.name),
                 "lies outside the map (" + std::string(size) + " units around the origin)");
        }
    }

    void hero() {
        const LevelHero& hero = level_.hero;
        require_check_point("hero.start", hero.start);
        // find cannot give null here, since the line above has refused a missing or unknown start.
        if (level_.find(hero.start)->type() != CheckPointType::NULL_) {
            fail("hero.start",
                 "the hero starts on an empty checkpoint, and " + hero.start + " holds something");
        }
        // Written as a negated comparison so that a NaN is refused along with zero and negative
        // speeds.
        if (!(hero.moving_speed > 0.0f)) fail("hero.moving_speed", "must be more than 0");
        if (hero.delivery_num < 1) fail("hero.delivery_num", "must be at least 1");
        if (hero.boss_fight_attack_num < 0) fail("hero.boss_fight_attack_num", "may not be negative");
        level_checks::check_squad(hero.soldiers, file_, "hero.soldiers");
    }

    void roads() {
        // The centres of the checkpoints that have a place, and whose each is.
        std::vector<engine::Vec2> centres;
        // Runs parallel to centres and leads back to checkpoint indexes. If checkpoint 1 of 0, 1,
        // 2 has no place, centres holds two points and owners is {0, 2}, so centre 1 belongs to
        // checkpoint 2.
        std::vector<int> owners;
        for (std::size_t i = 0; i < level_.checkpoints.size(); ++i) {
            if (!level_.checkpoints[i].at) continue;
            centres.push_back(*level_.checkpoints[i].at);
            owners.push_back(static_cast<int>(i));
        }
        std::set<std::pair<int, int>> joined;
        for (std::size_t i = 0; i < level_.roads.size(); ++i) {
            if (!guarded([&] { check_road(i, centres, owners, joined); })) refused_roads_.insert(i);
        }
    }

    // A road with an unplaced end returns early without being refused, so it still counts as a
    // road for the tip path. Later stages that measure roads must therefore ask placed()
    // themselves.
    void check_road(std::size_t i, const std::vector<engine::Vec2>& centres, const std::vector<int>& owners,
                    std::set<std::pair<int, int>>& joined) {
        const LevelRoad& road = level_.roads[i];
        const Path where = Path("roads")[i];
        require_check_point(where.member("from"), road.from);
        require_check_point(where.member("to"), road.to);
        // An end without a place is that checkpoint's fault.
        if (!placed(road)) return;
        const Path named = where.named(road.from + " - " + road.to);
        if (road.from == road.to) fail(named, "a road joins two different checkpoints");
        if (road.river && road.thorn) fail(named, "a road carries at most one machine");
        const int a = index_of(road.from);
        const int b = index_of(road.to);
        // The pair is stored with the lower index first, so a road from 5 to 3 and one from 3 to 5
        // both become {3, 5} and the second is refused. The pair is entered before the length is
        // tested, so a repeat of a too short road is still recognised.
        if (!joined.insert({std::min(a, b), std::max(a, b)}).second) {
            fail(named, "a second road between the same checkpoints");
        }
        const auto placement =
            level_geometry::place_road(*level_.checkpoints[a].at, *level_.checkpoints[b].at);
        if (placement.length < level_geometry::kMinimumRoadLength) {
            fail(named, "is " + number_text(placement.length) + " units long; a road needs at least " +
                            number_text(level_geometry::kMinimumRoadLength) +
                            " to show its indicator and machine between its ends");
        }
        // The physics will join what the road touches, so it has to be exactly the two ends. The
        // result indexes centres; the loop below rewrites it in place to checkpoint indexes before
        // comparing it with a and b.
        std::vector<int> touched = level_geometry::check_points_touched(placement, centres);
        std::string others;
        for (int& t : touched) {
            t = owners[t];
            if (t != a && t != b) others += (others.empty() ? "" : ", ") + level_.checkpoints[t].name;
        }
        if (!others.empty())
            fail(named, "also touches checkpoint " + others + "; it must touch only its two ends");
        // With no other checkpoint touched, fewer than two entries means that the road misses at
        // least one of its own ends.
        if (touched.size() < 2) fail(named, "touches fewer than two checkpoints");
    }

    // The hero must have left an open trap before it reaches the checkpoint
    // it walks to, or what waits there starts while it is still walking.
    void thorn_roads() {
        // Refused roads are left out, since a road already found too short, for example, would
        // mostly earn a second complaint about the same length.
        for (std::size_t i = 0; i < level_.roads.size(); ++i) {
            const LevelRoad& road = level_.roads[i];
            if (road.thorn && placed(road) && refused_roads_.count(i) == 0)
                guarded([&] { check_thorn_road(i); });
        }
    }

    // Expects a road whose two ends have places, which thorn_roads has tested; the finds below are
    // dereferenced without a check.
    void check_thorn_road(std::size_t i) {
        const LevelRoad& road = level_.roads[i];
        const level_geometry::ThornWalks walks = level_thorn_roads::open_walks(level_, road);
        const level_geometry::ThornFit fit = level_thorn_roads::fit(level_, road);
        if (fit.fits) return;
        const float length =
            level_geometry::place_road(*level_.find(road.from)->at, *level_.find(road.to)->at).length;
        // Forward is the way from the road's "from" to its "to". The message names the walk that
        // meets the open trap, so the author can see which direction asks for the length.
        std::string walked = walks.forward && walks.backward ? "walked both ways"
                             : walks.forward                 ? "walked from " + road.from + " to " + road.to
                                                             : "walked from " + road.to + " to " + road.from;
        walked += " with the trap open";
        fail(Path("roads")[i].named(road.from + " - " + road.to),
             "is " + rounded(length) + " units long and too short for its thorn: " + walked + ", it needs " +
                 rounded(fit.needed) +
                 " so that the hero has left the trap before it reaches the far checkpoint");
    }

    // Keeps two decimals for messages: 3.14159 becomes 314.159, then 314, then 3.14.
    static std::string rounded(float value) { return number_text(std::round(value * 100.0f) / 100.0f); }

    void towers() {
        std::set<std::string> seen;
        for (std::size_t i = 0; i < level_.towers.size(); ++i) guarded([&] { check_tower(i, seen); });
    }

    // Also stops at the tower's first fault. A tower refused for its missing place stays in the
    // level, and the decorations skip it.
    void check_tower(std::size_t i, std::set<std::string>& seen) {
        const LevelTower& tower = level_.towers[i];
        const Path where = Path("towers")[i];
        if (tower.name.empty()) fail(where, "the name is missing");
        // Towers and checkpoints share one set of names, so a tower may take neither a
        // checkpoint's name nor an earlier tower's.
        if (index_of(tower.name) >= 0 || !seen.insert(tower.name).second) {
            fail(where, "the name \"" + tower.name + "\" is taken");
        }
        if (!tower.at) fail(where.named(tower.name), "the position \"at\" is missing");
        if (tower.guards.size() < 2)
            fail(where.member("guards"), "a tower guards the way between checkpoints: name two");
        for (std::size_t g = 0; g < tower.guards.size(); ++g) {
            require_check_point(where.member("guards")[g], tower.guards[g]);
        }
        if (tower.archers < 1 || tower.archers > 4)
            fail(where.member("archers"), "a tower has 1 to 4 archers");
        if (tower.soldiers < 0) fail(where.member("soldiers"), "may not be negative");
    }

    // Roads have no direction here: a road from A to B also joins B and A.
    bool joined(const std::string& a, const std::string& b) const {
        for (const LevelRoad& road : level_.roads) {
            if ((road.from == a && road.to == b) || (road.from == b && road.to == a)) return true;
        }
        return false;
    }

    // The tips are the solution's checkpoints in the order the hero reaches
    // them, so each one lies a road away from the one before.
    void tips() {
        // The path begins at the hero's start, which is not itself a tip: with start A and tips B,
        // C the pairs tested are A-B and B-C.
        std::string previous = level_.hero.start;
        for (std::size_t i = 0; i < level_.tips.size(); ++i) {
            const std::string& tip = level_.tips[i];
            guarded([&] {
                require_check_point(Path("tips")[i], tip);
                // After a refused tip the path is that tip's fault, and
                // while a road is refused the path may be meant to follow it.
                if (index_of(previous) >= 0 && refused_roads_.empty() && !joined(previous, tip)) {
                    fail(Path("tips")[i],
                         "no road joins " + previous + " and " + tip + "; the tip path follows the roads");
                }
            });
            // Moves on even after a refused tip. If B in A, B, C is unknown, C is still looked up,
            // but the road from B to C is not asked for.
            previous = tip;
        }
    }

    // Counts what stands on the checkpoints and roads, then tests whether the mission can be met.
    // The separate guards let one level report several independent faults.
    void mission() {
        int bosses = 0, enemies = 0, princesses = 0, switches = 0;
        for (const LevelCheckPoint& p : level_.checkpoints) {
            bosses += p.boss.has_value();
            // Dragons and bosses count as enemies too, so a FIGHT level whose one opponent is a
            // boss passes.
            enemies += p.enemy.has_value() + p.dragon.has_value() + p.boss.has_value();
            princesses += p.princess.has_value();
            switches += p.machine_switch.has_value();
        }
        guarded([&] {
            if (bosses > 1) fail("checkpoints", "a level has at most one boss");
        });
        // An unknown mission has been refused: what it needs is not known.
        if (mission_read_) {
            guarded([&] {
                if (level_.mission_type == MissionType::BOSS && bosses == 0)
                    fail("mission", "BOSS needs a boss");
                if (level_.mission_type == MissionType::FIGHT && enemies == 0)
                    fail("mission", "FIGHT needs an enemy");
                if (level_.mission_type == MissionType::SAVE && princesses == 0)
                    fail("mission", "SAVE needs a princess");
            });
        }
        int machines = 0, rivers = 0;
        for (const LevelRoad& road : level_.roads) {
            // Both rivers and thorns are machines, but a river alone demands a switch. One switch
            // with one thorn passes, a thorn without a switch passes, and a river without a switch
            // is refused.
            machines += road.river.has_value() + road.thorn.has_value();
            rivers += road.river.has_value();
        }
        // A switch occupies its checkpoint only when a machine closes, and a
        // river opens only to a switch: either alone leaves the hero stuck.
        guarded([&] {
            if (switches > 0 && machines == 0) {
                fail("checkpoints", "a switch without a machine on any road: the hero could never leave it");
            }
        });
        // Needs no guard of its own: it is the last check of the stage, and run's guard takes its
        // fault.
        if (rivers > 0 && switches == 0) fail("roads", "a river without a switch could never be crossed");
    }

    void tutorial() {
        if (!level_.tutorial) return;
        // A fault thrown here leaves the stage, and the targets below are then not looked at.
        level_checks::check_tutorial(*level_.tutorial, file_);
        level_checks::for_each_tutorial_target(
            *level_.tutorial, [this](const std::string& where, const std::vector<std::string>& target) {
                guarded([&] {
                    // The count is tested first because an empty target has no element 0 to read.
                    if (target.size() != 1)
                        fail(where, "the default mode's steps are taps: name one checkpoint");
                    require_check_point(where, target[0]);
                });
            });
    }

    // Scenery stays on the map and off what the player taps and reads: the
    // checkpoints with their plates, the towers and the roads. It may lie
    // under the HUD, and spots may overlap one another (a grove).
    void decorations() {
        for (std::size_t i = 0; i < level_.decorations.size(); ++i) guarded([&] { check_decoration(i); });
    }

    // Reports the first thing the spot overlaps, going through checkpoints, towers and roads in
    // that order. Things without a place are passed over, as their absence has its own fault.
    void check_decoration(std::size_t i) {
        const Path where = Path("decorations")[i];
        const std::optional<engine::Vec2>& at = level_.decorations[i].at;
        if (!at) fail(where, "the position \"at\" is missing");
        if (!level_geometry::decoration_on_map(*at)) fail(where, "reaches off the map " + reach_text());
        const engine::OrientedBox spot = level_geometry::decoration_box(*at);
        for (const LevelCheckPoint& p : level_.checkpoints) {
            if (!p.at) continue;
            // The reach is given relative to the checkpoint's place, so adding the place to both
            // corners moves it onto the map.
            const engine::Bounds b{*p.at + level_geometry::kCheckPointReach.min,
                                   *p.at + level_geometry::kCheckPointReach.max};
            if (engine::overlap(spot, box_of(b)))
                fail(where, "overlaps checkpoint " + p.name + " " + reach_text());
        }
        for (const LevelTower& t : level_.towers) {
            if (!t.at) continue;
            const engine::Bounds b{*t.at + level_geometry::kTowerReach.min,
                                   *t.at + level_geometry::kTowerReach.max};
            if (engine::overlap(spot, box_of(b)))
                fail(where, "overlaps tower " + t.name + " " + reach_text());
        }
        for (const LevelRoad& r : level_.roads) {
            if (!placed(r)) continue;
            const auto placement = level_geometry::place_road(*place_of(r.from), *place_of(r.to));
            if (engine::overlap(spot, level_geometry::road_box(placement)))
                fail(where, "overlaps the road " + r.from + " - " + r.to + " " + reach_text());
        }
    }

    // Turns an upright rectangle into the box type that overlap takes, unrotated and at scale 1.
    // Corners (1, 2) and (3, 6) give the centre (2, 4) and the size (2, 4).
    static engine::OrientedBox box_of(const engine::Bounds& b) {
        const engine::Vec2 centre = (b.min + b.max) * 0.5f;
        return engine::OrientedBox::from(
            engine::Affine::from_trs({centre.x, centre.y, 0.0f}, 0.0f, {1, 1, 1}), b.max - b.min, {});
    }

    // Tells the author how far a spot extends from its "at", taken from the constant itself so
    // that the message follows a change of the reach.
    static std::string reach_text() {
        const engine::Bounds r = level_geometry::kDecorationReach;
        return "(a spot covers x " + number_text(r.min.x) + " to " + number_text(r.max.x) + ", y " +
               number_text(r.min.y) + " to " + number_text(r.max.y) + " around its place)";
    }

    // Not const: the check also fills in what is derived from the file's names, such as the
    // mission and season types.
    LevelFile& level_;
    std::string file_;
    level_checks::Faults* faults_;
    // Stays false when the mission name was refused; mission_type then still holds its default,
    // which must not be judged.
    bool mission_read_ = false;
    std::set<std::size_t> refused_points_;
    // Indexes into level_.roads. Any entry at all silences the tip path's missing-road check.
    std::set<std::size_t> refused_roads_;
};

}  // namespace

// The order of the tests matters just for a checkpoint with several things, which the check
// refuses but may still ask about when it goes on past faults.
CheckPointType LevelCheckPoint::type() const {
    if (enemy || dragon || boss) return CheckPointType::ENEMY;
    if (prop) return CheckPointType::PROPS;
    if (captive || princess) return CheckPointType::SOLDIER;
    if (machine_switch) return CheckPointType::MACHINE;
    return CheckPointType::NULL_;
}

// The first match in file order, or null. The pointer leads into checkpoints, so adding or
// removing checkpoints can leave it dangling.
const LevelCheckPoint* LevelFile::find(std::string_view name) const {
    for (const LevelCheckPoint& p : checkpoints) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

LevelFile read_level(const engine::json::Json& document, std::string_view file) {
    // No fault list is passed, so a fault leaves as an exception and the optional holds a level
    // when it is dereferenced.
    return *level_checks::read_checked<LevelFile, LevelCheck>(document, file);
}

std::optional<LevelFile> read_level(const engine::json::Json& document, std::string_view file,
                                    std::vector<std::string>& faults) {
    // A level can come back together with faults, so a caller must look at the list as well as at
    // the result.
    return level_checks::read_checked<LevelFile, LevelCheck>(document, file, &faults);
}

}  // namespace Quillon

#include "game/content/level_thorn_roads.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace Quillon::level_thorn_roads {
namespace {

bool ends_the_level(const LevelCheckPoint& point) {
    return point.princess.has_value() || point.boss.has_value();
}

// Whether the hero, from its start, can come to stand on `near` with the
// traps open and without having taken `far`.
bool reaches_with_traps_open(const LevelFile& level, const std::string& near, const std::string& far) {
    const LevelCheckPoint* start = level.find(level.hero.start);
    const LevelCheckPoint* goal = level.find(near);
    if (start == nullptr || goal == nullptr || goal->machine_switch || ends_the_level(*goal)) return false;
    std::vector<std::string> seen{start->name};
    std::deque<std::string> open{start->name};
    while (!open.empty()) {
        const std::string at = open.front();
        open.pop_front();
        if (at == near) return true;
        for (const LevelRoad& r : level.roads) {
            if (r.river) continue;
            std::string next;
            if (r.from == at) next = r.to;
            if (r.to == at) next = r.from;
            if (next.empty() || next == far || std::find(seen.begin(), seen.end(), next) != seen.end())
                continue;
            const LevelCheckPoint* point = level.find(next);
            if (point == nullptr) continue;
            seen.push_back(next);
            // A switch shuts the traps and a princess or boss ends the level:
            // the hero goes on from neither with a trap open.
            if (next != near && (point->machine_switch || ends_the_level(*point))) continue;
            open.push_back(next);
        }
    }
    return false;
}

bool walk_needs_the_trap_behind(const LevelFile& level, const std::string& near, const std::string& far) {
    const LevelCheckPoint* target = level.find(far);
    if (target == nullptr || target->boss || far == level.hero.start) return false;
    return reaches_with_traps_open(level, near, far);
}

}  // namespace

level_geometry::ThornWalks open_walks(const LevelFile& level, const LevelRoad& road) {
    return {walk_needs_the_trap_behind(level, road.from, road.to),
            walk_needs_the_trap_behind(level, road.to, road.from)};
}

level_geometry::ThornFit fit(const LevelFile& level, const LevelRoad& road) {
    return level_geometry::fit_thorn(*level.find(road.from)->at, *level.find(road.to)->at,
                                     open_walks(level, road), level.hero.moving_speed);
}

}  // namespace Quillon::level_thorn_roads

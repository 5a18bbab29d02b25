#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/path.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/scene_error.h"
#include "game/content/level_file.h"
#include "game/data/enums.h"

// What both kinds of level file check alike: the names of missions, seasons
// and props, an enemy group's size, the tutorial's steps. Every fault is an
// engine::json::ReadError "FILE: WHERE: WHAT".
namespace Quillon::level_checks {

// Where a check that goes on past what it refuses keeps the faults, each
// "FILE: WHERE: WHAT", in the order the checks meet them: the level editor
// marks every refused object at once. Without it the first fault throws.
using Faults = std::vector<std::string>;

// Runs `check`, the checks of one object (or of one rule of the whole
// level). With `faults` a fault it throws is kept there and false returned,
// so that checking goes on with the next object; without, it throws on.
template <class Check>
bool guarded(Faults* faults, Check&& check) {
    if (faults == nullptr) {
        check();
        return true;
    }
    try {
        check();
        return true;
    } catch (const engine::json::ReadError& fault) {
        faults->push_back(fault.what());
        return false;
    }
}

// Reads a level of either kind from `document` and runs `Check(level, file,
// faults)` over it. Without `faults` a fault of either is the
// engine::SceneError every level fault is outside. With them, a fault
// that gets past the check's guards (the file's structure: an unknown
// field, a value of the wrong kind) is kept there too and ends the check:
// no level then.
template <class Level, class Check>
std::optional<Level> read_checked(const engine::json::Json& document, std::string_view file,
                                  Faults* faults = nullptr) {
    Level level;
    try {
        engine::FieldReader::read(engine::json::Place(document, std::string(file)), level);
        Check(level, file, faults).run();
    } catch (const engine::json::ReadError& fault) {
        if (faults == nullptr) throw engine::SceneError(fault.what());
        faults->push_back(fault.what());
        return std::nullopt;
    }
    return level;
}

[[noreturn]] void fail(std::string_view file, const engine::json::Path& where, const std::string& what);

// From the names in the file; `mission` is required.
MissionType mission_of(const std::string& mission, std::string_view file);
season season_of(const std::string& season, std::string_view file);
// Sets prop.prop_type from prop.type; `where` names the prop.
void read_prop_type(LevelProp& prop, std::string_view file, const engine::json::Path& where);
// A group of 1 to 4 figures; `where` names the enemy.
void check_enemy(const LevelEnemy& enemy, std::string_view file, const engine::json::Path& where);
// A soldier count of 0 to 4; `where` names it.
void check_squad(int soldiers, std::string_view file, const engine::json::Path& where);
// Fills in the steps when the file leaves them out; every step from the
// first needs a target of one or two names (what the names mean is the
// mode's to check).
void check_tutorial(LevelTutorial& tutorial, std::string_view file);
// Calls `check(where, target)` for the target of every step from the first,
// `where` naming it in the file ("tutorial.targets[2]").
template <class Check>
void for_each_tutorial_target(const LevelTutorial& tutorial, Check check) {
    for (int step = tutorial.first_step; step < *tutorial.steps; ++step)
        check("tutorial.targets[" + std::to_string(step) + "]",
              tutorial.targets[static_cast<std::size_t>(step)]);
}

// The shortest text that reads back as the same number ("10.75", "2").
std::string number_text(float value);

}  // namespace Quillon::level_checks

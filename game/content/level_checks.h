#pragma once

#include <string>
#include <string_view>

#include "game/content/level_file.h"
#include "game/data/enums.h"

// What both kinds of level file check alike: the names of missions, seasons
// and props, an enemy group's size, the tutorial's steps. Every fault is an
// engine::SceneError "FILE: WHERE: WHAT".
namespace Quillon::level_checks {

[[noreturn]] void fail(std::string_view file, const std::string& where, const std::string& what);

// From the names in the file; `mission` is required.
MissionType mission_of(const std::string& mission, std::string_view file);
season season_of(const std::string& season, std::string_view file);
// Sets prop.prop_type from prop.type; `where` names the prop.
void read_prop_type(LevelProp& prop, std::string_view file, const std::string& where);
// A group of 1 to 4 figures; `where` names the enemy.
void check_enemy(const LevelEnemy& enemy, std::string_view file, const std::string& where);
// A soldier count of 0 to 4; `where` names it.
void check_squad(int soldiers, std::string_view file, const std::string& where);
// Fills in the steps when the file leaves them out; every step from the
// first needs a target of one or two names (what the names mean is the
// mode's to check).
void check_tutorial(LevelTutorial& tutorial, std::string_view file);

// The shortest text that reads back as the same number ("10.75", "2").
std::string number_text(float value);

}  // namespace Quillon::level_checks

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Quillon {

class BaseHelper;
class GameController;
class PlayerController;

// What the opponents reach through the game's static entry points. Each
// tolerates a missing entry point (a scene built without a holder or a level
// controller), so a half-built scene plays on instead of crashing.
namespace opponent_context {

// The holder's animation-name table; an empty table without a holder.
const BaseHelper& names();
GameController* level();
// The level controller's hero, if there is one.
PlayerController* hero();
// The level plays in the default mode. Without a level controller the mode
// is unknown and nothing is switched off for it.
bool default_mode();
// Through the holder's sound player.
void play_sound(std::string_view name);

}  // namespace opponent_context

// True when `name` equals one of `names`.
bool is_one_of(const std::string& name, const std::vector<std::string>& names);

}  // namespace Quillon

#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Quillon {

class BaseHelper;
class GameController;
class PlayerController;

// What the level's pieces reach through the game's static entry points. Each
// tolerates a missing entry point (a scene without a holder or without a
// level controller), so a half-built scene plays on instead of crashing.
namespace level_context {

GameController* level();
PlayerController* hero();
// The holder's animation-name table; an empty table without a holder.
const BaseHelper& names();
// Through the holder's sound player.
void play_sound(std::string_view name);
// The picture of the level's season from a four-season array; null for a
// season outside 0-3 or without a level controller, which leaves the
// authored picture in place.
const std::string* season_picture(const std::array<std::string, 4>& pictures);

}  // namespace level_context
}  // namespace Quillon

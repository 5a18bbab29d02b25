#pragma once

#include "engine/world/world.h"

namespace Quillon {

// Whether the level waits for the player, as far as the game's state tells:
// no full-screen advert is up, and the level is over (a hero killed on its
// way never stands again, yet the result screen waits), or there is no
// level, or
//   - default mode: the hero is not walking to a checkpoint;
//   - line mode: the rope puzzle takes touches (the level controller's
//     can_touch), no grid rescan is running and the hero stands.
// The runner calls it idle once nothing has been seen or heard for a while too.
bool level_waits_for_player(engine::World& world);

}  // namespace Quillon

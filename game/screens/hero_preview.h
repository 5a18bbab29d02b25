#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "game/data/player_data.h"

namespace engine {
class Figure;
}

namespace Quillon {

// Puts the skin `skin_index` of the player's skins on a figure and rebuilds
// it so that the skin shows. An index outside the list is logged and changes
// nothing.
void dress_figure(engine::Figure* figure, const PlayerData& data, int skin_index);

// Plays a random name of `names` on track 0 of the figure.
void play_random(engine::Figure* figure, const std::vector<std::string>& names, bool loop);

}  // namespace Quillon

#pragma once

#include <string>
#include <vector>

#include "game/data/player_data.h"

namespace Quillon {

class MissionData;

// Brings a record that loaded with the right kinds but impossible values to
// the nearest state the game can play: progress lists as long as the mission
// tables (levels added since the record was written come locked, and the
// first of them opens when the old last level was passed), level counters on
// a level of their mode, no negative coins or tips, the video-skin step on
// its scale, a skin list as long as the catalogue and a worn skin that is one
// of the player's. One line per repair made; none for a sound record.
std::vector<std::string> repair_player_data(PlayerData& data, const MissionData& missions,
                                            const SkinList& catalogue);

}  // namespace Quillon

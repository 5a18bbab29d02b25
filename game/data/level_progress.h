#pragma once

#include <string>

#include "game/data/player_data.h"

namespace Quillon {

// The current mode's progress list and level counter: the line mode's when
// chapter_type is non-zero, else the default mode's.
ChapterList& mode_progress(PlayerData& data);
int& mode_level_counter(PlayerData& data);

// "map_1_" (line mode) or "map_0_" followed by the 0-based level index.
std::string level_scene_name(const PlayerData& data, int level_index);

// The level tag of analytics level events: "连线模式第" N "关" in line mode,
// the fixed "默认模式" in the default mode; N is the level index + 1.
std::string level_tag(const PlayerData& data, int level_index);

// "第" N "关", the key of the screens' custom analytics events.
std::string level_number_key(int level_index);

}  // namespace Quillon

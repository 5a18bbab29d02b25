#pragma once

#include <string>

#include "game/data/player_data.h"

// A custom level: a level file from outside the campaign (one being made in
// the editor, one opened from a shared link, one given by path) played on its
// own. It never touches the player's progress, coins or campaign: while it
// is up the player record is not saved, and when the player leaves it for
// the menu the record is put back as it stood before, so nothing won,
// bought with coins or spent in it stays.
namespace Quillon {

// The scene every custom level is played as.
inline constexpr const char* kCustomLevelScene = "custom_level";

// Whether a custom level is being played (from begin_custom_level until
// end_custom_level).
bool playing_custom_level();
// Keeps `data` as it stands and switches it to the custom level's mode for
// the screens that read it; from now on `data` is not saved.
void begin_custom_level(PlayerData& data, bool line_mode);
// Puts `data` back as begin_custom_level found it; saving resumes. Nothing
// when no custom level is being played.
void end_custom_level(PlayerData& data);

// The scene a replay loads: the custom level while one is played, else the
// current mode's level `level_index`.
std::string replay_scene_name(const PlayerData& data, int level_index);

}  // namespace Quillon

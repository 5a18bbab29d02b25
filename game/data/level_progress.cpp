/*
 * Maps the player's mode, line when chapter_type is non-zero and default otherwise, to its
 * progress, scene names and analytics labels.
 */
#include "game/data/level_progress.h"

namespace Quillon {

ChapterList& mode_progress(PlayerData& data) {
    return data.chapter_type != 0 ? data.line_chapter_msg : data.default_chapter_msg;
}

// Returned by reference, so an assignment changes the record itself.
int& mode_level_counter(PlayerData& data) {
    return data.chapter_type != 0 ? data.line_chapter_level : data.default_chapter_level;
}

std::string level_scene_name(const PlayerData& data, int level_index) {
    return (data.chapter_type != 0 ? "map_1_" : "map_0_") + std::to_string(level_index);
}

// Index 4 gives "连线模式第5关" in line mode; the default mode ignores the index.
std::string level_tag(const PlayerData& data, int level_index) {
    if (data.chapter_type != 0) return "连线模式第" + std::to_string(level_index + 1) + "关";
    return "默认模式";
}

std::string level_number_key(int level_index) {
    return "第" + std::to_string(level_index + 1) + "关";
}

}  // namespace Quillon

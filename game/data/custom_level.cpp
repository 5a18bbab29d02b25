#include "game/data/custom_level.h"

#include "game/data/level_progress.h"
#include "game/data/quillon.h"

namespace Quillon {

bool playing_custom_level() {
    return Quillon::instance().record_before_custom_level.has_value();
}

void begin_custom_level(PlayerData& data, bool line_mode) {
    std::optional<std::string>& kept = Quillon::instance().record_before_custom_level;
    // A second custom level started from the first keeps the record from
    // before either.
    if (!kept) kept = data.to_json_text();
    data.chapter_type = line_mode ? 1 : 0;
}

void end_custom_level(PlayerData& data) {
    std::optional<std::string>& kept = Quillon::instance().record_before_custom_level;
    if (!kept) return;
    // The text was written by this record a moment ago: it reads back.
    (void)data.read_json_text(*kept);
    kept.reset();
}

std::string replay_scene_name(const PlayerData& data, int level_index) {
    if (playing_custom_level()) return kCustomLevelScene;
    return level_scene_name(data, level_index);
}

}  // namespace Quillon

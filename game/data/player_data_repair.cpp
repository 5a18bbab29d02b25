#include "game/data/player_data_repair.h"

#include <algorithm>

#include "game/data/mission_data.h"

namespace Quillon {

namespace {

std::string counted(std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// A mode's progress: as long as its mission table, its first level open.
void repair_progress(ChapterList& list, std::size_t levels, const char* name,
                     std::vector<std::string>& repairs) {
    if (list.size() < levels) {
        const std::size_t had = list.size();
        const bool last_passed = !list.empty() && list.back().passed;
        list.resize(levels, chapter_msg{false, true});
        if (last_passed) list[had].locked = false;
        repairs.push_back(std::string(name) + ": " + counted(had, "level") + " grown to the " +
                          std::to_string(levels) + " of the mission table, the new ones locked" +
                          (last_passed ? " but the first" : ""));
    }
    if (!list.empty() && list.front().locked) {
        list.front().locked = false;
        repairs.push_back(std::string(name) + ": the first level unlocked");
    }
}

// A level counter names a level of its mode.
void repair_counter(int& counter, std::size_t levels, const char* name, std::vector<std::string>& repairs) {
    const int last = levels == 0 ? 0 : static_cast<int>(levels) - 1;
    const int sound = std::clamp(counter, 0, last);
    if (sound == counter) return;
    repairs.push_back(std::string(name) + ": " + std::to_string(counter) + " is no level; set to " +
                      std::to_string(sound));
    counter = sound;
}

void repair_not_negative(int& value, const char* name, std::vector<std::string>& repairs) {
    if (value >= 0) return;
    repairs.push_back(std::string(name) + ": " + std::to_string(value) + " set to 0");
    value = 0;
}

}  // namespace

std::vector<std::string> repair_player_data(PlayerData& data, const MissionData& missions,
                                            const SkinList& catalogue) {
    std::vector<std::string> repairs;
    repair_progress(data.default_chapter_msg, missions.default_mission_data.size(), "default_chapter_msg",
                    repairs);
    repair_progress(data.line_chapter_msg, missions.line_mission_data.size(), "line_chapter_msg", repairs);
    repair_counter(data.default_chapter_level, data.default_chapter_msg.size(), "default_chapter_level",
                   repairs);
    repair_counter(data.line_chapter_level, data.line_chapter_msg.size(), "line_chapter_level", repairs);
    repair_not_negative(data.coin, "coin", repairs);
    repair_not_negative(data.tips_count, "tips_count", repairs);

    // The won screen adds the gain and hands out the skin on reaching full:
    // a step off that scale would never reach it and grow without end.
    const int step = std::clamp(data.video_skin_step, 0, kVideoSkinStepFull - kVideoSkinStepGain);
    const int on_scale = step - step % kVideoSkinStepGain;
    if (on_scale != data.video_skin_step) {
        repairs.push_back("video_skin_step: " + std::to_string(data.video_skin_step) + " set to " +
                          std::to_string(on_scale));
        data.video_skin_step = on_scale;
    }

    if (!data.skinMessage) data.skinMessage = std::make_shared<SkinList>();
    SkinList& skins = *data.skinMessage;
    if (skins.size() < catalogue.size()) {
        const std::size_t had = skins.size();
        skins.insert(skins.end(), catalogue.begin() + static_cast<std::ptrdiff_t>(had), catalogue.end());
        repairs.push_back("skinMessage: " + counted(had, "skin") + " grown to the catalogue's " +
                          std::to_string(catalogue.size()));
    }
    const bool worn_is_owned = data.use_skin >= 0 && static_cast<std::size_t>(data.use_skin) < skins.size() &&
                               skins[static_cast<std::size_t>(data.use_skin)].skin_unlock;
    if (!worn_is_owned && !skins.empty()) {
        repairs.push_back("use_skin: " + std::to_string(data.use_skin) +
                          " is no skin the player owns; set to 0");
        data.use_skin = 0;
        skins.front().skin_unlock = true;
    }
    return repairs;
}

}  // namespace Quillon

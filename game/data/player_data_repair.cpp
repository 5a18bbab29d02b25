#include "game/data/player_data_repair.h"

#include <algorithm>

#include "game/data/mission_data.h"

namespace Quillon {

namespace {

std::string counted(std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The furthest level a player could have reached: the last open one.
int furthest_open_level(const ChapterList& list) {
    for (std::size_t i = list.size(); i > 0; --i) {
        if (!list[i - 1].locked) return static_cast<int>(i - 1);
    }
    return 0;
}

// A mode's progress: as long as its mission table, its first level open,
// and its counter on a level of it.
void repair_progress(ChapterList& list, int& counter, std::size_t levels, const char* name,
                     const char* counter_name, std::vector<std::string>& repairs) {
    const std::size_t had = list.size();
    if (had > levels) {
        // The text as it was is kept aside: nothing is lost for good.
        list.resize(levels);
        repairs.push_back(std::string(name) + ": " + counted(had - levels, "level") +
                          " past the mission table's " + std::to_string(levels) + " dropped");
    } else if (had < levels) {
        const bool last_passed = had > 0 && list.back().passed;
        list.resize(levels, chapter_msg{false, true});
        // Winning the old last level found nothing to open then; it opens the first new one now.
        if (last_passed) {
            list[had].locked = false;
            if (counter == static_cast<int>(had) - 1) counter = static_cast<int>(had);
        }
        repairs.push_back(std::string(name) + ": " + counted(had, "level") + " grown to the " +
                          std::to_string(levels) + " of the mission table, the new ones locked" +
                          (last_passed ? " but the first" : ""));
    }
    if (!list.empty() && list.front().locked) {
        list.front().locked = false;
        repairs.push_back(std::string(name) + ": the first level unlocked");
    }
    // The counter is the level the menu starts: past the list, the furthest
    // level the player has opened is the nearest sound one.
    if (counter >= 0 && (counter < static_cast<int>(list.size()) || (list.empty() && counter == 0))) return;
    const int open = furthest_open_level(list);
    repairs.push_back(std::string(counter_name) + ": " + std::to_string(counter) + " is no level; set to " +
                      std::to_string(open));
    counter = open;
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
    repair_progress(data.default_chapter_msg, data.default_chapter_level,
                    missions.default_mission_data.size(), "default_chapter_msg", "default_chapter_level",
                    repairs);
    repair_progress(data.line_chapter_msg, data.line_chapter_level, missions.line_mission_data.size(),
                    "line_chapter_msg", "line_chapter_level", repairs);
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

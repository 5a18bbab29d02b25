#include "game/content/sim_services.h"

#include "game/content/sim_script.h"

namespace Quillon {

using engine::json::Json;

void RecordingPreferenceStore::set_string(std::string_view key, std::string_view value) {
    inner_->set_string(key, value);
    if (listener_) listener_(key, value);
}

VideoAnswer video_answer_of(std::string_view mode) {
    if (mode == "reward") return VideoAnswer::reward;
    if (mode == "refuse") return VideoAnswer::refuse;
    throw RunError("--ads: \"" + std::string(mode) + "\" is not reward or refuse");
}

void TracedAdsAndAnalytics::showVideo(Reward reward) {
    const bool plays = answer_ == VideoAnswer::reward;
    emit_(Json{{"type", "ad"}, {"call", "showVideo"}, {"plays", plays}});
    if (plays && reward) playing_.push_back(std::move(reward));
}

void TracedAdsAndAnalytics::showChaping() {
    emit_(Json{{"type", "ad"}, {"call", "showChaping"}});
}

void TracedAdsAndAnalytics::bannerVisible(bool visible) {
    emit_(Json{{"type", "ad"}, {"call", "bannerVisible"}, {"args", Json::array({visible})}});
}

void TracedAdsAndAnalytics::event_lv(int state, const std::string& missionId, const std::string& cause) {
    emit_(
        Json{{"type", "analytics"}, {"call", "event_lv"}, {"args", Json::array({state, missionId, cause})}});
}

void TracedAdsAndAnalytics::event_custom(const std::string& eventId, const std::string& key,
                                         const std::string& value) {
    emit_(
        Json{{"type", "analytics"}, {"call", "event_custom"}, {"args", Json::array({eventId, key, value})}});
}

void TracedAdsAndAnalytics::finish_videos() {
    // A reward may ask for another video; that one ends after the next frame.
    std::vector<Reward> ended = std::move(playing_);
    playing_.clear();
    for (Reward& reward : ended) {
        emit_(Json{{"type", "ad"}, {"call", "reward"}});
        reward();
    }
}

}  // namespace Quillon

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"
#include "engine/prefs/preference_store.h"
#include "game/screens/ads_and_analytics.h"

namespace Quillon {

// A preference store that tells of every stored record before passing it on
// to the store it wraps: the headless runner traces each save.
class RecordingPreferenceStore : public engine::PreferenceStore {
  public:
    using Listener = std::function<void(std::string_view key, std::string_view value)>;
    RecordingPreferenceStore(std::unique_ptr<engine::PreferenceStore> inner, Listener listener)
        : inner_(std::move(inner)), listener_(std::move(listener)) {}

    std::optional<std::string> get_string(std::string_view key) const override {
        return inner_->get_string(key);
    }
    void set_string(std::string_view key, std::string_view value) override;
    bool has_key(std::string_view key) const override { return inner_->has_key(key); }
    void delete_key(std::string_view key) override { inner_->delete_key(key); }
    bool save() override { return inner_->save(); }

  private:
    std::unique_ptr<engine::PreferenceStore> inner_;
    Listener listener_;
};

// How the headless advertising stand-in answers rewarded videos.
enum class VideoAnswer {
    reward,  // every video plays to its end and rewards, after the frame it was asked in
    refuse,  // no video is ever ready: nothing is rewarded
};
// "reward" or "refuse"; RunError otherwise.
VideoAnswer video_answer_of(std::string_view mode);

// The advertising and analytics services of a headless run: every call is
// written to the trace, and videos are answered as the mode says.
class TracedAdsAndAnalytics : public AdsAndAnalytics {
  public:
    // `emit` takes a trace line without its time: {"type": "ad" | "analytics", ...}.
    TracedAdsAndAnalytics(VideoAnswer answer, std::function<void(engine::json::Json)> emit)
        : answer_(answer), emit_(std::move(emit)) {}

    void showVideo(Reward reward) override;
    void showChaping() override;
    void bannerVisible(bool visible) override;
    void event_lv(int state, const std::string& missionId, const std::string& cause) override;
    void event_custom(const std::string& eventId, const std::string& key, const std::string& value) override;

    // Grants the rewards of the videos asked for so far; the runner calls it between frames.
    void finish_videos();

  private:
    VideoAnswer answer_;
    std::function<void(engine::json::Json)> emit_;
    std::vector<Reward> playing_;
};

}  // namespace Quillon

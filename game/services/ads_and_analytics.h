#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/world/world.h"
#include "game/services/call_back_handler.h"

namespace Quillon {

// What the level and its screens ask of the advertising service
// (AdManager.Instance: showVideo, showChaping, bannerVisible) and of the
// analytics service (AnalyticsEvents: event_lv, event_custom). The default
// forwards to those services; a test that checks what a screen asks for,
// without running the ad mediation's clock, installs a recorder instead.
class AdsAndAnalytics {
  public:
    using Reward = CallBackHandler;

    // The level states of event_lv.
    static constexpr int kLevelBegin = 0;
    static constexpr int kLevelComplete = 1;
    static constexpr int kLevelFailed = 2;

    virtual ~AdsAndAnalytics() = default;
    // `reward` runs once the video has granted its reward, and never otherwise.
    virtual void showVideo(Reward reward) = 0;
    virtual void showChaping() = 0;
    virtual void bannerVisible(bool visible) = 0;
    virtual void event_lv(int state, const std::string& missionId, const std::string& cause) = 0;
    virtual void event_custom(const std::string& eventId, const std::string& key,
                              const std::string& value) = 0;
};

// The services of one world, as the screens reach them: AdManager and
// AnalyticsEvents unless another implementation has been installed.
class ScreenServices : public engine::WorldService {
  public:
    explicit ScreenServices(engine::World& world);
    AdsAndAnalytics& ads() { return *ads_; }
    void install(std::unique_ptr<AdsAndAnalytics> ads) { ads_ = std::move(ads); }

  private:
    std::unique_ptr<AdsAndAnalytics> ads_;
};

inline AdsAndAnalytics& ads_and_analytics(engine::World& world) {
    return world.service<ScreenServices>().ads();
}

}  // namespace Quillon

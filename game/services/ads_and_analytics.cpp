/*
 * Connects the screens' AdsAndAnalytics interface to the real services. Advert requests look up
 * the AdManager of the stored world on each call, which creates it on first use, while the events
 * go to static AnalyticsEvents functions that need no service object.
 */
#include "game/services/ads_and_analytics.h"

#include "game/services/ad_manager.h"
#include "game/services/analytics_events.h"

namespace Quillon {
namespace {

// The screens pass the level states straight through.
static_assert(AdsAndAnalytics::kLevelBegin == AnalyticsEvents::LV_BEGIN);
// event_lv forwards its state as a bare int, so a differing value would report the wrong outcome;
// these checks turn that into a build error.
static_assert(AdsAndAnalytics::kLevelComplete == AnalyticsEvents::LV_COMPLET);
static_assert(AdsAndAnalytics::kLevelFailed == AnalyticsEvents::LV_FAILED);

class ServiceAdsAndAnalytics : public AdsAndAnalytics {
  public:
    explicit ServiceAdsAndAnalytics(engine::World& world) : world_(world) {}
    void showVideo(Reward reward) override { AdManager::Instance(world_).showVideo(std::move(reward)); }
    void showChaping() override { AdManager::Instance(world_).showChaping(); }
    void bannerVisible(bool visible) override { AdManager::Instance(world_).bannerVisible(visible); }
    void event_lv(int state, const std::string& missionId, const std::string& cause) override {
        AnalyticsEvents::event_lv(world_, state, missionId, cause);
    }
    void event_custom(const std::string& eventId, const std::string& key, const std::string& value) override {
        AnalyticsEvents::event_custom(world_, eventId, key, value);
    }

  private:
    engine::World& world_;
};

}  // namespace

// The forwarder keeps a reference to the world, which must therefore outlive it.
ScreenServices::ScreenServices(engine::World& world)
    : ads_(std::make_unique<ServiceAdsAndAnalytics>(world)) {}

}  // namespace Quillon

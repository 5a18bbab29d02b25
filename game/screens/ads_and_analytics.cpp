/*
 * Answers ad and analytics requests with lines in the world's log; ScreenServices creates the
 * logging object and owns it through the AdsAndAnalytics interface.
 */
#include "game/screens/ads_and_analytics.h"

namespace Quillon {
namespace {

// Stands in for the services until they exist: what would be shown goes to the log.
class LoggedAdsAndAnalytics : public AdsAndAnalytics {
  public:
    explicit LoggedAdsAndAnalytics(engine::World& world) : world_(world) {}
    // The reward is dropped without being called, so a request for tips or a skip ends at this log
    // line and grants nothing.
    void showVideo(Reward) override { world_.log().info("ads: rewarded video asked for (no ad service)"); }
    void showChaping() override { world_.log().info("ads: interstitial asked for (no ad service)"); }
    void bannerVisible(bool visible) override {
        world_.log().info(std::string("ads: banner ") + (visible ? "shown" : "hidden") + " (no ad service)");
    }
    void event_lv(int state, const std::string& missionId, const std::string& cause) override {
        world_.log().info("analytics: level " + std::to_string(state) + " " + missionId + " " + cause);
    }
    void event_custom(const std::string& eventId, const std::string& key, const std::string& value) override {
        world_.log().info("analytics: " + eventId + " " + key + " " + value);
    }

  private:
    // Held by reference, so the world must outlive this object.
    engine::World& world_;
};

}  // namespace

ScreenServices::ScreenServices(engine::World& world) : ads_(std::make_unique<LoggedAdsAndAnalytics>(world)) {}

}  // namespace Quillon

#pragma once

// A world for the advertising and analytics services: the mediation with a
// fixed, fast behaviour (not the settings file's), a fake wall clock for the
// analytics service, the log captured, and every static entry point of the
// game reset before and after.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ad_mediation.h"
#include "engine/analytics/analytics.h"
#include "engine/core/log.h"
#include "engine/world/world.h"
#include "game/content/static_entry_points.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_events.h"
#include "game/services/banner_scenes.h"
#include "game/services/const_app.h"
#include "game/services/interstitial_scenes.h"
#include "game/services/vidoe_scenes.h"
#include "tests/support/frames.h"

namespace test_support {

// The behaviour the tests assume, whatever the settings file says.
inline engine::AdBehaviour test_ad_behaviour() {
    engine::AdBehaviour b;
    b.start_succeeds = true;
    b.start_seconds = 0.3;
    b.region_seconds = 0.1;
    b.fill = true;
    b.load_seconds = 0.5;
    b.video_seconds = 3.0;
    b.video_rewards = true;
    b.skip_seconds = 1.5;
    b.interstitial_seconds = 2.0;
    b.banner_refresh_seconds = 0.0;
    b.region = engine::kAdRegionElsewhere;
    b.consent = engine::kAdConsentUndecided;
    return b;
}

// The placeholder identifiers of content/settings/app_ids.json.
inline constexpr const char* kTestAppKey = "0123456789abcdef0123456789abcdef";
inline constexpr const char* kTestVideoPlacement = "b0123456789ab1";
inline constexpr const char* kTestInterstitialPlacement = "b0123456789ab2";
inline constexpr const char* kTestBannerPlacement = "b0123456789ab3";

class AdsWorld {
  public:
    explicit AdsWorld(engine::AdBehaviour behaviour = test_ad_behaviour(), engine::WorldOptions options = {})
        : world_(make_world(std::move(options))) {
        log_.emplace(world_->log());
        mediation().use_behaviour(behaviour);
        analytics().set_wall_clock([this] { return wall_clock; });
    }
    ~AdsWorld() {
        log_.reset();
        world_.reset();
        Quillon::reset_static_entry_points();
    }
    AdsWorld(const AdsWorld&) = delete;
    AdsWorld& operator=(const AdsWorld&) = delete;

    engine::World& world() { return *world_; }
    engine::AdMediation& mediation() { return world_->service<engine::AdMediation>(); }
    engine::Analytics& analytics() { return world_->service<engine::Analytics>(); }
    Quillon::AdManager& ads() { return Quillon::AdManager::Instance(*world_); }
    const engine::LogCapture& log() const { return *log_; }

    void run(float seconds) { run_for(*world_, seconds); }
    bool run_until(const std::function<bool()>& done, float max_seconds = 30.0f) {
        return test_support::run_until(*world_, done, max_seconds);
    }
    // Init, and frames until the placements have their first adverts.
    void start_ads() {
        ads().Init();
        run(1.0f);
    }

    int count(engine::AdFormat format, engine::AdHappening what) { return mediation().count(format, what); }
    bool showing(engine::AdFormat format) {
        auto advert = mediation().full_screen_advert();
        return advert && advert->format == format;
    }

    // Custom events as "id key value", one parameter each.
    std::vector<std::string> custom_events() {
        std::vector<std::string> out;
        for (const auto& event : analytics().events_of("custom")) {
            std::string line = event["id"].get<std::string>();
            for (const auto& [key, value] : event["parameters"].items()) {
                line += " " + key + " " + (value.is_string() ? value.get<std::string>() : value.dump());
            }
            out.push_back(line);
        }
        return out;
    }
    int custom_count(const std::string& line) {
        auto events = custom_events();
        return static_cast<int>(std::count(events.begin(), events.end(), line));
    }
    // Item ids of the payment requests, in order.
    std::vector<std::string> payment_items() {
        std::vector<std::string> out;
        for (const auto& event : analytics().events_of("payment_request")) {
            out.push_back(event["item_id"].get<std::string>());
        }
        return out;
    }
    bool logged(const std::string& line) const {
        const auto& lines = log_->lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    double wall_clock = 1700000000.2;  // seconds since 1970

  private:
    static std::unique_ptr<engine::World> make_world(engine::WorldOptions options) {
        Quillon::reset_static_entry_points();
        return std::make_unique<engine::World>(std::move(options));
    }

    std::unique_ptr<engine::World> world_;
    std::optional<engine::LogCapture> log_;
};

}  // namespace test_support

/*
 * Runs the banner placement: loads it, shows it when loaded, and hides, reshows or removes it.
 * Init registers the listener, and it has to come before a load, because the banner is put on
 * screen from the listener's on_loaded and not by loadBannerAd itself. The position passed to
 * loadBannerAd is stored until then. Hiding, reshowing and removing are static and work from the
 * placement id that AdManager::Init copied.
 */
#include "game/services/banner_scenes.h"

#include <string>

#include "engine/ads/ad_mediation.h"
#include "game/services/ad_listener_owner.h"
#include "game/services/ad_manager.h"
#include "game/services/ad_service_instance.h"
#include "game/services/analytics_events.h"

namespace Quillon {

engine::Ref<bannerScenes> bannerScenes::instance;

namespace {

engine::BannerAds& banner_ads(engine::World& world) {
    return world.service<engine::AdMediation>().banner();
}
}  // namespace

class bannerScenes::BannerCallback : public engine::BannerListener, private ListenerOf<bannerScenes> {
  public:
    using ListenerOf::ListenerOf;

    void on_loaded(const std::string& placement) override {
        // The owner may have gone while the advert was loading, in which case nothing is shown;
        // log makes the same check for itself.
        if (bannerScenes* banner = owner()) banner->showBannerAd();
        log("Developer callback onAdLoad :" + placement);
    }
    void on_impression(const std::string& placement) override {
        // Reported per impression, not per load, so a banner that loads but is not displayed adds
        // nothing to the count.
        if (bannerScenes* banner = owner())
            AnalyticsEvents::event_custom(banner->world(), "横幅", "展示", "1");
        log("Developer callback onAdImpress :" + placement);
    }
    void on_load_failed(const std::string& placement, const engine::AdError& error) override {
        log("Developer callback onAdLoadFail : : " + ad_failure_text(placement, error));
    }
    void on_auto_refresh_failed(const std::string& placement, const engine::AdError& error) override {
        log("Developer callback onAdAutoRefreshFail : " + ad_failure_text(placement, error));
    }
    void on_auto_refreshed(const std::string& placement) override {
        log("Developer callback onAdAutoRefresh :" + placement);
    }
    void on_clicked(const std::string& placement) override {
        log("Developer callback onAdClick :" + placement);
    }
    void on_closed(const std::string& placement) override {
        log("Developer callback onAdClose :" + placement);
    }
    void on_close_button_tapped(const std::string& placement) override {
        log("Developer callback onAdCloseButtonTapped :" + placement);
    }
};

bannerScenes& bannerScenes::Instance(engine::World& world) {
    return service_instance(world, instance, kObjectName);
}

void bannerScenes::awake() {
    publish_service_instance(instance, *this);
}

void bannerScenes::on_destroy() {
    forget_service_instance(instance, this);
}

void bannerScenes::Init() {
    // The callback pointer also serves as the initialised flag, so a second Init keeps the
    // listener already registered.
    if (bannerCallback) return;
    bannerCallback = std::make_shared<BannerCallback>(engine::Ref<bannerScenes>(this));
    banner_ads(world()).set_listener(bannerCallback);
}

void bannerScenes::loadBannerAd(int position_) {
    engine::World& w = world();
    // Whatever banner the placement has is shown again and then cleaned up before the new load.
    // All three calls use the same placement id, so the cleanup has to come before the load and
    // not after it.
    reshowBannerAd(w);
    removeBannerAd(w);
    // Must be stored before the load, since showBannerAd reads it once on_loaded arrives.
    position = position_;
    // The cast drops any fraction. The same whole width goes into the banner size and the adaptive
    // width, so the two agree: a screen 1080 wide sends 1080 in both.
    const int width = static_cast<int>(w.screen_size().x);
    engine::AdExtras extras = engine::AdExtras::object();
    extras[engine::AdMediation::kExtraBannerSize] =
        engine::AdMediation::banner_size_extra(width, kBannerHeight, true);
    extras[engine::AdMediation::kExtraAdaptiveWidth] = width;
    extras[engine::AdMediation::kExtraAdaptiveOrientation] = engine::AdMediation::kOrientationPortrait;
    banner_ads(w).load(AdManager::mPlacementId_banner_all, extras);
}

void bannerScenes::showBannerAd() {
    world().log().info("Developer is banner ready....");
    // Only 0, AdManager::Banner_TOP, means the top; Banner_BOTTOM and any other non-zero value go
    // to the bottom.
    banner_ads(world()).show(AdManager::mPlacementId_banner_all, position != 0
                                                                     ? engine::AdMediation::kBannerBottom
                                                                     : engine::AdMediation::kBannerTop);
}

// Takes the world as a parameter so that AdManager::bannerVisible can call it without creating a
// bannerScenes object.
void bannerScenes::reshowBannerAd(engine::World& world) {
    banner_ads(world).show_again(AdManager::mPlacementId_banner_all);
}

void bannerScenes::hideBannerAd(engine::World& world) {
    banner_ads(world).hide(AdManager::mPlacementId_banner_all);
}

void bannerScenes::removeBannerAd(engine::World& world) {
    banner_ads(world).clean_up(AdManager::mPlacementId_banner_all);
}

void bannerScenes::reset_for_tests() {
    // Clears only the shared handle; the component and its registered listener are left as they
    // are.
    instance = nullptr;
}

}  // namespace Quillon

/*
 * Loads and shows interstitials through the engine's ad mediation, with a listener that keeps the
 * cycle going. Init registers the listener and starts a load; a show request either plays a ready
 * ad or sets isTouchLoad and loads again, and the loaded event then plays it. Closing or a failed
 * show starts the next load, ahead of the next request. The listener reaches its component through
 * owner() and skips that work when there is none.
 */
#include "game/services/interstitial_scenes.h"

#include <string>

#include "engine/ads/ad_mediation.h"
#include "game/services/ad_listener_owner.h"
#include "game/services/ad_manager.h"
#include "game/services/ad_service_instance.h"
#include "game/services/analytics_events.h"

namespace Quillon {

engine::Ref<interstitialScenes> interstitialScenes::instance;

class interstitialScenes::InterstitalCallback : public engine::InterstitialListener,
                                                private ListenerOf<interstitialScenes> {
  public:
    using ListenerOf::ListenerOf;

    void on_loaded(const std::string& placement) override {
        log("Developer callback onInterstitialAdLoad :" + placement);
        // With no request waiting, the loaded ad is left for a later showInterstitialAd.
        if (interstitialScenes* ads = owner(); ads != nullptr && ads->isTouchLoad) {
            // The first load that completes uses up the request, even if isReady then says no;
            // after that it takes a new showInterstitialAd to show something.
            ads->isTouchLoad = false;
            if (ads->isReady()) ads->show_ready_interstitial();
        }
    }
    void on_closed(const std::string& placement) override {
        if (interstitialScenes* ads = owner()) ads->loadInterstitialAd();
        log("Developer callback onInterstitialAdClose :" + placement);
    }
    void on_show_failed(const std::string& placement, const engine::AdError&) override {
        if (interstitialScenes* ads = owner()) ads->loadInterstitialAd();
        log("Developer callback onInterstitialAdFailedToShow :" + placement);
    }
    void on_load_failed(const std::string& placement, const engine::AdError& error) override {
        // Starts no new load. A waiting isTouchLoad stays set, so the next load that succeeds,
        // whoever asked for it, shows the ad.
        log("Developer callback onInterstitialAdLoadFail :" + ad_failure_text(placement, error));
    }
    void on_play_failed(const std::string& placement, const engine::AdError& error) override {
        log("Developer callback onInterstitialAdFailedToPlayVideo :" + ad_failure_text(placement, error));
    }
    void on_shown(const std::string& placement) override {
        log("Developer callback onInterstitialAdShow :" + placement);
    }
    void on_clicked(const std::string& placement) override {
        log("Developer callback onInterstitialAdClick :" + placement);
    }
    void on_video_started(const std::string& placement) override {
        log("Developer callback onInterstitialAdStartPlayingVideo :" + placement);
    }
    void on_video_ended(const std::string& placement) override {
        log("Developer callback onInterstitialAdEndPlayingVideo :" + placement);
    }
};

interstitialScenes& interstitialScenes::Instance(engine::World& world) {
    return service_instance(world, instance, kObjectName);
}

void interstitialScenes::awake() {
    publish_service_instance(instance, *this);
}

void interstitialScenes::on_destroy() {
    forget_service_instance(instance, this);
}

void interstitialScenes::Init() {
    // The listener is made and registered once per component, so a repeated Init only starts
    // another load. It gets a handle and not a plain pointer, because a callback may come when the
    // component no longer exists.
    if (!callback) {
        callback = std::make_shared<InterstitalCallback>(engine::Ref<interstitialScenes>(this));
        world().service<engine::AdMediation>().interstitial().set_listener(callback);
    }
    loadInterstitialAd();
}

void interstitialScenes::loadInterstitialAd() {
    world().service<engine::AdMediation>().interstitial().load(AdManager::mPlacementId_interstitial_all,
                                                               engine::AdExtras::object());
}

bool interstitialScenes::isReady() {
    return world().service<engine::AdMediation>().interstitial().is_ready(
        AdManager::mPlacementId_interstitial_all);
}

void interstitialScenes::showInterstitialAd() {
    if (isReady()) {
        show_ready_interstitial();
    } else {
        isTouchLoad = true;
        loadInterstitialAd();
    }
}

void interstitialScenes::show_ready_interstitial() {
    // Needed for the direct path from showInterstitialAd: a request left waiting from an earlier
    // call is met by this show, and a flag still set would make the load after closing show a
    // second ad.
    isTouchLoad = false;
    AnalyticsEvents::Instance(world()).ShowCharge("插屏");
    AnalyticsEvents::event_custom(world(), "插屏", "展示", "1");
    world().service<engine::AdMediation>().interstitial().show(AdManager::mPlacementId_interstitial_all);
}

void interstitialScenes::reset_for_tests() {
    instance = nullptr;
}

}  // namespace Quillon

/*
 * Starts analytics and the ad mediation once, then passes advert requests on to the placement
 * services. Init copies the identifiers from ConstApp, asks for the user's region and starts the
 * mediation; the two listeners receive the answers later. Only a successful start prepares the
 * interstitial, video and banner placements, while a failed one is just logged. The listeners
 * refer back to the manager through handles they check on each call, so an answer that comes after
 * it is gone does nothing.
 */
#include "game/services/ad_manager.h"

#include <string>

#include "engine/ads/ad_mediation.h"
#include "engine/core/version.h"
#include "engine/world/world.h"
#include "game/services/ad_service_instance.h"
#include "game/services/analytics_events.h"
#include "game/services/banner_scenes.h"
#include "game/services/const_app.h"
#include "game/services/interstitial_scenes.h"
#include "game/services/vidoe_scenes.h"

namespace Quillon {

engine::Ref<AdManager> AdManager::instance;

// The mediation's start-up result: prepares the placements on success.
class AdManager::InitListener : public engine::AdStartListener {
  public:
    explicit InitListener(engine::Ref<AdManager> owner) : owner_(owner) {}

    void on_start_succeeded() override {
        AdManager* owner = owner_.get();
        if (owner == nullptr) return;
        engine::World& world = owner->world();
        world.log().info("Developer Develop callback SDK initSuccess");
        interstitialScenes::Instance(world).Init();
        vidoeScenes::Instance(world).Init();
        bannerScenes::Instance(world).Init();
    }
    void on_start_failed(const std::string& message) override {
        if (AdManager* owner = owner_.get())
            owner->world().log().info("Developer callback SDK initFail:" + message);
    }

  private:
    engine::Ref<AdManager> owner_;
};

// The user's region: a European user who has not decided on data consent
// is asked.
class AdManager::GetLocationListener : public engine::AdRegionListener {
  public:
    explicit GetLocationListener(engine::Ref<AdManager> owner) : owner_(owner) {}

    void on_user_region(int region_code) override {
        AdManager* owner = owner_.get();
        if (owner == nullptr) return;
        engine::World& world = owner->world();
        world.log().info("Developer callback didGetUserLocation(): " + std::to_string(region_code));
        auto& mediation = world.service<engine::AdMediation>();
        // Both conditions are needed: a European user who has already decided is not asked again,
        // and users of other regions are not asked here at all.
        if (region_code == engine::kAdRegionEurope &&
            mediation.data_consent() == engine::kAdConsentUndecided) {
            mediation.show_consent_dialog();
        }
    }

  private:
    engine::Ref<AdManager> owner_;
};

AdManager& AdManager::Instance(engine::World& world) {
    // The final true lets an existing scene object called "AdManager" receive the component,
    // instead of a second object with that name being created.
    return service_instance(world, instance, kObjectName, true);
}

void AdManager::awake() {
    publish_service_instance(instance, *this);
}

void AdManager::on_destroy() {
    forget_service_instance(instance, this);
}

void AdManager::Init() {
    if (isInit) return;
    // Set before any of the work, so isInit means that Init has been entered, not that the
    // mediation is running. A failed start leaves it true, and later calls return at once.
    isInit = true;
    engine::World& w = world();
    AnalyticsEvents::Instance(w).init();

    ConstApp::use(w.resources(), w.log());
    // These copies must be in place before the mediation starts: appId and appKey are passed to
    // start, and bannerScenes reads mPlacementId_banner_all whenever it loads, shows, hides or
    // removes the banner.
    appId = ConstApp::Ads_Android_appId;
    appKey = ConstApp::Ads_Android_appKey;
    mPlacementId_rewardvideo_all = ConstApp::Ads_Android_mPlacementId_rewardvideo_all;
    mPlacementId_interstitial_all = ConstApp::Ads_Android_mPlacementId_interstitial_all;
    mPlacementId_banner_all = ConstApp::Ads_Android_mPlacementId_banner_all;

    engine::Log& log = w.log();
    log.info("Developer Version of the runtime: " + std::string(engine::kEngineVersion));
    log.info("Developer init sdk");
    const engine::Vec2 screen = w.screen_size();
    log.info(" Developer Screen size : {" + std::to_string(static_cast<int>(screen.x)) + ", " +
             std::to_string(static_cast<int>(screen.y)) + "}");

    auto& mediation = w.service<engine::AdMediation>();
    mediation.set_channel(ConstApp::Stats_channelId);
    mediation.set_debug_logging(false);
    log.info("Developer DataConsent: " + std::to_string(mediation.data_consent()));
    log.info(std::string("Developer isEUTrafic: ") + (mediation.is_eu_traffic() ? "true" : "false"));

    // The manager keeps a shared pointer to each listener, so both live at least as long as it
    // does while the answers are pending.
    location_listener_ = std::make_shared<GetLocationListener>(engine::Ref<AdManager>(this));
    mediation.request_user_region(location_listener_);
    init_listener_ = std::make_shared<InitListener>(engine::Ref<AdManager>(this));
    mediation.start(appId, appKey, init_listener_);
}

void AdManager::showBanner(int position) {
    bannerScenes::Instance(world()).loadBannerAd(position);
}

void AdManager::bannerVisible(bool visible) {
    // Neither branch loads a banner. Both use static functions that need only the world, so
    // changing visibility does not create a bannerScenes object, whereas showBanner does if none
    // exists.
    if (visible) {
        bannerScenes::reshowBannerAd(world());
    } else {
        bannerScenes::hideBannerAd(world());
    }
}

void AdManager::showChaping() {
    interstitialScenes::Instance(world()).showInterstitialAd();
}

void AdManager::showVideo(CallBackHandler callback) {
    vidoeScenes::Instance(world()).showVideo(std::move(callback));
}

void AdManager::reset_for_tests() {
    // The statics outlive a world, so tests clear them by hand. isInit belongs to the object and
    // is not reset here; Init runs in full again only on a new manager.
    instance = nullptr;
    appId.clear();
    appKey.clear();
    mPlacementId_rewardvideo_all.clear();
    mPlacementId_interstitial_all.clear();
    mPlacementId_banner_all.clear();
}

}  // namespace Quillon

/*
 * Loads and shows rewarded videos through the engine's ad mediation and runs the caller's reward
 * callback. Init registers the listener and starts a load; showVideo stores the callback, then
 * plays a ready video or sets isTouchLoad and loads, so that the loaded event plays it. The reward
 * event runs the callback, while closing or a failed play loads the next video. The callback is
 * static and so shared by all instances, whereas the waiting flag belongs to one component.
 */
#include "game/services/vidoe_scenes.h"

#include <string>

#include "engine/ads/ad_mediation.h"
#include "game/services/ad_listener_owner.h"
#include "game/services/ad_manager.h"
#include "game/services/ad_service_instance.h"
#include "game/services/analytics_events.h"

namespace Quillon {

engine::Ref<vidoeScenes> vidoeScenes::instance;

class vidoeScenes::RewardListener : public engine::RewardedVideoListener, private ListenerOf<vidoeScenes> {
  public:
    using ListenerOf::ListenerOf;

    void on_loaded(const std::string&) override {
        if (vidoeScenes* video = owner(); video != nullptr && video->isTouchLoad) {
            video->isTouchLoad = false;
            if (video->isReady()) video->show_ready_video();
        }
        log("Developer onRewardedVideoAdLoaded------");
    }
    void on_rewarded(const std::string&) override {
        vidoeScenes* video = owner();
        // Without an owner there is no world to report the event in, and the stored callback is
        // not run either.
        if (video == nullptr) return;
        engine::World& world = video->world();
        AnalyticsEvents::Instance(world).ShowCharge("视频");
        AnalyticsEvents::event_custom(world, "视频", "激励成功", "1");
        // A copy: the callback may ask for the next video, which replaces the stored one.
        if (CallBackHandler reward = callback) reward();
        log("Developer onReward------");
    }
    void on_closed(const std::string&, bool rewarded) override {
        log(std::string("Developer onRewardedVideoAdPlayClosed------isReward:") +
            (rewarded ? "true" : "false"));
        // The next video is loaded whether or not this one was watched to its reward; the flag is
        // only logged, since on_rewarded is where the callback runs.
        if (vidoeScenes* video = owner()) video->loadVideo();
    }
    void on_play_failed(const std::string&, const engine::AdError& error) override {
        if (vidoeScenes* video = owner()) video->loadVideo();
        log("Developer onRewardedVideoAdPlayFail------code:" + std::to_string(error.code) +
            "---message:" + error.message);
    }
    void on_load_failed(const std::string&, const engine::AdError& error) override {
        // Nothing is retried here. isTouchLoad and the stored callback are kept, so the next load
        // that succeeds still plays the video for that request.
        log("Developer onRewardedVideoAdLoadFail------:code" + std::to_string(error.code) +
            "--message:" + error.message);
    }
    void on_play_started(const std::string&) override { log("Developer onRewardedVideoAdPlayStart------"); }
    void on_play_ended(const std::string&) override { log("Developer onRewardedVideoAdPlayEnd------"); }
    void on_clicked(const std::string&) override { log("Developer onRewardVideoAdPlayClicked------"); }
};

vidoeScenes& vidoeScenes::Instance(engine::World& world) {
    return service_instance(world, instance, kObjectName);
}

void vidoeScenes::awake() {
    publish_service_instance(instance, *this);
}

// A component that is not the published instance leaves the shared callback alone, as it may
// belong to a request made through the instance in use.
void vidoeScenes::on_destroy() {
    // The stored callback may hold handles into this world; it must not
    // outlive the service that would run it.
    if (instance.get() == this) callback = nullptr;
    forget_service_instance(instance, this);
}

void vidoeScenes::Init() {
    // A repeated Init keeps the registered listener and only starts another load.
    if (!callbackListener) {
        callbackListener = std::make_shared<RewardListener>(engine::Ref<vidoeScenes>(this));
        world().log().info("Developer init video....placementId:" + AdManager::mPlacementId_rewardvideo_all);
        rewardedVideo = &world().service<engine::AdMediation>().rewarded_video();
        rewardedVideo->set_listener(callbackListener);
    }
    loadVideo();
}

void vidoeScenes::loadVideo() {
    world().service<engine::AdMediation>().rewarded_video().load(AdManager::mPlacementId_rewardvideo_all,
                                                                 engine::AdExtras::object());
}

bool vidoeScenes::isReady() {
    const bool ready = world().service<engine::AdMediation>().rewarded_video().is_ready(
        AdManager::mPlacementId_rewardvideo_all);
    world().log().info(std::string("Developer isReady video....") + (ready ? "true" : "false"));
    return ready;
}

void vidoeScenes::showVideo(CallBackHandler callback_) {
    // Stored before either branch, so it is in place before a reward can arrive. A callback still
    // waiting from an earlier request is lost: two calls while no video is ready lead to one
    // video, and its reward runs the second callback only.
    callback = std::move(callback_);
    if (isReady()) {
        show_ready_video();
    } else {
        isTouchLoad = true;
        loadVideo();
    }
}

void vidoeScenes::show_ready_video() {
    // Clears a request that an earlier call left waiting; otherwise the load after this video
    // closes would play another one unasked.
    isTouchLoad = false;
    world().log().info("Developer show video....");
    AnalyticsEvents::event_custom(world(), "视频", "展示", "1");
    world().service<engine::AdMediation>().rewarded_video().show(AdManager::mPlacementId_rewardvideo_all);
}

void vidoeScenes::reset_for_tests() {
    instance = nullptr;
    // Being static, the callback would otherwise carry over from one test into the next.
    callback = nullptr;
}

}  // namespace Quillon

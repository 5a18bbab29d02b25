#pragma once

#include <memory>

#include "engine/ads/ad_mediation.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/services/call_back_handler.h"

namespace engine {
class World;
}

namespace Quillon {

// The rewarded-video placement. A request while no video is ready is kept
// (isTouchLoad) and shown as soon as a video has loaded; the reward callback
// of the latest request runs when the video grants its reward.
class vidoeScenes : public engine::ComponentOf<vidoeScenes> {
  public:
    static constexpr const char* kObjectName = "vidoeScenes";

    static engine::Ref<vidoeScenes> instance;
    static vidoeScenes& Instance(engine::World& world);

    // The reward callback of the latest request; replaced by each request.
    static inline CallBackHandler callback;

    class RewardListener;

    bool isTouchLoad = false;
    std::shared_ptr<RewardListener> callbackListener;
    engine::RewardedVideoAds* rewardedVideo = nullptr;

    vidoeScenes() = default;
    // A copy registers a listener of its own when it is initialised.
    vidoeScenes(const vidoeScenes& other) : ComponentOf(other), isTouchLoad(other.isTouchLoad) {}

    void Init();
    void loadVideo();
    bool isReady();
    void showVideo(CallBackHandler callback_);

    static void reset_for_tests();

  private:
    void awake() override;
    void on_destroy() override;
    void show_ready_video();
};

}  // namespace Quillon

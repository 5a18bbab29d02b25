#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/services/call_back_handler.h"

namespace engine {
class World;
}

namespace Quillon {

// The one door of the game to adverts. Init starts the analytics service and
// the ad mediation; once the mediation has started, the three placements
// (vidoeScenes, interstitialScenes, bannerScenes) are prepared. The rest of
// the game asks for a banner, its visibility, an interstitial or a rewarded
// video; failures go to the log only.
class AdManager : public engine::ComponentOf<AdManager> {
  public:
    static constexpr const char* kObjectName = "AdManager";
    static constexpr int Banner_TOP = 0;
    static constexpr int Banner_BOTTOM = 1;

    // The service object while it lives; empty otherwise.
    static engine::Ref<AdManager> instance;
    static AdManager& Instance(engine::World& world);

    bool isInit = false;
    const std::string sdkVer = "v1.4.0";

    // Copied from ConstApp by Init; empty until then.
    static inline std::string appId;
    static inline std::string appKey;
    static inline std::string mPlacementId_rewardvideo_all;
    static inline std::string mPlacementId_interstitial_all;
    static inline std::string mPlacementId_banner_all;

    class InitListener;
    class GetLocationListener;

    AdManager() = default;
    // A copy is a new service: it has not started anything.
    AdManager(const AdManager& other) : ComponentOf(other) {}

    void Init();
    void showBanner(int position);
    void bannerVisible(bool visible);
    void showChaping();
    void showVideo(CallBackHandler callback);

    // Tests only: forget the published object and the copied identifiers.
    static void reset_for_tests();

  private:
    void awake() override;
    void on_destroy() override;

    std::shared_ptr<InitListener> init_listener_;
    std::shared_ptr<GetLocationListener> location_listener_;
};

}  // namespace Quillon

#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class World;
}

namespace Quillon {

// The interstitial placement. A request while none is ready is kept
// (isTouchLoad) and shown when the next one has loaded; a closed or failed
// interstitial is replaced by a new load at once.
class interstitialScenes : public engine::ComponentOf<interstitialScenes> {
  public:
    static constexpr const char* kObjectName = "interstitialScenes";

    static engine::Ref<interstitialScenes> instance;
    static interstitialScenes& Instance(engine::World& world);

    class InterstitalCallback;

    std::shared_ptr<InterstitalCallback> callback;
    bool isTouchLoad = false;

    interstitialScenes() = default;
    interstitialScenes(const interstitialScenes& other)
        : ComponentOf(other), isTouchLoad(other.isTouchLoad) {}

    void Init();
    void loadInterstitialAd();
    bool isReady();
    void showInterstitialAd();

    static void reset_for_tests();

  private:
    void awake() override;
    void on_destroy() override;
    void show_ready_interstitial();
};

}  // namespace Quillon

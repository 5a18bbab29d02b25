#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class World;
}

namespace Quillon {

// The banner placement: a banner loaded for a position is shown there once
// it has loaded, and can be shown again, hidden or removed.
class bannerScenes : public engine::ComponentOf<bannerScenes> {
  public:
    static constexpr const char* kObjectName = "bannerScenes";
    static constexpr int kBannerHeight = 150;  // pixels

    static engine::Ref<bannerScenes> instance;
    static bannerScenes& Instance(engine::World& world);

    class BannerCallback;

    int position = 0;  // AdManager::Banner_TOP or Banner_BOTTOM
    std::shared_ptr<BannerCallback> bannerCallback;

    bannerScenes() = default;
    bannerScenes(const bannerScenes& other) : ComponentOf(other), position(other.position) {}

    void Init();
    void loadBannerAd(int position_);
    void showBannerAd();
    static void reshowBannerAd(engine::World& world);
    static void hideBannerAd(engine::World& world);
    static void removeBannerAd(engine::World& world);

    static void reset_for_tests();

  private:
    void awake() override;
    void on_destroy() override;
};

}  // namespace Quillon

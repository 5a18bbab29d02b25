#pragma once

#include <string>

namespace engine {
class Log;
class Resources;
}  // namespace engine

namespace Quillon {

// The account identifiers the ad mediation and the analytics service need.
// They are account data, so they live in the content file
// "settings/app_ids.json", not in the code. They are read when the class is
// first used (use()) and never change afterwards. A missing or malformed
// value is logged (never its text: the app key is a secret) and left as it
// is, so the service it belongs to refuses to start.
class ConstApp {
  public:
    static inline std::string Stats_appId;
    static inline std::string Stats_channelId;
    static inline std::string Ads_Android_appId;
    static inline std::string Ads_Android_appKey;
    static inline std::string Ads_Android_mPlacementId_rewardvideo_all;
    static inline std::string Ads_Android_mPlacementId_interstitial_all;
    static inline std::string Ads_Android_mPlacementId_banner_all;

    static constexpr const char* kSettingsFile = "settings/app_ids.json";

    // Reads the identifiers on the first call; later calls do nothing.
    static void use(const engine::Resources& content, engine::Log& log);
    static bool loaded() { return loaded_; }

    // Tests only: forget the identifiers so the next use() reads them again.
    static void reset_for_tests();

  private:
    static inline bool loaded_ = false;
};

}  // namespace Quillon

#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class AdFormat { None, RewardedVideo, Interstitial, Banner };

// What the mediation did, for the record the headless runner traces.
enum class AdHappening {
    StartRequested,
    StartIgnored,  // a second start while one is running or done
    Started,
    StartFailed,
    RegionAnswered,
    ConsentDialogOpened,
    ConsentAnswered,
    LoadRequested,
    Loaded,
    LoadFailed,
    Shown,
    ShowFailed,
    Clicked,
    Rewarded,
    Closed,
    BannerShown,
    BannerHidden,
    BannerRemoved,
    Impression,
    Refreshed,
};

struct AdRecordEntry {
    double at = 0.0;  // the world's real time
    AdFormat format = AdFormat::None;
    AdHappening what = AdHappening::StartRequested;
    std::string placement;
    bool rewarded = false;  // Closed: whether the video had granted its reward
    std::string detail;     // the error, the position, the region...
};

std::string_view ad_format_name(AdFormat format);
std::string_view ad_happening_name(AdHappening what);
// One line for a trace: "3.52 rewarded-video b123 closed rewarded".
std::string describe(const AdRecordEntry& entry);

// What a windowed backend draws over the game while an advert is up.
struct FullScreenAdView {
    AdFormat format = AdFormat::None;
    std::string placement;
    double seconds_left = 0.0;  // until it closes by itself
    bool rewarded = false;      // the reward has been granted
};

struct BannerView {
    std::string placement;
    bool at_top = false;
    int width = 0;  // pixels
    int height = 0;
};

}  // namespace engine

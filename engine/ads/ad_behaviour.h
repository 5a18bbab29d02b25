#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/preferences_folder.h"

namespace engine {

class Log;
class Resources;

// Region codes and data-consent levels of the mediation.
inline constexpr int kAdRegionUnknown = 0;
inline constexpr int kAdRegionEurope = 1;
inline constexpr int kAdRegionElsewhere = 2;
inline constexpr int kAdConsentPersonalized = 0;
inline constexpr int kAdConsentNonPersonalized = 1;
inline constexpr int kAdConsentUndecided = 2;

// How the simulated mediation behaves: what start-up answers, whether
// adverts fill, and how long things take (real seconds).
struct AdBehaviour {
    bool start_succeeds = true;
    double start_seconds = 0.3;
    double region_seconds = 0.1;
    bool fill = true;
    double load_seconds = 0.5;
    // A rewarded video plays this long, grants its reward and closes...
    double video_seconds = 3.0;
    // ...unless the viewer does not watch it out: then it closes after
    // skip_seconds without a reward.
    bool video_rewards = true;
    double skip_seconds = 1.5;
    double interstitial_seconds = 2.0;
    // A shown banner refreshes itself this often; 0 never.
    double banner_refresh_seconds = 30.0;
    int region = kAdRegionElsewhere;
    int consent = kAdConsentUndecided;
};

// The named modes, applied over the base behaviour in the order given
// ("slow+no-reward"):
//   default    the base behaviour unchanged
//   no-fill    no advert ever loads (loads fail with "no fill")
//   init-fail  start-up fails, so no advert of any kind appears
//   no-reward  rewarded videos are closed early and never reward
//   slow       start-up takes 2 s and every load 6 s
//   eu         the user is in Europe with consent undecided
std::vector<std::string_view> ad_mode_names();
// Applies `mode` to `behaviour`; false (and `behaviour` untouched) when a
// part of it is not a mode name.
bool apply_ad_mode(std::string_view mode, AdBehaviour& behaviour);

// Where the behaviour comes from: the settings file "settings/ads.json" of
// the content folder gives the base values and a "mode"; the environment
// variable QUILLON_ADS, when set, replaces that mode; a runner option may
// replace it again later (AdMediation::use_mode).
struct AdSettings {
    AdBehaviour base;
    std::string mode = "default";
};
inline constexpr std::string_view kAdSettingsFile = "settings/ads.json";
inline constexpr const char* kAdModeVariable = "QUILLON_ADS";

// Problems (unreadable file, wrong types, unknown keys) are logged and the
// rest of the file still applies.
AdSettings read_ad_settings(const Resources& content, const EnvironmentLookup& environment, Log& log);
AdSettings parse_ad_settings(std::string_view json_text, Log& log);

}  // namespace engine

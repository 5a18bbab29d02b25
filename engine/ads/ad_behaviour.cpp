/*
 * Turns settings text into an AdBehaviour. The modes are a table of small edits to that struct,
 * while the parser starts from the struct's defaults and overwrites what the JSON supplies.
 * Parsing only stores the mode's name beside the base values; the edits are made when
 * apply_ad_mode is called, so the base stays as the file gave it.
 */
#include "engine/ads/ad_behaviour.h"

#include <array>
#include <functional>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/json/settings_reader.h"

namespace engine {

namespace {

using AdMode = BehaviourMode<AdBehaviour>;

// Each mode sets only its own fields and no two share one, so combined modes do not undo each
// other: "slow+no-reward" changes both delays and video_rewards. The count in the type must grow
// with the list, as a surplus entry does not compile.
constexpr std::array<AdMode, 6> kAdModes = {{
    {"default", [](AdBehaviour&) {}},
    {"no-fill", [](AdBehaviour& b) { b.fill = false; }},
    {"init-fail", [](AdBehaviour& b) { b.start_succeeds = false; }},
    {"no-reward", [](AdBehaviour& b) { b.video_rewards = false; }},
    {"slow",
     [](AdBehaviour& b) {
         // Replaces the file's delays rather than scaling them; region_seconds and the playing
         // times stay as they were.
         b.start_seconds = 2.0;
         b.load_seconds = 6.0;
     }},
    {"eu",
     [](AdBehaviour& b) {
         b.region = kAdRegionEurope;
         b.consent = kAdConsentUndecided;
     }},
}};

// The words the settings file may use for the integer codes; a new code needs an entry here before
// the file can name it.
constexpr std::array kRegions = {NamedCode{"unknown", kAdRegionUnknown}, NamedCode{"europe", kAdRegionEurope},
                                 NamedCode{"elsewhere", kAdRegionElsewhere}};
constexpr std::array kConsents = {NamedCode{"personalized", kAdConsentPersonalized},
                                  NamedCode{"non-personalized", kAdConsentNonPersonalized},
                                  NamedCode{"undecided", kAdConsentUndecided}};

constexpr const char* kAdLabel = "ads settings";

}  // namespace

std::vector<std::string_view> ad_mode_names() {
    return mode_names<AdBehaviour>(kAdModes);
}

bool apply_ad_mode(std::string_view mode, AdBehaviour& behaviour) {
    return apply_modes<AdBehaviour>(kAdModes, mode, behaviour);
}

AdSettings parse_ad_settings(std::string_view json_text, Log& log) {
    AdSettings settings;
    const std::optional<json::Json> document = parse_settings(json_text, kAdSettingsFile, log);
    // Without a usable document the result is the defaults, with mode "default".
    if (!document) return settings;
    SettingsReader read(json::Place(*document, std::string(kAdSettingsFile)), log);
    // A reference into the result, so every read below lands in settings.base.
    AdBehaviour& b = settings.base;
    read.text("mode", settings.mode);
    read.flag("start_succeeds", b.start_succeeds);
    read.seconds("start_seconds", b.start_seconds);
    read.seconds("region_seconds", b.region_seconds);
    read.flag("fill", b.fill);
    read.seconds("load_seconds", b.load_seconds);
    read.seconds("video_seconds", b.video_seconds);
    read.flag("video_rewards", b.video_rewards);
    read.seconds("skip_seconds", b.skip_seconds);
    read.seconds("interstitial_seconds", b.interstitial_seconds);
    read.seconds("banner_refresh_seconds", b.banner_refresh_seconds);
    read.named("region", kRegions, b.region);
    read.named("consent", kConsents, b.consent);
    // Has to list every key read above, or a valid setting would be reported as unknown. "comment"
    // is listed though never read, which lets the file carry a remark.
    read.report_unknown_members({"mode", "start_succeeds", "start_seconds", "region_seconds", "fill",
                                 "load_seconds", "video_seconds", "video_rewards", "skip_seconds",
                                 "interstitial_seconds", "banner_refresh_seconds", "region", "consent",
                                 "comment"});
    return settings;
}

AdSettings read_ad_settings(const Resources& content, const EnvironmentLookup& environment, Log& log) {
    return read_service_settings<AdSettings>(content, kAdSettingsFile, environment, kAdModeVariable, log,
                                             kAdLabel, &parse_ad_settings);
}

}  // namespace engine

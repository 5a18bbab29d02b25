/*
 * Fills the static account identifiers from a JSON content file, at most once until a reset. One
 * table ties each JSON key to the string it fills and to the check of its form, and both the read
 * and the reset walk that table. A bad file or value ends in a warning, not in an error for the
 * caller.
 */
#include "game/services/const_app.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/ads/ad_identifiers.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace Quillon {

namespace {

struct Identifier {
    const char* key;
    std::string* value;
    bool (*well_formed)(std::string_view);
};

bool is_stats_app_id(std::string_view text) {
    return engine::is_hex_digits(text, 32, true);
}

bool is_channel(std::string_view text) {
    if (text.empty() || text.size() > 32) return false;
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

std::array<Identifier, 7> identifiers() {
    return {{
        {"Stats_appId", &ConstApp::Stats_appId, is_stats_app_id},
        {"Stats_channelId", &ConstApp::Stats_channelId, is_channel},
        {"Ads_Android_appId", &ConstApp::Ads_Android_appId, engine::is_ad_app_id},
        {"Ads_Android_appKey", &ConstApp::Ads_Android_appKey, engine::is_ad_app_key},
        {"Ads_Android_mPlacementId_rewardvideo_all", &ConstApp::Ads_Android_mPlacementId_rewardvideo_all,
         engine::is_ad_placement_id},
        {"Ads_Android_mPlacementId_interstitial_all", &ConstApp::Ads_Android_mPlacementId_interstitial_all,
         engine::is_ad_placement_id},
        {"Ads_Android_mPlacementId_banner_all", &ConstApp::Ads_Android_mPlacementId_banner_all,
         engine::is_ad_placement_id},
    }};
}

}  // namespace

void ConstApp::use(const engine::Resources& content, engine::Log& log) {
    if (loaded_) return;
    // Set before the file is read, so a missing or broken file is warned about once and not read
    // again at each call.
    loaded_ = true;
    const std::optional<std::string> text = content.read_text(kSettingsFile);
    // With exceptions turned off, parse returns a discarded value for bad text; that and the null
    // value for a missing file both fail the is_object test.
    const nlohmann::json document = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!document.is_object()) {
        log.warning(std::string("ConstApp: ") + kSettingsFile +
                    " is missing or not a JSON object; no identifiers");
        return;
    }
    for (const Identifier& id : identifiers()) {
        auto member = document.find(id.key);
        // The string is stored before its form is checked, so a malformed value stays in the field
        // and the warning alone tells of it.
        if (member != document.end() && member->is_string()) *id.value = member->get<std::string>();
        // Only the name of a bad value is logged: the key must never be.
        if (!id.well_formed(*id.value)) {
            log.warning(std::string("ConstApp: ") + id.key + " is missing or not of its form");
        }
    }
}

void ConstApp::reset_for_tests() {
    for (const Identifier& id : identifiers()) id.value->clear();
    loaded_ = false;
}

}  // namespace Quillon

/*
 * Turns an advert record entry into one line of trace text. Two switches give the fixed word for
 * the format and for what happened, and describe() joins those words with the time, the placement
 * and the detail, leaving out the parts that are empty. The words are views of string literals, so
 * a caller may keep them without owning anything.
 */
#include "engine/ads/ad_record.h"

#include <cstdio>

namespace engine {

std::string_view ad_format_name(AdFormat format) {
    switch (format) {
        case AdFormat::None:
            return "mediation";
        case AdFormat::RewardedVideo:
            return "rewarded-video";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Banner:
            return "banner";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    // Leaving out a default case lets the compiler warn about a new enumerator without a word.
    return "?";
}

std::string_view ad_happening_name(AdHappening what) {
    switch (what) {
        case AdHappening::StartRequested:
            return "start-requested";
        case AdHappening::StartIgnored:
            return "start-ignored";
        case AdHappening::Started:
            return "started";
        case AdHappening::StartFailed:
            return "start-failed";
        case AdHappening::RegionAnswered:
            return "region";
        case AdHappening::ConsentDialogOpened:
            return "consent-dialog";
        case AdHappening::ConsentAnswered:
            return "consent-answered";
        case AdHappening::LoadRequested:
            return "load";
        case AdHappening::Loaded:
            return "loaded";
        case AdHappening::LoadFailed:
            return "load-failed";
        case AdHappening::Shown:
            return "shown";
        case AdHappening::ShowFailed:
            return "show-failed";
        case AdHappening::Clicked:
            return "clicked";
        case AdHappening::Rewarded:
            return "rewarded";
        case AdHappening::Closed:
            return "closed";
        case AdHappening::BannerShown:
            return "banner-shown";
        case AdHappening::BannerHidden:
            return "banner-hidden";
        case AdHappening::BannerRemoved:
            return "banner-removed";
        case AdHappening::Impression:
            return "impression";
        case AdHappening::Refreshed:
            return "refreshed";
    }
    return "?";
}

std::string describe(const AdRecordEntry& entry) {
    char at[32];
    // Two decimals, so 3.518 prints as 3.52; snprintf cuts a longer number to the 31 characters
    // that fit.
    std::snprintf(at, sizeof at, "%.2f", entry.at);
    std::string line = std::string(at) + " " + std::string(ad_format_name(entry.format));
    // An empty placement takes its space with it, as in "0.00 mediation started".
    if (!entry.placement.empty()) line += " " + entry.placement;
    line += " " + std::string(ad_happening_name(entry.what));
    // The flag has a meaning for Closed alone, so other happenings print nothing about it.
    if (entry.what == AdHappening::Closed) line += entry.rewarded ? " rewarded" : " not-rewarded";
    if (!entry.detail.empty()) line += " (" + entry.detail + ")";
    return line;
}

}  // namespace engine

// The banner format of the mediation.
#include "engine/ads/ad_mediation.h"

namespace engine {

namespace {
// Drops the fraction, so 320.9 becomes 320. Anything that is not a number, including the null that
// stands in for a missing key, yields `otherwise`, which the callers set to the slot's present
// value.
int whole_pixels(const nlohmann::json& value, int otherwise) {
    return value.is_number() ? static_cast<int>(value.get<double>()) : otherwise;
}
}  // namespace

void BannerAds::load(const std::string& placement, const AdExtras& extras) {
    mediation_.load_banner(placement, extras);
}

void BannerAds::show(const std::string& placement, std::string_view position) {
    // Any position other than kBannerTop counts as the bottom.
    mediation_.show_banner(placement, position == AdMediation::kBannerTop);
}

void BannerAds::show_again(const std::string& placement) {
    mediation_.show_banner_again(placement);
}

void BannerAds::hide(const std::string& placement) {
    mediation_.hide_banner(placement, {});
}

void BannerAds::clean_up(const std::string& placement) {
    mediation_.clean_up_banner(placement);
}

void AdMediation::load_banner(const std::string& placement, const AdExtras& extras) {
    if (load_refused(AdFormat::Banner, placement)) return;
    Slot& s = slot(AdFormat::Banner, placement);
    // The size asked for: a fixed size, whose width an adaptive width replaces.
    if (extras.is_object()) {
        // A size that is not an object is ignored, and a side it leaves out keeps the slot's
        // value.
        if (auto size = extras.find(kExtraBannerSize); size != extras.end() && size->is_object()) {
            s.banner_width = whole_pixels(size->value("width", nlohmann::json()), s.banner_width);
            s.banner_height = whole_pixels(size->value("height", nlohmann::json()), s.banner_height);
        }
        // Read after the size so that it wins: a size of 320 x 50 with an adaptive width of 400
        // gives 400 x 50.
        if (auto width = extras.find(kExtraAdaptiveWidth); width != extras.end()) {
            s.banner_width = whole_pixels(*width, s.banner_width);
        }
    }
    // While a load is under way no second one is started, but the sizes just written stay in the
    // slot for the next show_banner.
    if (!s.loading) fill_later(AdFormat::Banner, placement);
}

void AdMediation::show_banner(const std::string& placement, bool at_top) {
    const Slot* s = find_slot(AdFormat::Banner, placement);
    if (!started() || s == nullptr || !s->ready) {
        note(AdFormat::Banner, AdHappening::ShowFailed, placement, "no banner is loaded");
        return;
    }
    const std::uint64_t serial = next_serial_++;
    // There is one banner state, so showing another placement replaces the banner that was up. The
    // size is copied, so a later load does not resize a banner already shown.
    banner_state_ = Banner{placement, true, at_top, s->banner_width, s->banner_height, serial};
    note(AdFormat::Banner, AdHappening::BannerShown, placement, at_top ? kBannerTop : kBannerBottom);
    after(0.0, [this, serial] { make_banner_impression(serial); });
    schedule_banner_refresh(serial);
}

void AdMediation::show_banner_again(const std::string& placement) {
    // Brings back only a hidden banner of this same placement, with the size and position it was
    // last shown with; the slot is not consulted.
    if (!banner_state_ || banner_state_->placement != placement || banner_state_->visible) return;
    const std::uint64_t serial = next_serial_++;
    banner_state_->visible = true;
    banner_state_->serial = serial;
    note(AdFormat::Banner, AdHappening::BannerShown, placement, "again");
    after(0.0, [this, serial] { make_banner_impression(serial); });
    schedule_banner_refresh(serial);
}

void AdMediation::hide_banner(const std::string& placement, std::string detail) {
    // The state is kept after hiding, because show_banner_again needs it.
    if (!banner_state_ || banner_state_->placement != placement || !banner_state_->visible) return;
    banner_state_->visible = false;
    banner_state_->serial = next_serial_++;  // ends the refresh cycle
    note(AdFormat::Banner, AdHappening::BannerHidden, placement, std::move(detail));
}

void AdMediation::clean_up_banner(const std::string& placement) {
    Slot& s = slot(AdFormat::Banner, placement);
    // Must be worked out before the flags and the state are cleared below, or the removal would
    // never be noted.
    const bool had_banner = s.loading || s.ready || (banner_state_ && banner_state_->placement == placement);
    s.loading = false;
    s.ready = false;
    ++s.load_serial;
    if (banner_state_ && banner_state_->placement == placement) banner_state_.reset();
    if (had_banner) note(AdFormat::Banner, AdHappening::BannerRemoved, placement);
}

// Tells a delayed call whether the showing that scheduled it still lasts. If a banner is shown
// with serial 7, hidden (8) and shown again (9), a timer holding 7 does nothing, so two refresh
// cycles never run for one banner.
bool AdMediation::banner_up(std::uint64_t serial) const {
    return banner_state_ && banner_state_->visible && banner_state_->serial == serial;
}

void AdMediation::make_banner_impression(std::uint64_t serial) {
    if (!banner_up(serial)) return;
    // A copy, because a listener that cleans up the banner resets banner_state_ during the call.
    const std::string placement = banner_state_->placement;
    note(AdFormat::Banner, AdHappening::Impression, placement);
    if (auto l = banner_.listener_.lock()) l->on_impression(placement);
}

void AdMediation::schedule_banner_refresh(std::uint64_t serial) {
    // Zero or less turns refreshing off.
    if (behaviour_.banner_refresh_seconds <= 0.0) return;
    after(behaviour_.banner_refresh_seconds, [this, serial] {
        if (!banner_up(serial)) return;
        const std::string placement = banner_state_->placement;
        if (behaviour_.fill) {
            note(AdFormat::Banner, AdHappening::Refreshed, placement);
            if (auto l = banner_.listener_.lock()) l->on_auto_refreshed(placement);
            // Checks the serial again, so a listener that hid the banner in on_auto_refreshed gets
            // no impression for it.
            make_banner_impression(serial);
        } else if (auto l = banner_.listener_.lock()) {
            l->on_auto_refresh_failed(placement, AdError{kAdErrorNoFill, "no fill"});
        }
        // Arms the next round with the same serial, after a failed refresh too; once the banner is
        // hidden or replaced, the next firing returns early and the cycle ends.
        schedule_banner_refresh(serial);
    });
}

}  // namespace engine

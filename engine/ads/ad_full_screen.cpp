// The full-screen formats of the mediation: rewarded video and interstitial.
#include <algorithm>

#include "engine/ads/ad_mediation.h"

namespace engine {

template <class Listener, AdFormat kFormat>
void FullScreenAds<Listener, kFormat>::load(const std::string& placement, const AdExtras& /*extras*/) {
    mediation_.load_full_screen(kFormat, placement);
}

template <class Listener, AdFormat kFormat>
bool FullScreenAds<Listener, kFormat>::is_ready(const std::string& placement) const {
    return mediation_.full_screen_ready(kFormat, placement);
}

template <class Listener, AdFormat kFormat>
void FullScreenAds<Listener, kFormat>::show(const std::string& placement) {
    if constexpr (kFormat == AdFormat::RewardedVideo) {
        mediation_.show_rewarded(placement);
    } else {
        mediation_.show_interstitial(placement);
    }
}

// The header only declares load, is_ready and show, and their bodies are in this source file, so
// other source files can link only against the two instantiations named here. Another format would
// need its own line.
template class FullScreenAds<RewardedVideoListener, AdFormat::RewardedVideo>;
template class FullScreenAds<InterstitialListener, AdFormat::Interstitial>;

bool AdMediation::full_screen_ready(AdFormat format, const std::string& placement) const {
    const Slot* s = find_slot(format, placement);
    return started() && s != nullptr && s->ready;
}

// One advert per placement: a load while one is ready reports it ready
// again; a load while one is in flight waits for that one.
void AdMediation::load_full_screen(AdFormat format, const std::string& placement) {
    if (load_refused(format, placement)) return;
    Slot& s = slot(format, placement);
    if (s.ready) {
        // The advert can be shown between this call and the next step, so readiness is tested
        // again there; otherwise on_loaded could announce an advert that is already spent.
        after(0.0, [this, format, placement] {
            const Slot* now_slot = find_slot(format, placement);
            if (now_slot == nullptr || !now_slot->ready) return;
            notify(format, [&](auto& listener) { listener.on_loaded(placement); });
        });
        return;
    }
    if (!s.loading) fill_later(format, placement);
}

// The order of the tests picks the code: with another advert up, a placement that was not loaded
// either gives kAdErrorAlreadyShowing, not kAdErrorNotReady.
std::optional<AdError> AdMediation::refuse_show(AdFormat format, const std::string& placement) const {
    if (!started()) return AdError{kAdErrorNotStarted, "the mediation has not started"};
    if (showing_) return AdError{kAdErrorAlreadyShowing, "another advert is showing"};
    const Slot* s = find_slot(format, placement);
    if (s == nullptr || !s->ready) return AdError{kAdErrorNotReady, "no advert is ready"};
    return std::nullopt;
}

// Puts the advert up for `length` seconds and returns its serial; a refused
// show reports its failure from the next step instead.
std::optional<std::uint64_t> AdMediation::begin_show(AdFormat format, const std::string& placement,
                                                     double length) {
    if (std::optional<AdError> refusal = refuse_show(format, placement)) {
        note(format, AdHappening::ShowFailed, placement, refusal->message);
        after(0.0,
              [this, format, placement, error = *refusal] { tell_show_failed(format, placement, error); });
        return std::nullopt;
    }
    // Showing spends the advert at once, even if it is closed early, so the placement needs a new
    // load before its next show.
    slot(format, placement).ready = false;
    // The serial ties later timers to this show: if show 4 is closed and show 5 begins, the timer
    // holding 4 fails still_showing() and leaves 5 alone.
    const std::uint64_t serial = next_serial_++;
    showing_ = Showing{format, placement, now() + length, false, serial};
    note(format, AdHappening::Shown, placement);
    return serial;
}

bool AdMediation::still_showing(std::uint64_t serial) const {
    return showing_ && showing_->serial == serial;
}

void AdMediation::show_rewarded(const std::string& placement) {
    const bool watched_out = behaviour_.video_rewards;
    // A video that pays no reward stops at the skip point but not beyond the video's end: skip 5
    // and video 30 give 5 seconds, skip 40 gives 30.
    const double length =
        watched_out ? behaviour_.video_seconds : std::min(behaviour_.skip_seconds, behaviour_.video_seconds);
    const std::optional<std::uint64_t> serial = begin_show(AdFormat::RewardedVideo, placement, length);
    if (!serial) return;
    // Queued before the finish, so on_play_started comes first even when length is 0 and both fall
    // due in the same step.
    after(0.0, [this, placement, serial = *serial] {
        if (!still_showing(serial)) return;
        if (auto l = rewarded_video_.listener_.lock()) l->on_play_started(placement);
    });
    after(length, [this, serial = *serial, watched_out] { finish_rewarded(serial, watched_out); });
}

void AdMediation::finish_rewarded(std::uint64_t serial, bool watched_out) {
    if (!still_showing(serial)) return;  // closed early
    // A listener may close the advert from inside on_rewarded, which empties showing_; the copy
    // keeps the placement valid for on_play_ended.
    const std::string placement = showing_->placement;
    if (watched_out) {
        // Set before the listener is called, so a close from within the callback still reports the
        // reward.
        showing_->rewarded = true;
        note(AdFormat::RewardedVideo, AdHappening::Rewarded, placement);
        if (auto l = rewarded_video_.listener_.lock()) {
            l->on_rewarded(placement);
            l->on_play_ended(placement);
        }
    }
    // The callbacks may have closed this advert, and even put up another; without a second test
    // that one would be taken down.
    if (still_showing(serial)) close_full_screen();
}

void AdMediation::show_interstitial(const std::string& placement) {
    const double length = behaviour_.interstitial_seconds;
    const std::optional<std::uint64_t> serial = begin_show(AdFormat::Interstitial, placement, length);
    if (!serial) return;
    after(0.0, [this, placement, serial = *serial] {
        if (!still_showing(serial)) return;
        if (auto l = interstitial_.listener_.lock()) {
            l->on_shown(placement);
            l->on_video_started(placement);
        }
    });
    after(length, [this, serial = *serial] { finish_interstitial(serial); });
}

void AdMediation::finish_interstitial(std::uint64_t serial) {
    if (!still_showing(serial)) return;
    if (auto l = interstitial_.listener_.lock()) l->on_video_ended(showing_->placement);
    if (still_showing(serial)) close_full_screen();
}

// Takes the advert down now; its listener hears of it from the next step.
void AdMediation::close_full_screen() {
    if (!showing_) return;
    const Showing closed = *showing_;
    // Emptied before the listener is told, so a new show can begin at once; `closed` carries the
    // format, placement and reward to the delayed call.
    showing_.reset();
    note(closed.format, AdHappening::Closed, closed.placement, {}, closed.rewarded);
    after(0.0, [this, closed] {
        if (closed.format == AdFormat::RewardedVideo) {
            if (auto l = rewarded_video_.listener_.lock()) l->on_closed(closed.placement, closed.rewarded);
        } else if (auto l = interstitial_.listener_.lock()) {
            l->on_closed(closed.placement);
        }
    });
}

}  // namespace engine

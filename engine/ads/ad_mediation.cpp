/*
 * Simulates start-up, consent, advert loading and taps on one timeline of delayed closures. A
 * request updates state, notes what happened in the record and queues its outcome through after();
 * the clock component calls advance() every frame to run what has fallen due, and listeners are
 * called from there. Slots keyed by format and placement hold the load state, while showing_ and
 * banner_state_ hold what is up. Loads are refused until start() has succeeded, so the normal
 * order is start, load, show. Serial numbers let a queued closure tell whether its load or show is
 * still the current one.
 */
#include "engine/ads/ad_mediation.h"

#include <algorithm>
#include <type_traits>

#include "engine/ads/ad_identifiers.h"

namespace engine {

namespace {

// Advances the mediation once per frame on the world's real-time clock.
class AdMediationClock : public ComponentOf<AdMediationClock> {
  private:
    void update() override { world().service<AdMediation>().advance(); }
};

}  // namespace

nlohmann::json AdMediation::banner_size_extra(int width, int height, bool in_pixels) {
    return {{"width", width}, {"height", height}, {"in_pixels", in_pixels}};
}

AdMediation::AdMediation(World& world) : world_(world) {
    configure(read_process_environment);
}

AdMediation::~AdMediation() = default;

// ---- Behaviour --------------------------------------------------------------

void AdMediation::configure(const EnvironmentLookup& environment) {
    settings_ = read_ad_settings(world_.resources(), environment, world_.log());
    // A failed use_mode leaves mode_ and behaviour_ untouched, so the fallback call is what puts
    // the newly read settings into force.
    if (!use_mode(settings_.mode)) {
        world_.log().warning("ads: unknown mode \"" + settings_.mode + "\"; using \"default\"");
        use_mode("default");
    }
}

bool AdMediation::use_mode(std::string_view mode) {
    // Starting from a copy of the base keeps modes from piling up on each other, and an unknown
    // mode from leaving a half-changed behaviour.
    AdBehaviour behaviour = settings_.base;
    if (!apply_ad_mode(mode, behaviour)) return false;
    mode_ = std::string(mode);
    use_behaviour(behaviour);
    return true;
}

void AdMediation::use_behaviour(const AdBehaviour& behaviour) {
    behaviour_ = behaviour;
    // A change of behaviour also replaces any consent given earlier through the dialog.
    consent_ = behaviour.consent;
}

// ---- The service ------------------------------------------------------------

void AdMediation::request_user_region(std::weak_ptr<AdRegionListener> listener) {
    // The delay is fixed at the call, but the region is read when the answer falls due, so a
    // behaviour change in between alters the answer.
    after(behaviour_.region_seconds, [this, listener] {
        const int region = behaviour_.region;
        note(AdFormat::None, AdHappening::RegionAnswered, {}, std::to_string(region));
        if (auto l = listener.lock()) l->on_user_region(region);
    });
}

void AdMediation::show_consent_dialog() {
    if (consent_dialog_open_) return;
    consent_dialog_open_ = true;
    note(AdFormat::None, AdHappening::ConsentDialogOpened);
}

void AdMediation::answer_consent_dialog(int consent) {
    if (!consent_dialog_open_) return;
    consent_dialog_open_ = false;
    consent_ = consent;
    note(AdFormat::None, AdHappening::ConsentAnswered, {}, std::to_string(consent));
}

void AdMediation::start(std::string app_id, std::string app_key, std::weak_ptr<AdStartListener> listener) {
    // A failed start may be tried again. A start that is ignored drops its listener, which hears
    // neither success nor failure.
    if (start_state_ == StartState::Starting || start_state_ == StartState::Started) {
        note(AdFormat::None, AdHappening::StartIgnored);
        return;
    }
    start_state_ = StartState::Starting;
    // The key is a secret: only its length ever reaches the record or the log.
    note(AdFormat::None, AdHappening::StartRequested, {},
         "app " + app_id + ", key " + mask_secret(app_key) + ", channel " + channel_);
    // The first problem found is the one reported. It is settled now but told only after
    // start_seconds, and until then loads are refused as not started.
    std::string problem;
    if (!is_ad_app_id(app_id)) {
        problem = "the app id is not a mediation app id";
    } else if (!is_ad_app_key(app_key)) {
        problem = "the app key is not a mediation app key";
    } else if (!behaviour_.start_succeeds) {
        problem = "the mediation refused to start";
    }
    after(behaviour_.start_seconds, [this, problem, listener] {
        if (problem.empty()) {
            start_state_ = StartState::Started;
            note(AdFormat::None, AdHappening::Started);
            if (auto l = listener.lock()) l->on_start_succeeded();
        } else {
            start_state_ = StartState::Failed;
            note(AdFormat::None, AdHappening::StartFailed, {}, problem);
            if (auto l = listener.lock()) l->on_start_failed(problem);
        }
    });
}

// ---- What shows ---------------------------------------------------------------

std::optional<FullScreenAdView> AdMediation::full_screen_advert() const {
    if (!showing_) return std::nullopt;
    // The closing timer waits for a frame, so the clock can pass closes_at first: 30.0 against
    // 30.02 gives 0, not -0.02.
    return FullScreenAdView{showing_->format, showing_->placement, std::max(0.0, showing_->closes_at - now()),
                            showing_->rewarded};
}

std::optional<BannerView> AdMediation::banner_view() const {
    if (!banner_state_ || !banner_state_->visible) return std::nullopt;
    return BannerView{banner_state_->placement, banner_state_->at_top, banner_state_->width,
                      banner_state_->height};
}

void AdMediation::tap_advert() {
    if (showing_) {
        note(showing_->format, AdHappening::Clicked, showing_->placement);
        after(0.0, [this, format = showing_->format, placement = showing_->placement] {
            notify(format, [&](auto& listener) { listener.on_clicked(placement); });
        });
    } else if (banner_view()) {
        note(AdFormat::Banner, AdHappening::Clicked, banner_state_->placement);
        after(0.0, [this, placement = banner_state_->placement] {
            notify(AdFormat::Banner, [&](auto& listener) { listener.on_clicked(placement); });
        });
    }
}

void AdMediation::tap_close() {
    close_full_screen();
}

void AdMediation::tap_banner_close() {
    if (!banner_view()) return;
    const std::string placement = banner_state_->placement;
    hide_banner(placement, "closed by the viewer");
    after(0.0, [this, placement] {
        // One lock covers both calls, so the listener cannot disappear between the tap and the
        // close.
        if (auto l = banner_.listener_.lock()) {
            l->on_close_button_tapped(placement);
            l->on_closed(placement);
        }
    });
}

// The format must match exactly: AdFormat::None counts the entries that belong to no format, not
// those of all formats.
int AdMediation::count(AdFormat format, AdHappening what) const {
    return static_cast<int>(std::count_if(record_.begin(), record_.end(), [&](const AdRecordEntry& e) {
        return e.format == format && e.what == what;
    }));
}

// ---- The clock ----------------------------------------------------------------

double AdMediation::now() const {
    return world_.clock().real_time();
}

// A delay of 0 still waits for an advance(), so an action never runs inside the call that queued
// it.
void AdMediation::after(double seconds, std::function<void()> action) {
    ensure_clock_object();
    timeline_.push_back(Timed{now() + seconds, next_order_++, std::move(action)});
}

void AdMediation::ensure_clock_object() {
    if (clock_object_) return;
    SceneObject& object = world_.create_object(kClockObjectName);
    object.add_component<AdMediationClock>();
    world_.keep_across_scene_loads(object);
    clock_object_ = object.ref();
}

void AdMediation::advance() {
    const double t = now();
    // What falls due now runs in the order it was asked for; what those
    // actions ask for waits for the next frame, even when it is due at once.
    std::vector<Timed> due;
    // Due actions go to the back and not_due points at the first of them: at t = 5, due times 3,
    // 7, 5 become 7, then 3, 5. They leave timeline_ before running because an action may call
    // after(), which can reallocate the vector.
    auto not_due = std::stable_partition(timeline_.begin(), timeline_.end(),
                                         [t](const Timed& timed) { return timed.due > t; });
    std::move(not_due, timeline_.end(), std::back_inserter(due));
    timeline_.erase(not_due, timeline_.end());
    // Due time comes first and `order` settles ties, so an action due at 2.0 with order 7 runs
    // before one due at 2.5 with order 4.
    std::sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Timed& timed : due) timed.action();
}

void AdMediation::note(AdFormat format, AdHappening what, std::string placement, std::string detail,
                       bool rewarded) {
    // The record grows whether or not debug logging is on; the switch affects only the log line.
    record_.push_back(AdRecordEntry{now(), format, what, std::move(placement), rewarded, std::move(detail)});
    debug("ads: " + describe(record_.back()));
}

void AdMediation::debug(std::string_view line) {
    if (debug_logging_) world_.log().info(line);
}

// ---- Slots and notifications ----------------------------------------------------

AdMediation::Slot& AdMediation::slot(AdFormat format, const std::string& placement) {
    // Creates an empty slot for a new key, so questions that must not add one go through
    // find_slot.
    return slots_[{format, placement}];
}

const AdMediation::Slot* AdMediation::find_slot(AdFormat format, const std::string& placement) const {
    auto it = slots_.find({format, placement});
    return it == slots_.end() ? nullptr : &it->second;
}

bool AdMediation::load_refused(AdFormat format, const std::string& placement) {
    // Noted before the tests, so refused loads count as requested too.
    note(format, AdHappening::LoadRequested, placement);
    std::optional<AdError> refusal;
    if (!started()) {
        refusal = AdError{kAdErrorNotStarted, "the mediation has not started"};
    } else if (!is_ad_placement_id(placement)) {
        refusal = AdError{kAdErrorUnknownPlacement, "not a placement id"};
    }
    if (!refusal) return false;
    note(format, AdHappening::LoadFailed, placement, refusal->message);
    after(0.0, [this, format, placement, error = *refusal] {
        notify(format, [&](auto& listener) { listener.on_load_failed(placement, error); });
    });
    return true;
}

void AdMediation::fill_later(AdFormat format, const std::string& placement) {
    Slot& s = slot(format, placement);
    s.ready = false;
    s.loading = true;
    const std::uint64_t serial = ++s.load_serial;
    after(behaviour_.load_seconds, [this, format, placement, serial] {
        Slot& done = slot(format, placement);
        // The loading flag alone is not enough: if a newer load has raised load_serial to 2, the
        // closure holding 1 finds loading true but must not finish that load.
        if (!done.loading || done.load_serial != serial) return;  // abandoned meanwhile
        done.loading = false;
        // Fill is decided when the load falls due, not when it was asked for.
        if (!behaviour_.fill) {
            const AdError error{kAdErrorNoFill, "no fill"};
            note(format, AdHappening::LoadFailed, placement, error.message);
            notify(format, [&](auto& listener) { listener.on_load_failed(placement, error); });
            return;
        }
        // Set before the listener is told, so on_loaded may show the advert straight away.
        done.ready = true;
        note(format, AdHappening::Loaded, placement);
        notify(format, [&](auto& listener) { listener.on_loaded(placement); });
    });
}

void AdMediation::tell_show_failed(AdFormat format, const std::string& placement, const AdError& error) {
    // notify compiles this lambda for all three listener types, and BannerListener has no
    // show-failure method, so the choice is made at compile time and a banner listener hears
    // nothing.
    notify(format, [&](auto& listener) {
        using Listener = std::decay_t<decltype(listener)>;
        if constexpr (std::is_same_v<Listener, RewardedVideoListener>) {
            listener.on_play_failed(placement, error);
        } else if constexpr (std::is_same_v<Listener, InterstitialListener>) {
            listener.on_show_failed(placement, error);
        }
    });
}

}  // namespace engine

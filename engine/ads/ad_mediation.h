#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/ad_behaviour.h"
#include "engine/ads/ad_listeners.h"
#include "engine/ads/ad_record.h"
#include "engine/world/world.h"

namespace engine {

// Extras handed with a load: a JSON object of named values.
using AdExtras = nlohmann::json;

class AdMediation;

// The mediation's object for one full-screen format.
template <class Listener, AdFormat kFormat>
class FullScreenAds {
  public:
    explicit FullScreenAds(AdMediation& mediation) : mediation_(mediation) {}
    void set_listener(std::weak_ptr<Listener> listener) { listener_ = std::move(listener); }
    void load(const std::string& placement, const AdExtras& extras);
    bool is_ready(const std::string& placement) const;
    void show(const std::string& placement);

  private:
    friend class AdMediation;
    AdMediation& mediation_;
    std::weak_ptr<Listener> listener_;
};

using RewardedVideoAds = FullScreenAds<RewardedVideoListener, AdFormat::RewardedVideo>;
using InterstitialAds = FullScreenAds<InterstitialListener, AdFormat::Interstitial>;

// The mediation's banner object. A loaded banner is shown at a position
// key (kBannerTop or kBannerBottom) and then shown again, hidden or cleaned
// up; cleaning up forgets it, so the next show needs a new load.
class BannerAds {
  public:
    explicit BannerAds(AdMediation& mediation) : mediation_(mediation) {}
    void set_listener(std::weak_ptr<BannerListener> listener) { listener_ = std::move(listener); }
    void load(const std::string& placement, const AdExtras& extras);
    void show(const std::string& placement, std::string_view position);
    void show_again(const std::string& placement);
    void hide(const std::string& placement);
    void clean_up(const std::string& placement);

  private:
    friend class AdMediation;
    AdMediation& mediation_;
    std::weak_ptr<BannerListener> listener_;
};

// A simulated ad-mediation service: start-up with an app id and key, consent
// and region queries, and rewarded-video, interstitial and banner
// placements. Nothing is drawn here; it keeps the state an overlay would
// draw (full_screen_advert, banner_view) and a record of what happened. It
// runs on the world's real-time clock: a scene object of its own, made on
// first use and kept across scene loads, advances it every frame.
class AdMediation : public WorldService {
  public:
    // Extras keys and values.
    static constexpr const char* kExtraBannerSize = "banner_size";  // banner_size_extra(...)
    static constexpr const char* kExtraAdaptiveWidth = "adaptive_width";
    static constexpr const char* kExtraAdaptiveOrientation = "adaptive_orientation";
    static constexpr int kOrientationPortrait = 1;
    static constexpr int kOrientationLandscape = 2;
    // Banner position keys.
    static constexpr const char* kBannerTop = "top";
    static constexpr const char* kBannerBottom = "bottom";
    // The name of the object that drives the mediation.
    static constexpr const char* kClockObjectName = "AdMediationClock";

    static nlohmann::json banner_size_extra(int width, int height, bool in_pixels);

    explicit AdMediation(World& world);
    AdMediation(const AdMediation&) = delete;
    AdMediation& operator=(const AdMediation&) = delete;
    ~AdMediation() override;

    // ---- Behaviour ----------------------------------------------------------
    // Reads the settings file and the environment again (the constructor
    // does this with the process environment).
    void configure(const EnvironmentLookup& environment);
    // A runner option: the named mode over the settings' base behaviour.
    // False for an unknown mode, which changes nothing.
    bool use_mode(std::string_view mode);
    void use_behaviour(const AdBehaviour& behaviour);
    const AdBehaviour& behaviour() const { return behaviour_; }
    const std::string& mode() const { return mode_; }

    // ---- The service ----------------------------------------------------------
    void set_channel(std::string channel) { channel_ = std::move(channel); }
    const std::string& channel() const { return channel_; }
    // The mediation's own lines ("ads: ...") go to the world's log only when on.
    void set_debug_logging(bool on) { debug_logging_ = on; }
    int data_consent() const { return consent_; }
    bool is_eu_traffic() const { return behaviour_.region == kAdRegionEurope; }
    void request_user_region(std::weak_ptr<AdRegionListener> listener);
    void show_consent_dialog();
    bool consent_dialog_open() const { return consent_dialog_open_; }
    void answer_consent_dialog(int consent);
    // Once per launch; later calls are recorded and ignored.
    void start(std::string app_id, std::string app_key, std::weak_ptr<AdStartListener> listener);
    bool started() const { return start_state_ == StartState::Started; }

    RewardedVideoAds& rewarded_video() { return rewarded_video_; }
    InterstitialAds& interstitial() { return interstitial_; }
    BannerAds& banner() { return banner_; }

    // ---- What shows, and the viewer's hands -----------------------------------
    std::optional<FullScreenAdView> full_screen_advert() const;
    std::optional<BannerView> banner_view() const;
    // Taps on the advert showing now (full-screen, else the banner).
    void tap_advert();
    // The close button of the full-screen advert: a rewarded video closed
    // before its end grants nothing.
    void tap_close();
    void tap_banner_close();

    const std::vector<AdRecordEntry>& record() const { return record_; }
    int count(AdFormat format, AdHappening what) const;

    // One step of the simulation at the world's real time; the clock object
    // calls it every frame.
    void advance();

  private:
    template <class, AdFormat>
    friend class FullScreenAds;
    friend class BannerAds;

    enum class StartState { NotStarted, Starting, Started, Failed };

    // One placement's advert: a load in flight or one advert ready.
    struct Slot {
        bool loading = false;
        bool ready = false;
        std::uint64_t load_serial = 0;  // a clean-up abandons the load in flight
        int banner_width = 0;
        int banner_height = 0;
    };
    struct Showing {
        AdFormat format = AdFormat::None;
        std::string placement;
        double closes_at = 0.0;
        bool rewarded = false;
        std::uint64_t serial = 0;
    };
    struct Banner {
        std::string placement;
        bool visible = false;
        bool at_top = false;
        int width = 0;
        int height = 0;
        std::uint64_t serial = 0;  // each show or reshow restarts the refresh cycle
    };
    struct Timed {
        double due = 0.0;
        std::uint64_t order = 0;
        std::function<void()> action;
    };

    void after(double seconds, std::function<void()> action);
    void ensure_clock_object();
    void note(AdFormat format, AdHappening what, std::string placement = {}, std::string detail = {},
              bool rewarded = false);
    void debug(std::string_view line);
    double now() const;

    // Records the load; a refused one reports its failure from the next step.
    bool load_refused(AdFormat format, const std::string& placement);
    // Starts the slot's load: it fills (or fails) after the load time.
    void fill_later(AdFormat format, const std::string& placement);
    std::optional<AdError> refuse_show(AdFormat format, const std::string& placement) const;
    void load_full_screen(AdFormat format, const std::string& placement);
    bool full_screen_ready(AdFormat format, const std::string& placement) const;
    std::optional<std::uint64_t> begin_show(AdFormat format, const std::string& placement, double length);
    bool still_showing(std::uint64_t serial) const;
    void show_rewarded(const std::string& placement);
    void show_interstitial(const std::string& placement);
    void finish_rewarded(std::uint64_t serial, bool watched_out);
    void finish_interstitial(std::uint64_t serial);
    void close_full_screen();
    void load_banner(const std::string& placement, const AdExtras& extras);
    void show_banner(const std::string& placement, bool at_top);
    void show_banner_again(const std::string& placement);
    void hide_banner(const std::string& placement, std::string detail);
    void clean_up_banner(const std::string& placement);
    void make_banner_impression(std::uint64_t serial);
    void schedule_banner_refresh(std::uint64_t serial);
    bool banner_up(std::uint64_t serial) const;
    // Calls `f` with whichever listener the format's object has now, if any.
    template <class F>
    void notify(AdFormat format, F&& f) {
        switch (format) {
            case AdFormat::RewardedVideo:
                if (auto l = rewarded_video_.listener_.lock()) f(*l);
                break;
            case AdFormat::Interstitial:
                if (auto l = interstitial_.listener_.lock()) f(*l);
                break;
            case AdFormat::Banner:
                if (auto l = banner_.listener_.lock()) f(*l);
                break;
            case AdFormat::None:
                break;
        }
    }
    void tell_show_failed(AdFormat format, const std::string& placement, const AdError& error);
    Slot& slot(AdFormat format, const std::string& placement);
    const Slot* find_slot(AdFormat format, const std::string& placement) const;

    World& world_;
    AdSettings settings_;
    AdBehaviour behaviour_;
    std::string mode_;
    std::string channel_;
    bool debug_logging_ = false;
    int consent_ = kAdConsentUndecided;
    bool consent_dialog_open_ = false;
    StartState start_state_ = StartState::NotStarted;

    RewardedVideoAds rewarded_video_{*this};
    InterstitialAds interstitial_{*this};
    BannerAds banner_{*this};
    std::map<std::pair<AdFormat, std::string>, Slot> slots_;
    std::optional<Showing> showing_;
    std::optional<Banner> banner_state_;
    std::uint64_t next_serial_ = 1;

    std::vector<Timed> timeline_;
    std::uint64_t next_order_ = 1;
    ObjectRef clock_object_;
    std::vector<AdRecordEntry> record_;
};

}  // namespace engine

#pragma once

#include <string>

namespace engine {

// Why an ad operation did not work, as the mediation reports it.
struct AdError {
    int code = 0;
    std::string message;
};

// The mediation's error codes.
inline constexpr int kAdErrorNotStarted = 1001;        // start-up has not succeeded
inline constexpr int kAdErrorUnknownPlacement = 1002;  // not a placement id
inline constexpr int kAdErrorNoFill = 2001;            // no advert to give
inline constexpr int kAdErrorNotReady = 3001;          // show without a loaded advert
inline constexpr int kAdErrorAlreadyShowing = 3002;    // another full-screen advert is up

// Listeners are handed to the mediation as weak pointers: whoever registers
// one owns it, and a listener that is gone simply hears nothing. Every
// notification arrives from the mediation's frame step, never from inside
// the call that caused it.

class AdStartListener {
  public:
    virtual ~AdStartListener() = default;
    virtual void on_start_succeeded() = 0;
    virtual void on_start_failed(const std::string& message) = 0;
};

class AdRegionListener {
  public:
    virtual ~AdRegionListener() = default;
    virtual void on_user_region(int region_code) = 0;
};

class RewardedVideoListener {
  public:
    virtual ~RewardedVideoListener() = default;
    virtual void on_loaded(const std::string& /*placement*/) {}
    virtual void on_load_failed(const std::string& /*placement*/, const AdError& /*error*/) {}
    virtual void on_play_started(const std::string& /*placement*/) {}
    virtual void on_play_ended(const std::string& /*placement*/) {}
    virtual void on_play_failed(const std::string& /*placement*/, const AdError& /*error*/) {}
    virtual void on_clicked(const std::string& /*placement*/) {}
    // The viewer has earned the reward; on_closed follows.
    virtual void on_rewarded(const std::string& /*placement*/) {}
    virtual void on_closed(const std::string& /*placement*/, bool /*rewarded*/) {}
};

class InterstitialListener {
  public:
    virtual ~InterstitialListener() = default;
    virtual void on_loaded(const std::string& /*placement*/) {}
    virtual void on_load_failed(const std::string& /*placement*/, const AdError& /*error*/) {}
    virtual void on_shown(const std::string& /*placement*/) {}
    virtual void on_show_failed(const std::string& /*placement*/, const AdError& /*error*/) {}
    virtual void on_clicked(const std::string& /*placement*/) {}
    virtual void on_video_started(const std::string& /*placement*/) {}
    virtual void on_video_ended(const std::string& /*placement*/) {}
    virtual void on_play_failed(const std::string& /*placement*/, const AdError& /*error*/) {}
    virtual void on_closed(const std::string& /*placement*/) {}
};

class BannerListener {
  public:
    virtual ~BannerListener() = default;
    virtual void on_loaded(const std::string& /*placement*/) {}
    virtual void on_load_failed(const std::string& /*placement*/, const AdError& /*error*/) {}
    virtual void on_impression(const std::string& /*placement*/) {}
    virtual void on_clicked(const std::string& /*placement*/) {}
    virtual void on_auto_refreshed(const std::string& /*placement*/) {}
    virtual void on_auto_refresh_failed(const std::string& /*placement*/, const AdError& /*error*/) {}
    virtual void on_closed(const std::string& /*placement*/) {}
    virtual void on_close_button_tapped(const std::string& /*placement*/) {}
};

}  // namespace engine

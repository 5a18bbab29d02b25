#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/record.h"
#include "engine/prefs/preference_store.h"
#include "engine/world/world.h"
#include "game/content/sim_trace.h"

namespace Quillon {

// A preference store that tells of every stored record before passing it on
// to the store it wraps: the headless runner traces each save.
class RecordingPreferenceStore : public engine::PreferenceStore {
  public:
    using Listener = std::function<void(std::string_view key, std::string_view value)>;
    RecordingPreferenceStore(std::unique_ptr<engine::PreferenceStore> inner, Listener listener)
        : inner_(std::move(inner)), listener_(std::move(listener)) {}

    std::optional<std::string> get_string(std::string_view key) const override {
        return inner_->get_string(key);
    }
    void set_string(std::string_view key, std::string_view value) override;
    bool has_key(std::string_view key) const override { return inner_->has_key(key); }
    void delete_key(std::string_view key) override { inner_->delete_key(key); }
    bool save() override { return inner_->save(); }
    std::string unusable() const override { return inner_->unusable(); }

  private:
    std::unique_ptr<engine::PreferenceStore> inner_;
    Listener listener_;
};

// The analytics service's wall clock in a run: this instant (2026-01-01
// 00:00:00 UTC) plus the run's real seconds, so that order ids and event
// times repeat from run to run.
inline constexpr double kRunWallClockStart = 1767225600.0;

// Makes the world's ad mediation and analytics service behave the same in
// every run: the mediation takes its behaviour from the content's settings
// and `ad_mode` (when not empty) and never from the process environment; the
// analytics service keeps its event file in `analytics_folder` (nowhere
// without one) and reads the run's clock.
void configure_run_services(engine::World& world, std::string_view ad_mode,
                            const std::optional<std::filesystem::path>& analytics_folder);

// Writes what the ad mediation and the analytics service recorded since it
// last looked: an "ad" line per happening of the mediation (format, what,
// placement, whether a closed video had rewarded, detail) and an "analytics"
// line per event sent (its type as "call", its members as "args"). The
// device id, fresh on every install, is written as "<device id>".
class ServiceRecordWatcher {
  public:
    void observe(engine::World& world, TraceWriter& trace);

  private:
    std::size_t adverts_seen_ = 0;
    std::size_t events_seen_ = 0;
};

}  // namespace Quillon

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/preferences_folder.h"

namespace engine {

class Log;
class Resources;

// How a purchase ends.
enum class PurchaseOutcome { success, failure, cancelled };
std::string_view purchase_outcome_name(PurchaseOutcome outcome);

// How the simulated store answers: every purchase ends with `outcome`,
// `latency_seconds` of real time after it was asked for.
struct StoreBehaviour {
    PurchaseOutcome outcome = PurchaseOutcome::success;
    double latency_seconds = 0.8;
};

// The named modes, applied over the base behaviour in the order given
// ("slow+failure"):
//   default    the base behaviour unchanged
//   success    every purchase goes through
//   failure    every purchase fails (payment refused)
//   cancelled  the buyer backs out of every purchase
//   slow       answers take 5 s
std::vector<std::string_view> store_mode_names();
// "default, success, ..." for usage texts.
std::string store_mode_list();
// Applies `mode` to `behaviour`; false (and `behaviour` untouched) when a
// part of it is not a mode name.
bool apply_store_mode(std::string_view mode, StoreBehaviour& behaviour);

// Where the behaviour comes from: the settings file "settings/store.json" of
// the content folder gives the base values and a "mode"; the environment
// variable QUILLON_STORE, when set, replaces that mode; the runner's
// --store option may replace it again (SimulatedStore::use_mode).
struct StoreSettings {
    StoreBehaviour base;
    std::string mode = "default";
};
inline constexpr std::string_view kStoreSettingsFile = "settings/store.json";
inline constexpr const char* kStoreModeVariable = "QUILLON_STORE";

// Problems (unreadable file, wrong types, unknown keys) are logged and the
// rest of the file still applies.
StoreSettings read_store_settings(const Resources& content, const EnvironmentLookup& environment, Log& log);
StoreSettings parse_store_settings(std::string_view json_text, Log& log);

}  // namespace engine

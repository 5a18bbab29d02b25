/*
 * Defines the store's named modes and outcomes and reads its settings from JSON. Two tables drive
 * the code: one maps mode names to edits of a StoreBehaviour, the other ties outcome names to enum
 * values for both parsing and logging. Parsing starts from the defaults and overwrites what the
 * file supplies; the mode is kept as text and applied later by the store.
 */
#include "engine/store/store_behaviour.h"

#include <array>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/json/settings_reader.h"

namespace engine {
namespace {

using StoreMode = BehaviourMode<StoreBehaviour>;

// Each entry changes at most one field, which lets modes combine: "slow+failure" sets 5.0 s and
// failure. Of two modes that set the outcome, the later one wins.
constexpr std::array<StoreMode, 5> kStoreModes = {{
    {"default", [](StoreBehaviour&) {}},
    {"success", [](StoreBehaviour& b) { b.outcome = PurchaseOutcome::success; }},
    {"failure", [](StoreBehaviour& b) { b.outcome = PurchaseOutcome::failure; }},
    {"cancelled", [](StoreBehaviour& b) { b.outcome = PurchaseOutcome::cancelled; }},
    {"slow", [](StoreBehaviour& b) { b.latency_seconds = 5.0; }},
}};

// A new PurchaseOutcome needs a row here, or purchase_outcome_name returns "unknown" for it.
constexpr std::array kOutcomes = {NamedCode{"success", static_cast<int>(PurchaseOutcome::success)},
                                  NamedCode{"failure", static_cast<int>(PurchaseOutcome::failure)},
                                  NamedCode{"cancelled", static_cast<int>(PurchaseOutcome::cancelled)}};

constexpr const char* kStoreLabel = "store settings";

}  // namespace

std::string_view purchase_outcome_name(PurchaseOutcome outcome) {
    for (const NamedCode& c : kOutcomes) {
        if (c.code == static_cast<int>(outcome)) return c.name;
    }
    return "unknown";
}

std::vector<std::string_view> store_mode_names() {
    return mode_names<StoreBehaviour>(kStoreModes);
}

std::string store_mode_list() {
    std::string list;
    for (const StoreMode& mode : kStoreModes) list += (list.empty() ? "" : ", ") + std::string(mode.name);
    return list;
}

bool apply_store_mode(std::string_view mode, StoreBehaviour& behaviour) {
    return apply_modes<StoreBehaviour>(kStoreModes, mode, behaviour);
}

StoreSettings parse_store_settings(std::string_view json_text, Log& log) {
    StoreSettings settings;
    const std::optional<json::Json> document = parse_settings(json_text, kStoreSettingsFile, log);
    // Without a parsed document the defaults stand: success after 0.8 s, mode "default".
    if (!document) return settings;
    SettingsReader read(json::Place(*document, std::string(kStoreSettingsFile)), log);
    read.text("mode", settings.mode);
    // The named reader works on integer codes, so the outcome passes through an int that starts at
    // the current value and is cast back afterwards.
    int outcome = static_cast<int>(settings.base.outcome);
    read.named("outcome", kOutcomes, outcome);
    settings.base.outcome = static_cast<PurchaseOutcome>(outcome);
    read.seconds("latency_seconds", settings.base.latency_seconds);
    // "comment" is accepted but never read, so a file can carry a note without being reported.
    read.report_unknown_members({"mode", "outcome", "latency_seconds", "comment"});
    return settings;
}

StoreSettings read_store_settings(const Resources& content, const EnvironmentLookup& environment, Log& log) {
    return read_service_settings<StoreSettings>(content, kStoreSettingsFile, environment, kStoreModeVariable,
                                                log, kStoreLabel, &parse_store_settings);
}

}  // namespace engine

#include "game/data/data_model.h"

#include "engine/world/world.h"

namespace Quillon {

namespace {
std::string in_quotes(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}
}  // namespace

engine::World& DataModel::bound_world() const {
    if (world_ == nullptr) {
        throw std::logic_error(std::string(record_name()) + " is not bound to a world; call use_world first");
    }
    return *world_;
}

void DataModel::not_implemented(std::string_view operation) const {
    throw not_implemented_error(std::string(record_name()) + "." + std::string(operation) +
                                " is not implemented");
}

void DataModel::save() {
    bound_world().preferences().set_string(record_name(), to_json_text());
}

void DataModel::clean() {
    init_with_first_time();
    save();
}

namespace {

// Keeps `text` under `base`, or `base.2`, `base.3`, ... when taken by another
// text, so that what one launch kept aside no later launch overwrites. The
// same text kept twice takes one key. Empty when every key is taken.
std::string keep_aside(engine::PreferenceStore& store, const std::string& base, const std::string& text) {
    constexpr int kMostKept = 20;  // a record broken on every launch must not grow the store without end
    for (int n = 1; n <= kMostKept; ++n) {
        const std::string key = n == 1 ? base : base + "." + std::to_string(n);
        const std::optional<std::string> held = store.get_string(key);
        if (held && *held == text) return key;
        if (held) continue;
        store.set_string(key, text);
        return key;
    }
    return {};
}

std::string kept_where(const std::string& key) {
    return key.empty() ? "not kept (too many kept already)" : "kept under " + in_quotes(key);
}

}  // namespace

void DataModel::load_from_pref() {
    engine::World& world = bound_world();
    const std::string key(record_name());
    const std::optional<std::string> stored = world.preferences().get_string(key);
    if (stored && !stored->empty()) {
        const engine::json::ReadResult result = read_json_text(*stored);
        if (result.ok()) {
            const std::vector<std::string> repairs = repair_after_load();
            if (repairs.empty()) return;
            const std::string aside = keep_aside(world.preferences(), key + ".before-repair", *stored);
            for (const std::string& repair : repairs) world.log().warning(key + " repaired: " + repair);
            world.log().warning("the stored " + key + " as it was is " + kept_where(aside));
            save();
            return;
        }
        // A damaged record must not stop the game from starting; the player
        // starts afresh, and the old text stays in the store for inspection.
        const std::string aside = keep_aside(world.preferences(), key + ".broken", *stored);
        world.log().error("the stored " + key + " does not load (" + result.error() + "); " +
                          kept_where(aside) + " and starting with first-run values");
    }
    init_with_first_time();
    save();
}

void DataModel::load_from_json(std::string_view json_data) {
    if (engine::json::ReadResult result = read_json_text(json_data); !result) {
        throw engine::json::RecordError(std::string(record_name()) + ": " + result.error());
    }
    save();
}

void DataModel::load_from_json(std::string_view json_data, std::string_view key) {
    load_from_json(json_data, std::vector<std::string>{std::string(key)});
}

void DataModel::load_from_json(std::string_view json_data, const std::vector<std::string>& keys) {
    std::string text(json_data);
    for (const std::string& key : keys) {
        const engine::json::Json json = engine::json::Json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (json.is_discarded())
            throw engine::json::RecordError("not valid JSON text on the way to " + in_quotes(key));
        if (!json.is_object() || !json.contains(key)) {
            throw std::out_of_range("no member " + in_quotes(key) + " in the JSON text");
        }
        text = json[key].dump();
    }
    if (!keys.empty()) bound_world().log().info(keys.back() + "===" + text);
    load_from_json(text);
}

}  // namespace Quillon

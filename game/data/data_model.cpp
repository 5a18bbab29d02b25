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

void DataModel::load_from_pref() {
    engine::World& world = bound_world();
    const std::string key(record_name());
    const std::optional<std::string> stored = world.preferences().get_string(key);
    if (stored && !stored->empty()) {
        const engine::json::ReadResult result = read_json_text(*stored);
        if (result.ok()) return;
        // A damaged record must not stop the game from starting; the player
        // starts afresh, and the old text stays in the store for inspection.
        const std::string backup_key = key + ".broken";
        world.preferences().set_string(backup_key, *stored);
        world.log().error("the stored " + key + " does not load (" + result.error() + "); kept under " +
                          in_quotes(backup_key) + " and starting with first-run values");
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

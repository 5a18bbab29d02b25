#include "game/data/design_tables.h"

#include <set>
#include <string>

#include "engine/core/resources.h"
#include "engine/json/record.h"

namespace Quillon {

namespace {

struct MemberNames {
    std::set<std::string, std::less<>> names;
    template <class T>
    void operator()(std::string_view name, T&) {
        names.emplace(name);
    }
};

[[noreturn]] void fail(std::string_view path, const std::string& what) {
    throw DesignTableError("design table " + std::string(path) + ": " + what);
}

// A table must name every field and nothing else: a misspelt member would
// otherwise leave a list silently empty.
template <class Table>
Table load_table(const engine::Resources& resources, std::string_view path) {
    const std::optional<std::string> text = resources.read_text(path);
    if (!text) fail(path, "cannot be read");
    const engine::json::Json json = engine::json::Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) fail(path, "not valid JSON text");
    if (!json.is_object()) fail(path, "expected one JSON object");
    Table table;
    MemberNames expected;
    table.visit_fields(expected);
    for (const std::string& name : expected.names) {
        if (!json.contains(name)) fail(path, "member \"" + name + "\" is missing");
    }
    for (const auto& member : json.items()) {
        if (!expected.names.contains(member.key())) fail(path, "unknown member \"" + member.key() + "\"");
    }
    if (engine::json::ReadResult result = engine::json::read(table, json); !result)
        fail(path, result.error());
    return table;
}

void check_missions(std::string_view path, std::string_view list_name, const std::vector<MissionType>& list) {
    if (list.empty()) fail(path, std::string(list_name) + " needs at least one level");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int number = to_int(list[i]);
        if (number < to_int(MissionType::BOSS) || number > to_int(MissionType::SAVE)) {
            fail(path, std::string(list_name) + "[" + std::to_string(i) + "]: no mission " +
                           std::to_string(number));
        }
    }
}

}  // namespace

MissionData load_mission_data(const engine::Resources& resources, std::string_view path) {
    MissionData table = load_table<MissionData>(resources, path);
    check_missions(path, "default_mission_data", table.default_mission_data);
    check_missions(path, "line_mission_data", table.line_mission_data);
    return table;
}

SkinData load_skin_data(const engine::Resources& resources, std::string_view path) {
    SkinData table = load_table<SkinData>(resources, path);
    if (table.skin->empty()) fail(path, "the catalogue needs at least one skin");
    for (std::size_t i = 0; i < table.skin->size(); ++i) {
        if (!(*table.skin)[i].skin_name) fail(path, "skin[" + std::to_string(i) + "] has no skin_name");
    }
    return table;
}

BaseHelper load_base_helper(const engine::Resources& resources, std::string_view path) {
    return load_table<BaseHelper>(resources, path);
}

}  // namespace Quillon

/*
 * Turns the text of each design table into a checked record. The text passes through load_table,
 * which settles its form, and the mission and skin tables then get checks on their content; a
 * failure at either stage leaves as a DesignTableError. The overloads that take a content cache
 * run the same readers through cached_table, which keeps the outcome and copies it out to the
 * caller.
 */
#include "game/data/design_tables.h"

#include <string>
#include <vector>

#include "engine/core/content_cache.h"
#include "engine/core/resources.h"
#include "engine/json/parse_text.h"
#include "engine/json/place.h"

namespace Quillon {

namespace {

// A field visitor that ignores the values and collects the names, so the list of expected members
// comes from the record's own visit_fields and cannot drift from it.
struct MemberNames {
    std::vector<std::string_view> names;
    template <class T>
    void operator()(std::string_view name, T&) {
        names.push_back(name);
    }
};

// Builds a ReadError only for its text, so faults found here read like those the JSON reader
// reports.
[[noreturn]] void fail(std::string_view path, const engine::json::Path& where, const std::string& what) {
    throw DesignTableError("design table " + std::string(engine::json::ReadError(path, where, what).what()));
}

// A table must name every field and nothing else: a misspelt member would
// otherwise leave a list silently empty.
template <class Table>
Table load_table(const std::optional<std::string>& text, std::string_view path) {
    if (!text) fail(path, {}, "cannot be read");
    Table table;
    try {
        const engine::json::Json json = engine::json::parse_text(*text, path);
        const engine::json::Place root(json, std::string(path));
        // Comes before the member checks, which need an object to look into.
        if (!json.is_object()) root.fail("expected one JSON object");
        MemberNames expected;
        table.visit_fields(expected);
        for (std::string_view name : expected.names) root.member(name);  // fails when it is missing
        root.refuse_unknown_members(expected.names);
        // A failed read comes back as a result, not an exception; root.fail turns it into the
        // ReadError caught below.
        if (engine::json::ReadResult result = engine::json::read(table, json); !result)
            root.fail(result.error());
    } catch (const engine::json::ReadError& e) {
        throw DesignTableError("design table " + std::string(e.what()));
    }
    return table;
}

void check_missions(std::string_view path, std::string_view list_name, const std::vector<MissionType>& list) {
    if (list.empty()) fail(path, std::string(list_name), "needs at least one level");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int number = to_int(list[i]);
        // The missions run without gaps from BOSS (0) to SAVE (2), so two comparisons are enough:
        // 2 passes, while 3 fails with "no mission 3". A mission numbered outside that range needs
        // these bounds moved.
        if (number < to_int(MissionType::BOSS) || number > to_int(MissionType::SAVE)) {
            fail(path, engine::json::Path(std::string(list_name))[i], "no mission " + std::to_string(number));
        }
    }
}

MissionData mission_data_of(const std::optional<std::string>& text, std::string_view path) {
    MissionData table = load_table<MissionData>(text, path);
    check_missions(path, "default_mission_data", table.default_mission_data);
    check_missions(path, "line_mission_data", table.line_mission_data);
    return table;
}

SkinData skin_data_of(const std::optional<std::string>& text, std::string_view path) {
    SkinData table = load_table<SkinData>(text, path);
    if (table.skin->empty()) fail(path, "skin", "the catalogue needs at least one skin");
    for (std::size_t i = 0; i < table.skin->size(); ++i) {
        if (!(*table.skin)[i].skin_name) fail(path, engine::json::Path("skin")[i], "has no skin_name");
    }
    return table;
}

// A table as the content cache keeps it: read, or the error it throws at every ask.
template <class Table>
struct CachedTable {
    std::optional<Table> table;
    std::string error;
};

// The reader's DesignTableError is stored as a value instead of passing through the cache, so a
// faulty table is kept like a good one and the error is thrown again here, outside the parse, on
// each call.
template <class Table, class Read>
Table cached_table(engine::ContentCache& cache, const engine::Resources& resources, std::string_view path,
                   Read read) {
    const std::shared_ptr<const CachedTable<Table>> cached =
        cache.parsed<CachedTable<Table>>(resources, path, [&](const std::optional<std::string>& text) {
            CachedTable<Table> made;
            try {
                made.table = read(text, path);
            } catch (const DesignTableError& e) {
                made.error = e.what();
            }
            return made;
        });
    if (!cached->table) throw DesignTableError(cached->error);
    return *cached->table;
}

}  // namespace

MissionData load_mission_data(const engine::Resources& resources, std::string_view path) {
    return mission_data_of(resources.read_text(path), path);
}

SkinData load_skin_data(const engine::Resources& resources, std::string_view path) {
    return skin_data_of(resources.read_text(path), path);
}

BaseHelper load_base_helper(const engine::Resources& resources, std::string_view path) {
    return load_table<BaseHelper>(resources.read_text(path), path);
}

MissionData load_mission_data(engine::ContentCache& cache, const engine::Resources& resources,
                              std::string_view path) {
    return cached_table<MissionData>(cache, resources, path, mission_data_of);
}

SkinData load_skin_data(engine::ContentCache& cache, const engine::Resources& resources,
                        std::string_view path) {
    // Copying a SkinData copies only the shared pointer to its list, so without a new list one
    // caller's changes would show in the cached table and in later copies.
    SkinData table = cached_table<SkinData>(cache, resources, path, skin_data_of);
    // The list of its own: the player record takes it as its own and changes it.
    table.skin = std::make_shared<SkinList>(*table.skin);
    return table;
}

BaseHelper load_base_helper(engine::ContentCache& cache, const engine::Resources& resources,
                            std::string_view path) {
    return cached_table<BaseHelper>(cache, resources, path, load_table<BaseHelper>);
}

}  // namespace Quillon

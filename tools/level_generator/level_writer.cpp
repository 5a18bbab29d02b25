/*
 * Lays a level document out as indented JSON text, opening up only the top level and lists of
 * records, while deeper values stay compact.
 */
#include "tools/level_generator/level_writer.h"

namespace Quillon::generator {

std::string level_text(const engine::json::Json& level) {
    std::string out = "{\n";
    bool first = true;
    for (const auto& [key, value] : level.items()) {
        if (!first) out += ",\n";
        first = false;
        // Dumping the key as JSON quotes and escapes it.
        out += "  " + engine::json::Json(key).dump() + ": ";
        // Only the first element is tested; empty lists stay inline.
        const bool list_of_records = value.is_array() && !value.empty() && value.front().is_object();
        if (!list_of_records) {
            out += value.dump();
            continue;
        }
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += "    " + value[i].dump() + (i + 1 < value.size() ? ",\n" : "\n");
        }
        out += "  ]";
    }
    out += "\n}\n";
    return out;
}

}  // namespace Quillon::generator

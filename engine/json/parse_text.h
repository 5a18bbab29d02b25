#pragma once

#include <string_view>

#include "engine/json/path.h"
#include "engine/json/record.h"

namespace engine::json {

// Parses a document's text. A text that is not JSON is a ReadError naming
// `file` and the parser's line and column ("levels/a.json: not valid JSON
// (parse error at line 3, column 9: ...)"); a number beyond double's range,
// which the parser refuses without a position, names the path it stands at
// ("levels/a.json: checkpoints[0].at[0]: number overflow parsing '1e999'").
Json parse_text(std::string_view text, std::string_view file);

}  // namespace engine::json

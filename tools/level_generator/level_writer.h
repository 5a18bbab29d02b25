#pragma once

#include <string>

#include "engine/json/record.h"

namespace Quillon::generator {

// A level document as a designer reads it: one member of the level per
// line, and each checkpoint, road, light, rope or item of a list on a line
// of its own, so that a generated file can be edited by hand.
std::string level_text(const engine::json::Json& level);

}  // namespace Quillon::generator

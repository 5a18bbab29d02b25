#pragma once

#include "engine/core/component.h"

namespace Quillon {

// Goes with the grid cells; it has no fields and no behaviour.
class PathHelper : public engine::ComponentOf<PathHelper> {};

}  // namespace Quillon

#pragma once

#include <span>

#include "engine/core/math.h"

namespace Quillon {

// Local positions of the figures of a group, in list order. One table serves
// enemy groups and archer towers, so a tower of three looks like a squad of
// three. Groups of 2, 3 or 4 have a layout; any other size gets none and its
// single figure stays where the scene put it. The z values order the drawing.
std::span<const engine::Vec3> group_formation(int figures);

}  // namespace Quillon

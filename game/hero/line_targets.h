#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "game/data/enums.h"

namespace engine {
class SceneObject;
}

namespace Quillon {

// The line mode's targets: the children of the map's "Item", sorted by the
// plate each carries into three lists of child indexes.
using TargetLists = std::array<std::vector<std::int32_t>, 3>;

// The list of a plate: 0 enemies, 1 captives, 2 props; -1 for none (the hero's own).
int target_list_of(Indication_plate_type type);

// Traps are crossed on the way, never walked to.
bool is_trap(const engine::SceneObject& item);

// Every child with a plate, by index.
TargetLists sort_targets(const engine::SceneObject& items);

// The targets of a route among the `reachable` indexes of `children`: the
// enemies when any can be reached, else the captives and the props. Each
// child goes by its own plate as it is now, so a child that left "Item"
// since the last sort shifts nothing.
TargetLists route_targets(const std::vector<engine::ObjectRef>& children,
                          const std::vector<std::int32_t>& reachable);

// "[3, 5]", for the log.
std::string index_list(const std::vector<std::int32_t>& indexes);

}  // namespace Quillon

#include "game/opponents/base_tower.h"

#include "game/level/check_point.h"

namespace Quillon {

void BaseTower::on_attached() {
    // A clone starts without the idle routine of the tower it was copied from.
    m_line = {};
}

void BaseTower::remap_references(const engine::CloneMap& map) {
    map.remap_all(check_array);
    map.remap_all(animation_player);
}

}  // namespace Quillon

/*
 * Builds a grid cell and re-parents it, refreshing its total: with h_ 3 and g 4, f_ becomes 7.
 */
#include "game/opponents/item_helper.h"

namespace Quillon {

ItemHelper::ItemHelper(int x, int y, const ItemHelper* parent, engine::Vec3 position_)
    : position(position_), parent_(parent), x_(x), y_(y) {}

void ItemHelper::UpdateParent(const ItemHelper* parent, float g) {
    g_ = g;
    parent_ = parent;
    f_ = h_ + g;
}

}  // namespace Quillon

/*
 * Resets z to default_index on each update while y is positive, otherwise leaving it alone.
 */
#include "game/level/auto_zindex_helper.h"

#include "engine/core/transform.h"

namespace Quillon {

void AutoZindexHelper::update() {
    const engine::Vec3 p = transform().position();
    if (p.y > 0.0f) transform().set_position({p.x, p.y, static_cast<float>(default_index)});
}

}  // namespace Quillon

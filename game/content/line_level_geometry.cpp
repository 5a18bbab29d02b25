/*
 * Turns two points into a rope's origin, angle and length, builds the oriented boxes of ropes and
 * other things, and tests boxes against the map's edges.
 */
#include "game/content/line_level_geometry.h"

#include <cmath>

#include "game/content/level_geometry.h"
#include "game/opponents/line_controller.h"

namespace Quillon::line_level_geometry {

// Two equal points give length 0 and leave the rotation at 0, since they have no direction.
RopePlacement place_rope(engine::Vec2 from, engine::Vec2 to) {
    RopePlacement rope;
    rope.origin = from;
    const float dx = from.x - to.x;
    const float dy = from.y - to.y;
    rope.length = std::sqrt(dx * dx + dy * dy);
    // The rope's own angle rule, so that a rope the builder lays and one the
    // player drags there lie alike.
    if (rope.length > 0.0f) rope.rotation = rope_angle({from.x, from.y, 0.0f}, {to.x, to.y, 0.0f});
    return rope;
}

engine::OrientedBox box_at(engine::Vec2 at, engine::Vec2 size, float rotation) {
    return engine::OrientedBox::from(engine::Affine::from_trs({at.x, at.y, 0.0f}, rotation, {1, 1, 1}), size,
                                     {});
}

engine::OrientedBox rope_box(const RopePlacement& rope) {
    // The offset moves the box's centre half a length along the rope: from (0, 0) to (2, 0) it is
    // centred on (1, 0).
    return engine::OrientedBox::from(
        engine::Affine::from_trs({rope.origin.x, rope.origin.y, 0.0f}, rope.rotation, {1, 1, 1}),
        {rope.length, kRopeThickness}, {rope.length * 0.5f, 0.0f});
}

bool on_map(engine::Vec2 at, engine::Vec2 size) {
    // The map is centred on (0, 0), and a box that just touches the edge still counts as on it.
    return std::fabs(at.x) + size.x * 0.5f <= level_geometry::kMapWidth * 0.5f &&
           std::fabs(at.y) + size.y * 0.5f <= level_geometry::kMapHeight * 0.5f;
}

}  // namespace Quillon::line_level_geometry

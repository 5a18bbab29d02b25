#pragma once

#include "engine/core/math.h"
#include "engine/physics/oriented_box.h"

// Where the line level builder puts the pieces of a line-mode map, and the
// sizes the level checks measure them by. The map has the default mode's
// size (level_geometry.h).
namespace Quillon::line_level_geometry {

// The engine layer of ropes and walls, the only things the grid's scan treats as obstacles.
inline constexpr int kObstacleLayer = 8;
// The rope's thickness, the height of its picture's drawn size.
inline constexpr float kRopeThickness = 0.3f;
// The light's trigger box: what a press or a dragged rope end must land on.
inline constexpr engine::Vec2 kLightSize{0.7f, 0.7f};
// The trigger boxes of the hero and the things it meets.
inline constexpr engine::Vec2 kHeroSize{0.6f, 0.6f};
inline constexpr engine::Vec2 kEnemySize{1.0f, 1.0f};
inline constexpr engine::Vec2 kItemSize{0.8f, 0.8f};  // props and captives
inline constexpr engine::Vec2 kMarshalPointSize{0.6f, 0.6f};
// The largest node size at which "a path ending less than 0.5 from a target"
// tells reachable targets from unreachable ones.
inline constexpr float kMaximumNodeSize = 0.25f;

// Where a rope from `from` to `to` lies: its origin at `from`, turned about z
// towards `to` (counter-clockwise from +x, in (0, 360], as the rope itself
// turns while dragged), its picture and box `length` long.
struct RopePlacement {
    engine::Vec2 origin;
    float rotation = 0.0f;  // degrees
    float length = 0.0f;
};
RopePlacement place_rope(engine::Vec2 from, engine::Vec2 to);

// The box of `size` centred on `at`, turned by `rotation` degrees.
engine::OrientedBox box_at(engine::Vec2 at, engine::Vec2 size, float rotation = 0.0f);
// The rope's box: from its origin along its turned +x axis.
engine::OrientedBox rope_box(const RopePlacement& rope);

// Whether a box of `size` centred on `at` lies wholly on the map.
bool on_map(engine::Vec2 at, engine::Vec2 size);

}  // namespace Quillon::line_level_geometry

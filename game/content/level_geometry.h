#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/physics/oriented_box.h"
#include "game/screens/camera_helper.h"

// Where the level builder puts the pieces of a default-mode map. The map is
// as wide as the camera's portrait view (the camera keeps that width on
// every screen) and as tall as the view on the reference 1080 x 1920 screen.
namespace Quillon::level_geometry {

inline constexpr float kMapWidth = 2.0f / CameraHelper::kWidthFactor;  // 10.75 world units
inline constexpr float kMapHeight = kMapWidth * 1920.0f / 1080.0f;
// The hero stops one unit short of the princess's checkpoint, and its
// sensor (0.5 units wide) must still reach into the checkpoint's box there.
inline constexpr engine::Vec2 kCheckPointSize{1.7f, 1.7f};
inline constexpr float kRoadWidth = 0.4f;
// The indicator sits 1 unit inside the road's end and a thorn trap (0.6
// units) in its middle: both must lie between the two checkpoints' boxes.
inline constexpr float kMinimumRoadLength = 2.4f;

// A road runs from centre to centre of its checkpoints, so that its box
// reaches into both of theirs. Vertical roads are turned by exactly 90
// degrees and others by (-90, 90), which the road's indicator rule expects.
struct RoadPlacement {
    engine::Vec2 centre;
    float rotation = 0.0f;  // degrees
    float length = 0.0f;
};

RoadPlacement place_road(engine::Vec2 from, engine::Vec2 to);

engine::OrientedBox check_point_box(engine::Vec2 at);
engine::OrientedBox road_box(const RoadPlacement& road);

// The indexes of the checkpoints (by centre) whose boxes the road's box touches.
std::vector<int> check_points_touched(const RoadPlacement& road,
                                      const std::vector<engine::Vec2>& check_points);

// Whether a checkpoint at `at` lies wholly on the map.
bool on_map(engine::Vec2 at);

}  // namespace Quillon::level_geometry

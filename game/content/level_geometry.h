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
// The indicator sits 1 unit inside the road's end and a machine (a thorn
// trap is 0.6 units) near its middle: both must lie between the two
// checkpoints' boxes. Where exactly a thorn lies is fit_thorn's to say.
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

// What a tower covers around its place: its base and its archers.
inline constexpr engine::Bounds kTowerReach{{-0.75f, -0.9f}, {0.75f, 1.25f}};
// What a checkpoint covers around its centre: its platform and, above it,
// the power plate of what stands there (content/prefabs: "plate" 1.2 above).
inline constexpr engine::Bounds kCheckPointReach{{-0.85f, -0.85f}, {0.85f, 1.5f}};
// What a decoration spot (content/prefabs/decoration.json) covers around its
// place, the foot of its tree: the tree (1.3 x 1.7) above it, the grass tuft
// to its left and the stone to its right.
inline constexpr engine::Bounds kDecorationReach{{-1.0f, -0.2f}, {1.0f, 1.65f}};
// Decoration spots are drawn behind the roads (2) and checkpoints (1) and in
// front of the map's ground (10), lower spots in front of higher ones.
inline constexpr float kDecorationDepth = 5.0f;
inline constexpr float kDecorationDepthPerHeight = 0.1f;

// The box of a decoration spot at `at`.
engine::OrientedBox decoration_box(engine::Vec2 at);
// Whether a decoration spot at `at` lies wholly on the map.
bool decoration_on_map(engine::Vec2 at);

// A thorn trap's box (content/prefabs/thorn.json), turned with its road, and
// the hero's sensor (content/prefabs/hero.json), which never turns.
inline constexpr engine::Vec2 kThornSize{0.6f, 0.6f};
inline constexpr engine::Vec2 kHeroSensorSize{0.5f, 0.5f};

// Where a road's thorn can lie. A hero crossing an open trap keeps its sensor
// on until it has left the trap; if the sensor reaches the far checkpoint's
// box before that, the fight or pickup there starts while the hero is still
// walking. So on every walk the level allows with the trap open, the trap
// must lie far enough from the checkpoint the hero walks to.
struct ThornWalks {
    bool forward = false;   // from the road's `from` to its `to`
    bool backward = false;  // from `to` to `from`
};

struct ThornFit {
    bool fits = false;
    float offset = 0.0f;  // the trap's centre, along the road from `from`'s centre
    float needed = 0.0f;  // the shortest road in this direction that holds it
};

// The trap nearest the road's middle that is clear of both checkpoints'
// boxes and that the hero, walking at `hero_speed`, has left before its
// sensor touches the far checkpoint on each of `walks` (with the walk
// between two physics steps to spare, as contacts are seen once a step).
ThornFit fit_thorn(engine::Vec2 from, engine::Vec2 to, ThornWalks walks, float hero_speed);

}  // namespace Quillon::level_geometry

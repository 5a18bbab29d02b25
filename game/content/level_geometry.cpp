#include "game/content/level_geometry.h"

#include <cmath>

#include "engine/core/angles.h"

namespace Quillon::level_geometry {

RoadPlacement place_road(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 d = to - from;
    RoadPlacement road;
    road.centre = (from + to) * 0.5f;
    road.length = d.length();
    if (d.x == 0.0f) {
        road.rotation = 90.0f;
    } else if (d.y == 0.0f) {
        road.rotation = 0.0f;
    } else {
        // The same line either way round: keep the angle within (-90, 90).
        road.rotation = engine::atan_degrees(d.y / d.x);
    }
    return road;
}

engine::OrientedBox check_point_box(engine::Vec2 at) {
    return engine::OrientedBox::from(engine::Affine::from_trs({at.x, at.y, 0.0f}, 0.0f, {1, 1, 1}),
                                     kCheckPointSize, {});
}

engine::OrientedBox road_box(const RoadPlacement& road) {
    return engine::OrientedBox::from(
        engine::Affine::from_trs({road.centre.x, road.centre.y, 0.0f}, road.rotation, {1, 1, 1}),
        {road.length, kRoadWidth}, {});
}

std::vector<int> check_points_touched(const RoadPlacement& road,
                                      const std::vector<engine::Vec2>& check_points) {
    const engine::OrientedBox box = road_box(road);
    std::vector<int> touched;
    for (std::size_t i = 0; i < check_points.size(); ++i) {
        if (engine::overlap(box, check_point_box(check_points[i]))) touched.push_back(static_cast<int>(i));
    }
    return touched;
}

bool on_map(engine::Vec2 at) {
    return std::fabs(at.x) + kCheckPointSize.x * 0.5f <= kMapWidth * 0.5f &&
           std::fabs(at.y) + kCheckPointSize.y * 0.5f <= kMapHeight * 0.5f;
}

}  // namespace Quillon::level_geometry

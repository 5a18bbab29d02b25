#include "game/content/level_geometry.h"

#include <cmath>

#include <algorithm>
#include <functional>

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

engine::OrientedBox decoration_box(engine::Vec2 at) {
    const engine::Vec2 size = kDecorationReach.max - kDecorationReach.min;
    const engine::Vec2 centre = at + (kDecorationReach.min + kDecorationReach.max) * 0.5f;
    return engine::OrientedBox::from(engine::Affine::from_trs({centre.x, centre.y, 0.0f}, 0.0f, {1, 1, 1}),
                                     size, {});
}

bool decoration_on_map(engine::Vec2 at) {
    const engine::Bounds b{at + kDecorationReach.min, at + kDecorationReach.max};
    return b.min.x >= -kMapWidth * 0.5f && b.max.x <= kMapWidth * 0.5f && b.min.y >= -kMapHeight * 0.5f &&
           b.max.y <= kMapHeight * 0.5f;
}

namespace {

engine::OrientedBox box_at(engine::Vec2 at, float rotation, engine::Vec2 size) {
    return engine::OrientedBox::from(engine::Affine::from_trs({at.x, at.y, 0.0f}, rotation, {1, 1, 1}), size,
                                     {});
}

// The distance along a ray from the centre of a box at which a second box,
// centred on the ray, stops touching the first. Both boxes are convex and
// hold the start, so they part once: halving finds where.
float parting_distance(const std::function<bool(float)>& touching) {
    float inside = 0.0f;
    float outside = 8.0f;
    for (int i = 0; i < 40; ++i) {
        const float middle = (inside + outside) * 0.5f;
        (touching(middle) ? inside : outside) = middle;
    }
    return outside;
}

}  // namespace

ThornFit fit_thorn(engine::Vec2 from, engine::Vec2 to, ThornWalks walks, float hero_speed) {
    const RoadPlacement road = place_road(from, to);
    const engine::Vec2 along = (to - from) * (1.0f / road.length);
    const engine::Vec2 origin{0.0f, 0.0f};
    // The same for both ends and both ways: the boxes are centred, so a walk
    // the other way meets their mirror images.
    const float clear = parting_distance([&](float t) {
        return engine::overlap(check_point_box(origin), box_at(along * t, road.rotation, kThornSize));
    });
    const float reach = parting_distance([&](float t) {
        return engine::overlap(check_point_box(origin), box_at(along * t, 0.0f, kHeroSensorSize));
    });
    const float leave = parting_distance([&](float t) {
        return engine::overlap(box_at(origin, road.rotation, kThornSize),
                               box_at(along * t, 0.0f, kHeroSensorSize));
    });
    // Contacts are seen once a physics step (50 a second) at the position of
    // the last frame (60 a second): two frames of walk can lie between two
    // looks, so the trap is left that much before the far box is reached.
    const float spare = std::max(hero_speed, 0.0f) * (2.0f / 60.0f) + 0.02f;
    // From the checkpoint walked to, the trap's centre lies at least this far.
    const float walk = reach + leave + spare;
    const float near_from = std::max(clear, walks.backward ? walk : 0.0f);
    const float near_to = std::max(clear, walks.forward ? walk : 0.0f);
    ThornFit fit;
    fit.needed = near_from + near_to;
    fit.fits = road.length >= fit.needed;
    fit.offset =
        fit.fits ? std::clamp(road.length * 0.5f, near_from, road.length - near_to) : road.length * 0.5f;
    return fit;
}

}  // namespace Quillon::level_geometry

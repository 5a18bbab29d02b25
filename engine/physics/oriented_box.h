#pragma once

#include <cmath>

#include "engine/core/math.h"

namespace engine {

// An axis-aligned rectangle in world space.
struct Bounds {
    Vec2 min;
    Vec2 max;

    bool overlaps(const Bounds& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y;
    }
    bool contains(Vec2 p) const { return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y; }
};

// A collider's box in world space: the image of a rectangle under the object's
// world matrix. Rotation makes it oriented; non-uniform scale under a rotated
// parent shears it, so in general it is a parallelogram given by its centre
// and two half-edge vectors.
struct OrientedBox {
    Vec2 center;
    Vec2 half_x;  // centre to the middle of the right edge
    Vec2 half_y;  // centre to the middle of the top edge

    // The rectangle of `size` around `offset` in the local space of `world`.
    static OrientedBox from(const Affine& world, Vec2 size, Vec2 offset) {
        const Vec3 c = world.apply(Vec3(offset));
        return {c.xy(), world.apply_vector({size.x * 0.5f, 0.0f}), world.apply_vector({0.0f, size.y * 0.5f})};
    }

    Bounds bounds() const {
        const Vec2 extent{std::fabs(half_x.x) + std::fabs(half_y.x),
                          std::fabs(half_x.y) + std::fabs(half_y.y)};
        return {center - extent, center + extent};
    }
    // Points on the edge count as inside; a box of no area contains nothing.
    bool contains(Vec2 point) const;
    bool is_finite() const {
        return std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(half_x.x) &&
               std::isfinite(half_x.y) && std::isfinite(half_y.x) && std::isfinite(half_y.y);
    }
};

// Separating-axis test; boxes that only touch overlap. Any NaN reads as apart.
bool overlap(const OrientedBox& a, const OrientedBox& b);

}  // namespace engine

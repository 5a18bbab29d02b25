#include "engine/physics/oriented_box.h"

#include <cmath>

namespace engine {

namespace {

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

Vec2 perpendicular(Vec2 v) {
    return {-v.y, v.x};
}

// Half the length of the box's shadow on `axis` (scaled by the axis length).
float reach(const OrientedBox& box, Vec2 axis) {
    return std::fabs(dot(box.half_x, axis)) + std::fabs(dot(box.half_y, axis));
}

// Written so that NaN fails the comparison and so separates.
bool apart_along(const OrientedBox& a, const OrientedBox& b, Vec2 axis) {
    const float distance = std::fabs(dot(b.center - a.center, axis));
    return !(distance <= reach(a, axis) + reach(b, axis));
}

}  // namespace

bool OrientedBox::contains(Vec2 point) const {
    // Solve point - center = u * half_x + v * half_y; inside when |u|, |v| <= 1.
    const float det = cross(half_x, half_y);
    if (!(det != 0.0f)) return false;
    const Vec2 d = point - center;
    const float u = cross(d, half_y) / det;
    const float v = cross(half_x, d) / det;
    return std::fabs(u) <= 1.0f && std::fabs(v) <= 1.0f;
}

bool overlap(const OrientedBox& a, const OrientedBox& b) {
    // The edge normals of both parallelograms are the only candidate axes.
    return !apart_along(a, b, perpendicular(a.half_x)) && !apart_along(a, b, perpendicular(a.half_y)) &&
           !apart_along(a, b, perpendicular(b.half_x)) && !apart_along(a, b, perpendicular(b.half_y));
}

}  // namespace engine

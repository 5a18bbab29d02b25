/*
 * Converts between screen pixels and world units by way of a fraction of the screen measured from
 * its middle, which is where the object's position appears.
 */
#include "engine/core/camera.h"

#include "engine/core/scene_object.h"
#include "engine/world/world.h"

namespace engine {

float Camera::aspect() const {
    const Vec2 s = world().screen_size();
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

Vec2 Camera::visible_size() const {
    return {2.0f * orthographic_size * aspect(), 2.0f * orthographic_size};
}

Vec3 Camera::screen_to_world_point(Vec2 screen) const {
    const Vec2 s = world().screen_size();
    const Vec2 view = visible_size();
    const Vec3 centre = transform().position();
    // On a screen 800 pixels wide, x = 600 gives u = 0.25, a quarter of the view right of the
    // centre; an axis of size zero maps to the centre.
    const float u = s.x > 0.0f ? screen.x / s.x - 0.5f : 0.0f;
    const float v = s.y > 0.0f ? screen.y / s.y - 0.5f : 0.0f;
    return {centre.x + u * view.x, centre.y + v * view.y, 0.0f};
}

Vec2 Camera::world_to_screen_point(Vec3 p) const {
    const Vec2 s = world().screen_size();
    const Vec2 view = visible_size();
    const Vec3 centre = transform().position();
    return {((p.x - centre.x) / view.x + 0.5f) * s.x, ((p.y - centre.y) / view.y + 0.5f) * s.y};
}

}  // namespace engine

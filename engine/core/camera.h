#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// An orthographic camera looking down -z at its object's position.
class Camera : public ComponentOf<Camera> {
  public:
    float orthographic_size = 5.0f;  // half the visible height, in world units
    Color background{0.2f, 0.3f, 0.4f, 1.0f};

    // Screen pixels (origin bottom left) to the world plane z = 0, and back.
    Vec3 screen_to_world_point(Vec2 screen) const;
    Vec2 world_to_screen_point(Vec3 world) const;
    float aspect() const;       // width / height of the screen
    Vec2 visible_size() const;  // world units
};

}  // namespace engine

#pragma once

#include "engine/core/component.h"

namespace Quillon {

// On the level's main camera: fits the orthographic view to the screen so
// that the map's width (2 / 0.186 world units) always fills it, and glides to
// the boss or the princess while zooming in.
class CameraHelper : public engine::ComponentOf<CameraHelper> {
  public:
    // Set once a glide has started; nothing reads it.
    bool is_active = false;
    // The orthographic size applied every frame.
    float zoom = 0.0f;
    // The orthographic size a glide reaches.
    float target_zoom = 4.13f;

    template <class V>
    void visit_fields(V& v) {
        v("target_zoom", target_zoom);
    }

    // Glides to the boss over `time` seconds.
    void active_self(float time);
    // Glides to (location_x, location_y); the camera keeps its own depth.
    void active_self(float time, float location_x, float location_y, float location_z);

    // The visible width the view keeps, whatever the screen's shape.
    static constexpr float kWidthFactor = 0.186f;

  private:
    void start() override;
    void animate() override;
};

}  // namespace Quillon

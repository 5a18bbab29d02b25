#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::scale_factor(Vec2 screen) const {
    if (reference_resolution.x <= 0.0f || reference_resolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f) {
        return 1.0f;
    }
    const float match = std::clamp(match_width_or_height, 0.0f, 1.0f);
    // Blending the logarithms keeps a window that grows in one direction and
    // shrinks as much in the other at the same scale.
    const float log_width = std::log2(screen.x / reference_resolution.x);
    const float log_height = std::log2(screen.y / reference_resolution.y);
    return std::exp2(log_width + (log_height - log_width) * match);
}

Vec2 Canvas::screen_to_canvas(Vec2 screen_point, Vec2 screen) const {
    return screen_point * (1.0f / scale_factor(screen));
}

Vec2 Canvas::canvas_to_screen(Vec2 canvas_point, Vec2 screen) const {
    return canvas_point * scale_factor(screen);
}

Vec2 Canvas::canvas_size(Vec2 screen) const {
    return screen * (1.0f / scale_factor(screen));
}

}  // namespace engine

#include "engine/render/screen_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

ScreenLayout ScreenLayout::fit(Vec2 window, Vec2 game_screen) {
    ScreenLayout layout;
    layout.window = window;
    layout.game_screen = game_screen;
    if (window.x <= 0.0f || window.y <= 0.0f || game_screen.x <= 0.0f || game_screen.y <= 0.0f) {
        layout.viewport = {{0.0f, 0.0f}, {std::max(window.x, 0.0f), std::max(window.y, 0.0f)}};
        return layout;
    }
    layout.scale = std::min(window.x / game_screen.x, window.y / game_screen.y);
    // Whole pixels, so that the bars and the picture never share a blurred column.
    const Vec2 size{std::round(game_screen.x * layout.scale), std::round(game_screen.y * layout.scale)};
    layout.viewport = {{std::floor((window.x - size.x) / 2.0f), std::floor((window.y - size.y) / 2.0f)},
                       size};
    return layout;
}

Vec2 ScreenLayout::game_to_window(Vec2 p) const {
    return {viewport.position.x + p.x * scale, viewport.position.y + viewport.size.y - p.y * scale};
}

Vec2 ScreenLayout::window_to_game(Vec2 p) const {
    const float inverse = scale > 0.0f ? 1.0f / scale : 0.0f;
    return {(p.x - viewport.position.x) * inverse, (viewport.position.y + viewport.size.y - p.y) * inverse};
}

Affine ScreenLayout::world_to_window(const Camera& camera) const {
    // The camera's own mapping (Camera::world_to_screen_point) written as one
    // affine: the visible height spans the screen, the width follows its shape.
    const float half_height = camera.orthographic_size > 0.0f ? camera.orthographic_size : 1.0f;
    const float k = game_screen.y / (2.0f * half_height);  // game pixels per world unit
    const Vec3 centre = camera.transform().position();
    Affine m;
    m.a = k * scale;
    m.d = -k * scale;
    m.tx = viewport.position.x + (game_screen.x / 2.0f - centre.x * k) * scale;
    m.ty = viewport.position.y + viewport.size.y - (game_screen.y / 2.0f - centre.y * k) * scale;
    return m;
}

CanvasPlacement CanvasPlacement::of(const Canvas& canvas, Vec2 game_screen) {
    CanvasPlacement placement;
    placement.scale = canvas.scale_factor(game_screen);
    placement.offset = (game_screen - canvas.reference_resolution * placement.scale) * 0.5f;
    return placement;
}

Affine canvas_to_window(const CanvasPlacement& canvas, const ScreenLayout& layout) {
    Affine m;
    m.a = canvas.scale * layout.scale;
    m.d = -canvas.scale * layout.scale;
    m.tx = layout.viewport.position.x + canvas.offset.x * layout.scale;
    m.ty = layout.viewport.position.y + layout.viewport.size.y - canvas.offset.y * layout.scale;
    return m;
}

}  // namespace engine

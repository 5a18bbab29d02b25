/*
 * Places the game's fixed-shape screen inside the window and supplies the mappings between world,
 * canvas, game and window coordinates. ScreenLayout::fit comes first: it sets the scale, the
 * viewport holding the whole game screen, and the wider shown area the world may fill. The other
 * functions read those values, so points, the camera and canvases all land on the same viewport.
 * Game, world and canvas y grow upwards and window y downwards, so each mapping is anchored at the
 * viewport's bottom edge with y negated.
 */
#include "engine/render/screen_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

ScreenLayout ScreenLayout::fit(Vec2 window, Vec2 game_screen, const SafeInsets& insets) {
    ScreenLayout layout;
    layout.window = window;
    layout.game_screen = game_screen;
    layout.insets = insets;
    // Without a usable size there is no ratio to compute, so the viewport and shown area both
    // become the window, with negative sizes raised to zero.
    if (window.x <= 0.0f || window.y <= 0.0f || game_screen.x <= 0.0f || game_screen.y <= 0.0f) {
        layout.viewport = {{0.0f, 0.0f}, {std::max(window.x, 0.0f), std::max(window.y, 0.0f)}};
        layout.shown = layout.viewport;
        return layout;
    }
    // The safe area; insets that leave nothing of it are not believed.
    const float left = std::max(insets.left, 0.0f);
    const float top = std::max(insets.top, 0.0f);
    Vec2 safe_origin{left, top};
    Vec2 safe{window.x - left - std::max(insets.right, 0.0f), window.y - top - std::max(insets.bottom, 0.0f)};
    // Both axes must keep at least half the window. In a window 400 high, insets of 150 and 60
    // leave 190, so all four are dropped and the stored copy is cleared to match.
    if (safe.x < window.x * 0.5f || safe.y < window.y * 0.5f) {
        safe_origin = {0.0f, 0.0f};
        safe = window;
        layout.insets = {};
    }
    // The smaller ratio lets the whole game screen fit. A 100x200 game in a 200x500 window gets
    // min(2, 2.5) = 2, so a 200x400 viewport at y 50.
    layout.scale = std::min(safe.x / game_screen.x, safe.y / game_screen.y);
    // Whole pixels, so that the bars and the picture never share a blurred column.
    const Vec2 size{std::round(game_screen.x * layout.scale), std::round(game_screen.y * layout.scale)};
    layout.viewport = {{std::floor(safe_origin.x + (safe.x - size.x) / 2.0f),
                        std::floor(safe_origin.y + (safe.y - size.y) / 2.0f)},
                       size};
    // The world fills the window's height and, about the frame's middle, its
    // width up to a column of the game screen's shape at that height.
    const float column = std::max(size.x, std::round(window.y * game_screen.x / game_screen.y));
    const float width = std::min(window.x, column);
    const float middle = layout.viewport.position.x + size.x / 2.0f;
    // Insets can push the viewport off centre, so the column is kept inside the window; width
    // never exceeds window.x, which keeps the clamp's bounds in order.
    const float x = std::clamp(std::floor(middle - width / 2.0f), 0.0f, window.x - width);
    layout.shown = {{x, 0.0f}, {width, window.y}};
    return layout;
}

Vec2 ScreenLayout::game_to_window(Vec2 p) const {
    return {viewport.position.x + p.x * scale, viewport.position.y + viewport.size.y - p.y * scale};
}

Vec2 ScreenLayout::window_to_game(Vec2 p) const {
    // A scale of zero maps every point to (0,0) instead of dividing by zero.
    const float inverse = scale > 0.0f ? 1.0f / scale : 0.0f;
    return {(p.x - viewport.position.x) * inverse, (viewport.position.y + viewport.size.y - p.y) * inverse};
}

Affine ScreenLayout::world_to_window(const Camera& camera) const {
    // The camera's own mapping (Camera::world_to_screen_point) written as one
    // affine: the visible height spans the screen, the width follows its shape.
    const float half_height = camera.orthographic_size > 0.0f ? camera.orthographic_size : 1.0f;
    // With a game screen 200 high and an orthographic size of 5, one world unit is 20 game pixels.
    // Only the camera's position and size are used, so its rotation has no effect here.
    const float k = game_screen.y / (2.0f * half_height);  // game pixels per world unit
    const Vec3 centre = camera.transform().position();
    Affine m;
    m.a = k * scale;
    m.d = -k * scale;
    m.tx = viewport.position.x + (game_screen.x / 2.0f - centre.x * k) * scale;
    m.ty = viewport.position.y + viewport.size.y - (game_screen.y / 2.0f - centre.y * k) * scale;
    return m;
}

// Widens a local rectangle that covers the viewport until it also covers the shown area. On false,
// min and max are untouched. Rotated or skewed mappings are refused, since the result must stay an
// axis-aligned local rectangle, and a zero scale could not be inverted.
bool grow_over_shown(const Affine& m, const ScreenLayout& layout, Vec2& min, Vec2& max) {
    if (std::abs(m.b) > 1e-4f || std::abs(m.c) > 1e-4f || m.a == 0.0f || m.d == 0.0f) return false;
    const Vec2 p = m.apply(Vec3(min)).xy();
    const Vec2 q = m.apply(Vec3(max)).xy();
    const Vec2 low{std::min(p.x, q.x), std::min(p.y, q.y)};
    const Vec2 high{std::max(p.x, q.x), std::max(p.y, q.y)};
    const PixelRect& v = layout.viewport;
    // An edge may fall short of the viewport by up to 1% of its size and still count as covering
    // it.
    const Vec2 slack = v.size * 0.01f;
    if (low.x > v.position.x + slack.x || low.y > v.position.y + slack.y ||
        high.x < v.position.x + v.size.x - slack.x || high.y < v.position.y + v.size.y - slack.y)
        return false;
    const PixelRect& s = layout.shown;
    // Taking the outer of the two edges means a side already beyond the shown area stays where it
    // is.
    const Vec2 grown_low{std::min(low.x, s.position.x), std::min(low.y, s.position.y)};
    const Vec2 grown_high{std::max(high.x, s.position.x + s.size.x),
                          std::max(high.y, s.position.y + s.size.y)};
    constexpr float kGrows = 0.5f;  // window pixels
    if (low.x - grown_low.x < kGrows && low.y - grown_low.y < kGrows && grown_high.x - high.x < kGrows &&
        grown_high.y - high.y < kGrows)
        return false;
    const Affine back = m.inverse();
    const Vec2 a = back.apply(Vec3(grown_low)).xy();
    const Vec2 b = back.apply(Vec3(grown_high)).xy();
    // The mapping may mirror an axis, so the corners are sorted again on the way back.
    min = {std::min(a.x, b.x), std::min(a.y, b.y)};
    max = {std::max(a.x, b.x), std::max(a.y, b.y)};
    return true;
}

CanvasPlacement CanvasPlacement::of(const Canvas& canvas, Vec2 game_screen) {
    CanvasPlacement placement;
    placement.scale = canvas.scale_factor(game_screen);
    // Centres the scaled reference area: 800x600 at scale 1.5 on a 1600x900 screen gives (200,0).
    // The offset is negative on an axis where the area overflows.
    placement.offset = (game_screen - canvas.reference_resolution * placement.scale) * 0.5f;
    return placement;
}

Affine canvas_to_window(const CanvasPlacement& canvas, const ScreenLayout& layout) {
    Affine m;
    m.a = canvas.scale * layout.scale;
    m.d = -canvas.scale * layout.scale;
    // The offset is already in game pixels, so only the layout's scale applies to it, while canvas
    // units take both scales.
    m.tx = layout.viewport.position.x + canvas.offset.x * layout.scale;
    m.ty = layout.viewport.position.y + layout.viewport.size.y - canvas.offset.y * layout.scale;
    return m;
}

}  // namespace engine

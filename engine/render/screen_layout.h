#pragma once

#include "engine/core/math.h"

namespace engine {

class Camera;
class Canvas;

// A rectangle of window pixels: origin at the top left, y growing downwards,
// as SDL and an HTML canvas count.
struct PixelRect {
    Vec2 position;
    Vec2 size;
    bool contains(Vec2 point) const {
        return point.x >= position.x && point.y >= position.y && point.x < position.x + size.x &&
               point.y < position.y + size.y;
    }
};

// What a screen keeps for itself at its edges, in window pixels: a notch or
// camera cut-out at the top, a home bar at the bottom, rounded corners. The
// page measures them (CSS safe-area insets); a desktop window has none.
struct SafeInsets {
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
};

// Where the game sits in a window. The game always sees a screen of its own
// (the world's screen size, a phone's 9:16 pixels), so that everything it
// works out in pixels (banner heights, camera zoom, canvas scale) is what a
// phone would give. That screen, the frame the interface lays out in, is
// shown as large as fits inside the window's safe area, centred there. The
// world and the full-screen layers (backgrounds, dimming, adverts) fill more
// than the frame, at the same scale: the whole height of the window, and its
// width up to a 9:16 column of that height, so a taller phone sees more of
// the world above and below, and a wide desktop window keeps bars left and
// right.
struct ScreenLayout {
    Vec2 window;         // the window's drawable pixels
    Vec2 game_screen;    // the game's screen in its pixels (origin bottom left)
    PixelRect viewport;  // the game screen's place in the window: the interface's frame
    PixelRect shown;     // what the game fills: the viewport and the world around it
    SafeInsets insets;   // the window's edges the game keeps its interface off
    float scale = 1.0f;  // window pixels per game pixel

    static ScreenLayout fit(Vec2 window, Vec2 game_screen, const SafeInsets& insets = {});

    // Game pixels (origin bottom left) to window pixels (origin top left), and
    // back; points outside the game screen (above or below it on a tall
    // window) follow the same line.
    Vec2 game_to_window(Vec2 game_point) const;
    Vec2 window_to_game(Vec2 window_point) const;
    bool in_viewport(Vec2 window_point) const { return viewport.contains(window_point); }
    bool in_shown(Vec2 window_point) const { return shown.contains(window_point); }

    // The affine from a camera's world plane to window pixels.
    Affine world_to_window(const Camera& camera) const;
};

// A layer over the whole game screen grown over all the layout shows: when
// the rectangle [min, max] of a local space that `local_to_window` maps
// upright covers the viewport (to within a hundredth of it), it becomes the
// smallest such rectangle that covers `shown` as well, and the answer is
// true. A rectangle that already covers it, or covers less than the
// viewport, is left exactly as it was.
bool grow_over_shown(const Affine& local_to_window, const ScreenLayout& layout, Vec2& min, Vec2& max);

// How a canvas's units reach the game screen: the canvas scale for this
// screen, with the reference area centred on it, so that a screen of another
// shape crops or widens both sides alike.
struct CanvasPlacement {
    float scale = 1.0f;  // game pixels per canvas unit
    Vec2 offset;         // game pixels of the canvas's lower-left corner

    static CanvasPlacement of(const Canvas& canvas, Vec2 game_screen);
    Vec2 to_game(Vec2 canvas_point) const { return offset + canvas_point * scale; }
    Vec2 to_canvas(Vec2 game_point) const { return (game_point - offset) * (1.0f / scale); }
};

// The affine from a canvas's units to window pixels.
Affine canvas_to_window(const CanvasPlacement& canvas, const ScreenLayout& layout);

}  // namespace engine

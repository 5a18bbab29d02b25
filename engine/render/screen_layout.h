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

// Where the game sits in a window. The game always sees a screen of its own
// (the world's screen size, a phone's pixels), so that everything it works out
// in pixels (banner heights, camera zoom, canvas scale) is what a phone would
// give; the window shows that screen as large as fits, centred, with bars
// where the window's shape differs.
struct ScreenLayout {
    Vec2 window;         // the window's drawable pixels
    Vec2 game_screen;    // the game's screen in its pixels (origin bottom left)
    PixelRect viewport;  // the game screen's place in the window
    float scale = 1.0f;  // window pixels per game pixel

    static ScreenLayout fit(Vec2 window, Vec2 game_screen);

    // Game pixels (origin bottom left) to window pixels (origin top left), and back.
    Vec2 game_to_window(Vec2 game_point) const;
    Vec2 window_to_game(Vec2 window_point) const;
    bool in_viewport(Vec2 window_point) const { return viewport.contains(window_point); }

    // The affine from a camera's world plane to window pixels.
    Affine world_to_window(const Camera& camera) const;
};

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

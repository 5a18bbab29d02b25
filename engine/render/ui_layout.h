#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/screen_layout.h"

namespace engine {

class Button;
class Canvas;
class SceneObject;
class World;

// The pressed button shrinks a little about its centre, with everything on it.
inline constexpr float kPressedButtonScale = 0.94f;

// A shown object on a canvas, placed for this frame.
struct UiElement {
    const SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;
    int canvas_rank = 0;     // 0 for the canvas drawn first
    Affine local_to_window;  // the object's own space (canvas units) to window pixels
    Vec2 rect_min;           // its rectangle in its own space (RectTransform size and pivot)
    Vec2 rect_max;
    // A full-screen layer (an image the size of the canvas: a background, a
    // panel's dimming) is stretched to cover all the game fills
    // (ScreenLayout::shown); these keep its own rectangle, which its
    // picture keeps its shape from. Equal to the rectangle otherwise.
    Vec2 screen_rect_min;
    Vec2 screen_rect_max;
    bool fills_screen() const { return screen_rect_min != rect_min || screen_rect_max != rect_max; }
    float group_alpha = 1.0f;  // the fade groups on it and above it, multiplied
};

// Every active object under an enabled canvas, in drawing order: canvases by
// ascending sorting_layer, then sorting_order (ties in scene order), each depth first with
// parents before children. An object without a RectTransform has the default
// one's rectangle. A canvas inside another is drawn as a canvas of its own.
// An upright image the size of its canvas's whole reference area (a
// background, a dimming layer) has its rectangle stretched over all the
// layout shows beside the frame, moving and scaling with its panel while it
// animates (taps there land on it too).
// `pressed` (may be null) is drawn shrunk by kPressedButtonScale.
std::vector<UiElement> lay_out_ui(const World& world, const ScreenLayout& layout, const Button* pressed);

// The fade groups on `object` and above it, multiplied (1 without any).
float group_alpha(const SceneObject& object);

// Whether the window point lies inside the element's rectangle as drawn
// (rotated and scaled with it).
bool element_contains(const UiElement& element, Vec2 window_point);

// The window point at the centre of a shown object's rectangle, as drawn;
// none when the object is not drawn on any canvas this frame.
std::optional<Vec2> ui_centre_of(const World& world, const ScreenLayout& layout, const SceneObject& object);

}  // namespace engine

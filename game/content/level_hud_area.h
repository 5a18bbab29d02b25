#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/json/record.h"
#include "engine/physics/oriented_box.h"

// Where the level's HUD draws what a player presses or reads (its buttons
// and its title), in map units: the HUD prefab's rectangles, laid out on
// the canvas as the engine lays it out, seen through the level camera's
// framing (the camera keeps the map's width and shows as much of its
// height as the screen's shape allows). Levels keep their things out of it.
namespace Quillon::level_hud_area {

// Reads content/prefabs/<name>.json as a document; throws engine::SceneError.
using PrefabReader = std::function<const engine::json::Json&(const std::string& name)>;
// A world picture's drawn size in world units (100 pixels a unit), if the sprite exists.
using SpriteSizes = std::function<std::optional<engine::Vec2>(const std::string& sprite)>;

// A rectangle of a canvas prefab, in canvas units from the canvas's lower-left corner.
struct CanvasRect {
    std::string path;  // "Canvas/hud/btnRestart"
    engine::Vec2 min;
    engine::Vec2 max;
    bool shown = true;             // the object and all above it are active in the prefab
    bool pressed_or_read = false;  // a button, or the title
};

// Every object of the canvas prefab with a RectTransform.
std::vector<CanvasRect> canvas_rects(const engine::json::Json& canvas_prefab);

struct HudRect {
    std::string path;       // the HUD object, "Canvas/hud/btnRestart"
    engine::Bounds bounds;  // in map units
    std::string screen;     // the screen it was worked out on, "1080 x 1920"
};

// The screens the map is framed for: the reference screen and a tall phone
// (19.5 : 9). The HUD moves steadily in map units as the screen's shape
// goes from one to the other, so shapes between them need no check of
// their own.
inline constexpr engine::Vec2 kFramedScreens[] = {{1080.0f, 1920.0f}, {390.0f, 844.0f}};

// The rectangles of the HUD's shown buttons and of its title on each
// framed screen, from the prefabs "hud" and "main_camera".
std::vector<HudRect> hud_area(const PrefabReader& prefabs);

}  // namespace Quillon::level_hud_area

/*
 * Turns the HUD prefab's nested objects into flat rectangles and projects the buttons and the
 * title into map units. The tree is walked once, in canvas units, and the result is then mapped
 * again for each framed screen: canvas point to screen pixel through the engine's canvas
 * placement, then pixel to map point around the camera's position. Small JSON readers supply
 * defaults for absent members, so a sparse prefab still yields rectangles.
 */
#include "game/content/level_hud_area.h"

#include <string>

#include "engine/render/screen_layout.h"
#include "engine/scene/scene_error.h"
#include "engine/ui/canvas.h"
#include "game/screens/camera_helper.h"

namespace Quillon::level_hud_area {
namespace {

using engine::json::Json;

// The returned pointer aims into `object` and is good only as long as that document is. Of two
// components with the same type, the first wins.
const Json* component_of(const Json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (const Json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

engine::Vec2 vec2_of(const Json& object, const char* member, engine::Vec2 fallback) {
    if (!object.contains("transform") || !object["transform"].contains(member)) return fallback;
    const Json& v = object["transform"][member];
    return {v.at(0).get<float>(), v.at(1).get<float>()};
}

// Accepts null so that a result of component_of can be passed straight in, as hud_area does for
// the canvas.
float field_of(const Json* component, const char* name, float fallback) {
    if (component == nullptr || !component->contains("fields") || !(*component)["fields"].contains(name))
        return fallback;
    return (*component)["fields"][name].get<float>();
}

// Walks `object` and below, its origin at `origin` with `scale`, and collects every rectangle.
void collect(const Json& object, const std::string& path, engine::Vec2 origin, engine::Vec2 scale, bool shown,
             std::vector<CanvasRect>& out) {
    shown = shown && object.value("active", true);
    const Json* rect = component_of(object, "RectTransform");
    if (rect != nullptr) {
        // `scale` already includes the object's own: a width of 200 at scale 0.5 gives 100, and
        // with pivot 0.5 and origin x 300 the rectangle runs from 250 to 350.
        const engine::Vec2 size{field_of(rect, "width", 100.0f) * scale.x,
                                field_of(rect, "height", 100.0f) * scale.y};
        const engine::Vec2 pivot{field_of(rect, "pivot_x", 0.5f), field_of(rect, "pivot_y", 0.5f)};
        const engine::Vec2 min{origin.x - size.x * pivot.x, origin.y - size.y * pivot.y};
        const bool pressed_or_read =
            component_of(object, "Button") != nullptr || object.value("name", "") == "title";
        out.push_back({path, min, min + size, shown, pressed_or_read});
    }
    if (!object.contains("children")) return;
    for (const Json& child : object["children"]) {
        const engine::Vec2 local = vec2_of(child, "position", {});
        const engine::Vec2 own_scale = vec2_of(child, "scale", {1.0f, 1.0f});
        // A child's place is scaled by its ancestors alone; its own scale counts for its size and
        // for what lies below it.
        const engine::Vec2 at{origin.x + local.x * scale.x, origin.y + local.y * scale.y};
        collect(child, path + "/" + child.value("name", ""), at,
                {scale.x * own_scale.x, scale.y * own_scale.y}, shown, out);
    }
}

std::string screen_name(engine::Vec2 screen) {
    return std::to_string(static_cast<int>(screen.x)) + " x " + std::to_string(static_cast<int>(screen.y));
}

}  // namespace

std::vector<CanvasRect> canvas_rects(const Json& canvas_prefab) {
    std::vector<CanvasRect> rects;
    collect(canvas_prefab, canvas_prefab.value("name", "Canvas"), vec2_of(canvas_prefab, "position", {}),
            {1.0f, 1.0f}, true, rects);
    return rects;
}

std::vector<HudRect> hud_area(const PrefabReader& prefabs) {
    // Both references are held at once, so the reader must keep the first document alive while it
    // fetches the second.
    const Json& hud = prefabs("hud");
    const Json& camera = prefabs("main_camera");
    engine::Canvas canvas;
    canvas.match_width_or_height = field_of(component_of(hud, "Canvas"), "match_width_or_height", 0.5f);
    std::vector<CanvasRect> rects = canvas_rects(hud);
    std::erase_if(rects, [](const CanvasRect& r) { return !r.shown || !r.pressed_or_read; });
    const engine::Vec2 eye = vec2_of(camera, "position", {});

    std::vector<HudRect> area;
    for (engine::Vec2 screen : kFramedScreens) {
        const engine::CanvasPlacement placement = engine::CanvasPlacement::of(canvas, screen);
        // The level camera's framing (CameraHelper): the visible half
        // height grows with the screen's shape so that the width stays.
        const float half_height = (screen.y / screen.x) / CameraHelper::kWidthFactor;
        // The height cancels out, leaving screen width over map width: 1080 / 10.75 is about 100.5
        // pixels a unit, 390 / 10.75 about 36.3.
        const float pixels_per_unit = screen.y / (2.0f * half_height);
        const auto to_map = [&](engine::Vec2 canvas_point) {
            const engine::Vec2 pixel = placement.to_game(canvas_point);
            return eye + (pixel - screen * 0.5f) * (1.0f / pixels_per_unit);
        };
        for (const CanvasRect& r : rects)
            area.push_back({r.path, {to_map(r.min), to_map(r.max)}, screen_name(screen)});
    }
    return area;
}

}  // namespace Quillon::level_hud_area

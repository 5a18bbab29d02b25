#include "game/screens/eff_helper.h"

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/world/world.h"
#include "game/opponents/boss_fight_helper.h"
#include "game/screens/game_ui_controller.h"

namespace Quillon {

namespace {

// Where a HUD element is on the screen, in pixels. An element on a canvas is
// placed in canvas units from the canvas's lower-left corner; anything else
// is in the world and seen through the camera.
engine::Vec2 screen_position(const engine::SceneObject& element, const engine::Camera& camera) {
    const engine::Vec3 p = element.transform().position();
    for (const engine::SceneObject* o = element.transform().parent(); o != nullptr;
         o = o->transform().parent()) {
        if (const auto* canvas = o->get_component<engine::Canvas>()) {
            const engine::Vec3 on_canvas = o->transform().inverse_transform_point(p);
            return canvas->canvas_to_screen(on_canvas.xy(), element.world().screen_size());
        }
    }
    return camera.world_to_screen_point(p);
}

}  // namespace

void effHelper::start() {
    const GameUIController* hud = GameUIController::instance.get();
    const bossFightHelper* meter = hud != nullptr ? hud->helper.get() : nullptr;
    if (meter == nullptr) return;
    const engine::Image* head = (is_player ? meter->own_head : meter->boss_head).get();
    target = head != nullptr ? engine::ObjectRef(&head->object()) : engine::ObjectRef();
}

void effHelper::remap_references(const engine::CloneMap& map) {
    map.remap(target);
}

void effHelper::init_self() {
    object().set_active(true);
    is_active = true;
}

// After the camera's tweens of the frame, so the effect sits on the icon as drawn.
void effHelper::animate() {
    if (!is_active) return;
    const engine::SceneObject* followed = target.get();
    const engine::Camera* camera = world().main_camera();
    if (followed == nullptr || camera == nullptr) return;
    const engine::Vec3 on_plane = camera->screen_to_world_point(screen_position(*followed, *camera));
    // Depth grows away from the viewer (smaller z draws in front), so one unit
    // in front of the camera is toward greater z.
    const float depth = camera->transform().position().z + 1.0f;
    transform().set_position({on_plane.x, on_plane.y, depth});
}

}  // namespace Quillon

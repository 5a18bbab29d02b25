/*
 * Sizes the level camera to the screen and glides it to a target. The start method derives zoom, a
 * glide tweens it toward target_zoom, and animate copies it to the camera.
 */
#include "game/screens/camera_helper.h"

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"
#include "engine/world/world.h"
#include "game/level/check_point.h"
#include "game/level/game_controller.h"

namespace Quillon {

void CameraHelper::start() {
    const engine::Vec2 screen = world().screen_size();
    // A 1080 by 1920 screen gives 1.778 / 0.186, about 9.56. A zero width yields 0 instead of a
    // division by zero.
    zoom = screen.x > 0.0f ? (screen.y / screen.x) / kWidthFactor : 0.0f;
}

// After the tweens of the frame, so the view drawn is the one just tweened.
void CameraHelper::animate() {
    if (auto* camera = object().get_component<engine::Camera>()) camera->orthographic_size = zoom;
}

void CameraHelper::active_self(float time) {
    const GameController* level = GameController::instance.get();
    if (level == nullptr) return;
    const engine::SceneObject* target = nullptr;
    if (level->game_type == GameType::LINE) {
        target = level->boss_line.get();
    } else if (const CheckPoint* boss = level->boss_point.get()) {
        target = &boss->object();
    }
    // With no level or no boss object the camera stays where it is.
    if (target == nullptr) return;
    const engine::Vec3 p = target->transform().position();
    active_self(time, p.x, p.y, p.z);
}

void CameraHelper::active_self(float time, float location_x, float location_y, float /*location_z*/) {
    const float own_depth = transform().position().z;
    world().tweens().move(object(), {location_x, location_y, own_depth}, time);
    is_active = true;
    // Tweens the field, not the camera, because animate overwrites the camera's size from zoom.
    world().tweens().tween_float(
        object(), [this] { return zoom; }, [this](float value) { zoom = value; }, target_zoom, time);
}

}  // namespace Quillon

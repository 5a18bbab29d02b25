// The level controller's line-mode duties: the rope-and-light touch input
// and the rescan of the walkable grid after a rope has moved.

#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/pathfinding/pathfinding_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/world/world.h"
#include "game/data/quillon.h"
#include "game/hero/player_controller.h"
#include "game/level/game_controller.h"
#include "game/level/level_context.h"
#include "game/opponents/indicator_light_controller.h"
#include "game/opponents/line_controller.h"
#include "game/screens/guide_controller.h"

namespace Quillon {

namespace {

constexpr const char* kLightTag = "indicatorLight";

// The lights under a world point, as handles: what a handler does to one
// light must not leave the others dangling. `skip` (the dragged rope's own
// box, which always runs up to the finger) does not count as under it.
struct UnderFinger {
    bool anything = false;
    std::vector<engine::Ref<IndicatorLightController>> lights;
};

UnderFinger under_finger(engine::World& world, engine::Vec3 point,
                         const engine::BoxCollider* skip = nullptr) {
    UnderFinger found;
    for (engine::BoxCollider* collider : world.physics().overlap_point(point.xy())) {
        if (collider == skip) continue;
        found.anything = true;
        const engine::SceneObject& hit = collider->object();
        if (!hit.compare_tag(kLightTag)) continue;
        if (IndicatorLightController* light = hit.get_component<IndicatorLightController>())
            found.lights.emplace_back(light);
    }
    return found;
}

std::string name_of(const engine::Component* component) {
    return component != nullptr ? component->object().name() : std::string("nothing");
}

void reset(const engine::Ref<IndicatorLightController>& light) {
    if (IndicatorLightController* l = light.get()) l->reset_meself();
}

}  // namespace

void GameController::take_line_mode_input() {
    engine::Input& input = world().input();
    if (!input.pointer_down() && !input.pointer_held() && !input.pointer_up()) return;
    const engine::Camera* camera = world().main_camera();
    if (camera == nullptr) return;
    const engine::Vec3 point = camera->screen_to_world_point(input.pointer_position());

    if (input.pointer_down()) {
        world().log().info(std::string("can_touch ") + (can_touch ? "True" : "False"));
        if (!can_touch) return;
        press_rope(point);
    }
    // A press and its release may come in one frame; the rope is stretched to
    // the finger in between all the same.
    if (choice_line && (input.pointer_held() || input.pointer_down())) drag_rope(point);
    if (choice_line && input.pointer_up()) release_rope();
}

void GameController::press_rope(engine::Vec3 point) {
    for (const engine::Ref<IndicatorLightController>& pressed : under_finger(world(), point).lights) {
        IndicatorLightController* light = pressed.get();
        if (light == nullptr || !light->we_have_line || !light->line) continue;
        can_touch = false;
        level_context::play_sound(Quillon::canline);
        choice_light = light;
        start_light = light;
        LineController* rope = light->on_click_me(point);
        choice_line = rope;
        if (rope != nullptr) {
            rope->out_light =
                rope->touch_collider[0] == light ? rope->touch_collider[1] : rope->touch_collider[0];
        }
        light->show_we_can_get_line(true);
        // One rope at a time: a second light under the same finger would
        // leave the first rope loose, held by no light.
        break;
    }
}

void GameController::drag_rope(engine::Vec3 point) {
    LineController* rope = choice_line.get();
    if (rope == nullptr) return;
    rope->update_line(point, nullptr);
    const UnderFinger found = under_finger(world(), point, rope->colliders.get());
    if (!found.anything) return;  // the light last under the finger stays chosen
    for (const engine::Ref<IndicatorLightController>& entered : found.lights) {
        IndicatorLightController* light = entered.get();
        if (light == nullptr || choice_light == light) continue;
        reset(choice_light);
        choice_light = light;
        if (light->we_have_line) {
            light->show_we_have_line_early();
            level_context::play_sound(Quillon::noline);
        } else {
            light->show_we_can_get_line(true);
            if (IndicatorLightController* fixed_end = rope->out_light.get())
                fixed_end->show_we_can_get_line(false);
            level_context::play_sound(Quillon::clickline);
        }
    }
    if (found.lights.empty() && choice_light) {
        reset(choice_light);
        reset(rope->out_light);
        choice_light = nullptr;
    }
}

void GameController::release_rope() {
    LineController* rope = choice_line.get();
    IndicatorLightController* start = start_light.get();
    if (IndicatorLightController* target = choice_light.get()) {
        target->reset_meself();
        world().log().info("b");
        if (target->choice_me_be_new_light(*rope)) {
            level_context::play_sound(Quillon::canline);
            world().log().info("rope: " + name_of(rope) + " from " + name_of(start) + " to " +
                               name_of(target));
            if (GuideController* guide = GuideController::instance.get()) guide->on_guide_step_add(false);
            start = nullptr;
        }
    }
    if (start != nullptr) {
        start->no_choice_new_light(*rope);
        world().log().info("rope: " + name_of(rope) + " back to " + name_of(start));
    }
    start_routine(check_path());
    reset(rope->out_light);
    choice_line = nullptr;
    choice_light = nullptr;
    start_light = nullptr;
}

engine::Routine GameController::check_path() {
    // Ropes are obstacles of the grid: the hero may only plan once the grid
    // knows where the moved rope lies now. Paths keep the old grid meanwhile.
    auto& paths = world().service<engine::PathfindingSystem>();
    paths.begin_scan();
    while (!paths.scan_finished()) {
        paths.advance_scan();
        if (paths.scan_finished()) break;
        co_await engine::next_frame();
    }
    PlayerController* hero = player.get();
    const bool set_off = hero != nullptr && hero->check_path();
    if (!set_off) can_touch = true;
}

}  // namespace Quillon

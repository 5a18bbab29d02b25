#include "game/opponents/line_controller.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/angles.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world/world.h"
#include "game/hero/player_controller.h"
#include "game/level/game_controller.h"
#include "game/opponents/indicator_light_controller.h"
#include "game/opponents/opponent_context.h"

namespace Quillon {

namespace {

constexpr engine::Color kBlocked{0.5f, 0.5f, 0.5f, 1.0f};
constexpr engine::Color kFree{1.0f, 1.0f, 1.0f, 1.0f};

// What a rope may not be laid across.
bool blocks_rope(std::string_view tag) {
    return tag == "player" || tag == "enemy" || tag == "prop" || tag == "own";
}

// The rope reacts to what it lies across only while the hero stands idle:
// a walking hero and the enemies running at it do not grey the ropes they pass.
bool hero_idle() {
    const PlayerController* hero = opponent_context::hero();
    return hero == nullptr || hero->standby;
}

}  // namespace

float rope_angle(engine::Vec3 origin, engine::Vec3 to) {
    const float dx = origin.x - to.x;
    const float dy = origin.y - to.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float theta = engine::acos_degrees(dx / d);
    if (dy < 0.0f) return -theta + 180.0f;
    if (dx < 0.0f && dy == 0.0f) return 180.0f + 180.0f;
    return theta + 180.0f;
}

void LineController::awake() {
    if (const engine::SpriteRenderer* picture = sprite.get()) m_h = picture->size.y;
}

void LineController::change_papa(IndicatorLightController& new_papa,
                                 [[maybe_unused]] engine::Vec3 start_location) {
    IndicatorLightController* fixed_end = nullptr;
    if (touch_collider[0] == &new_papa) {
        fixed_end = touch_collider[1].get();
    } else if (touch_collider[1] == &new_papa) {
        fixed_end = touch_collider[0].get();
    }
    if (fixed_end == nullptr) {
        world().log().error("do not touch right indicator light");
        return;
    }
    const engine::Vec3 end = fixed_end->transform().position();
    engine::Transform& rope = transform();
    rope.set_position({end.x, end.y, rope.position().z});
    // Turned round about its new origin, the rope lies where it lay.
    rope.set_rotation(rope.rotation() + 180.0f);
}

void LineController::update_line(engine::Vec3 now_location, IndicatorLightController* new_papa) {
    engine::Transform& rope = transform();
    const engine::Vec3 origin = rope.position();
    const float length = (now_location - origin).xy().length();
    if (new_papa != nullptr) {
        const GameController* level = opponent_context::level();
        const engine::Ref<IndicatorLightController> start_light =
            level != nullptr ? level->start_light : engine::Ref<IndicatorLightController>();
        if (touch_collider[0] == start_light) {
            touch_collider[0] = new_papa;
        } else if (touch_collider[1] == start_light) {
            touch_collider[1] = new_papa;
        }
    }
    if (engine::SpriteRenderer* picture = sprite.get()) picture->size = {length, m_h};
    if (engine::BoxCollider* box = colliders.get()) {
        box->set_size({length, m_h});
        box->set_offset({length * 0.5f, 0.0f});
    }
    // A loose end on the origin has no direction; the rope keeps the one it had.
    if (length > 0.0f) rope.set_rotation(rope_angle(origin, now_location));
}

void LineController::on_trigger_enter(const engine::Contact& contact) {
    engine::SceneObject* other = contact.other_object.get();
    if (other == nullptr) return;
    if (contact.other_tag == "indicatorLight") {
        if (IndicatorLightController* light = other->get_component<IndicatorLightController>())
            learn_end(*light);
        return;
    }
    if (!blocks_rope(contact.other_tag)) return;
    if (std::find(blockers_.begin(), blockers_.end(), other) == blockers_.end())
        blockers_.emplace_back(other);
    if (hero_idle()) show_blocked();
}

void LineController::on_trigger_exit(const engine::Contact& contact) {
    if (!blocks_rope(contact.other_tag)) return;
    // The other side may be gone already; its handle then reads as empty, as
    // do those of every other blocker destroyed meanwhile.
    const engine::SceneObject* other = contact.other_object.get();
    std::erase_if(blockers_, [other](const engine::ObjectRef& blocker) {
        return blocker.get() == nullptr || blocker.get() == other;
    });
    if (hero_idle()) show_blocked();
}

void LineController::learn_end(IndicatorLightController& light) {
    if (!light.we_have_line || light.line != this) return;
    if (touch_collider[0] == &light || touch_collider[1] == &light) return;
    if (!touch_collider[0]) {
        touch_collider[0] = &light;
    } else if (!touch_collider[1]) {
        touch_collider[1] = &light;
    }
}

void LineController::show_blocked() {
    touch_anything = !blockers_.empty();
    if (engine::SpriteRenderer* picture = sprite.get()) picture->color = touch_anything ? kBlocked : kFree;
}

void LineController::remap_references(const engine::CloneMap& map) {
    map.remap_all(touch_collider);
    map.remap(sprite);
    map.remap(colliders);
    map.remap(out_light);
    // What the original lies across is not what the copy does.
    blockers_.clear();
}

}  // namespace Quillon

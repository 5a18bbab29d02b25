/*
 * Draws a river over a road and animates its two-part bridge by changing sprite widths. Opening
 * and closing each raise a flag and start a tween on bridge_zoom; update then copies bridge_zoom
 * to both halves until the end value is reached. Only the closing reports outward, by setting the
 * road's take_machine and telling the hero. The set-up needs papa, since the widths derive from
 * the road's.
 */
#include "game/level/machine_river.h"

#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world/world.h"
#include "game/level/land_road.h"

namespace Quillon {

namespace {

engine::SpriteRenderer* renderer_of(const engine::ObjectRef& object) {
    const engine::SceneObject* o = object.get();
    return o != nullptr ? o->get_component<engine::SpriteRenderer>() : nullptr;
}

void set_drawn_width(const engine::ObjectRef& half, float width) {
    if (engine::SpriteRenderer* renderer = renderer_of(half))
        renderer->size = {width, MachineRiver::kDrawnHeight};
}

void set_shown(const engine::ObjectRef& object) {
    if (engine::SceneObject* o = object.get()) o->set_active(true);
}

}  // namespace

// bridge_tween_ is left out because its lambdas hold the template's `this`. A new field has to be
// added to this list by hand, or copies get its default.
MachineRiver::MachineRiver(const MachineRiver& other)
    : engine::ComponentOf<MachineRiver, MachineHelper>(other),
      bridge_close_time(other.bridge_close_time),
      river(other.river),
      bridge(other.bridge),
      left_root(other.left_root),
      left_bridge(other.left_bridge),
      right_root(other.right_root),
      right_bridge(other.right_bridge),
      bridge_offset(other.bridge_offset),
      on_active_bridge(other.on_active_bridge),
      on_close_bridge(other.on_close_bridge),
      bridge_zoom(other.bridge_zoom),
      full_bridge_zoom(other.full_bridge_zoom) {}

void MachineRiver::start() {
    init_self();
}

void MachineRiver::on_destroy() {
    // The tween's lambdas read and write through `this`, so the tween must not outlive the
    // component.
    bridge_tween_.stop();
}

void MachineRiver::remap_references(const engine::CloneMap& map) {
    MachineHelper::remap_references(map);
    map.remap(river);
    map.remap(bridge);
    map.remap(left_root);
    map.remap(left_bridge);
    map.remap(right_root);
    map.remap(right_bridge);
}

void MachineRiver::init_self() {
    if (engine::SpriteRenderer* water = renderer_of(river)) water->size = {road_width(), kDrawnHeight};
    active_machine();
}

void MachineRiver::active_machine() {
    bridge_close_time = 1.0f;
    set_shown(river);
    set_shown(bridge);

    const float w = road_width();
    // With a road 4 wide and an offset of 0.2, the roots sit at -2 and 2 and each half is 2.2
    // wide.
    const float half_width = bridge_offset + w * 0.5f;
    if (engine::SceneObject* left = left_root.get())
        left->transform().set_local_position({-w * 0.5f, 0.0f, 0.0f});
    set_drawn_width(left_bridge, half_width);
    if (engine::SceneObject* right = right_root.get())
        right->transform().set_local_position({w * 0.5f, 0.0f, 0.0f});
    set_drawn_width(right_bridge, half_width);

    on_active_bridge = true;
    const engine::SpriteRenderer* left_half = renderer_of(left_bridge);
    // 2.2 in that example; the computed width stands in when the left half has no renderer.
    // close_machine grows the halves back to this value, so it is stored before the tween shrinks
    // bridge_zoom.
    full_bridge_zoom = left_half != nullptr ? left_half->size.x : half_width;
    bridge_zoom = full_bridge_zoom;
    tween_bridge_to(0.0f);
}

void MachineRiver::close_machine() {
    on_close_bridge = true;
    tween_bridge_to(full_bridge_zoom);
}

void MachineRiver::tween_bridge_to(float target) {
    bridge_tween_.stop();
    bridge_tween_ = world().tweens().tween_float(
        object(), [this] { return bridge_zoom; }, [this](float value) { bridge_zoom = value; }, target,
        bridge_close_time);
}

void MachineRiver::set_half_widths(float width) {
    set_drawn_width(left_bridge, width);
    set_drawn_width(right_bridge, width);
}

void MachineRiver::update() {
    if (on_active_bridge) {
        // The width is written before the test, so the frame that reaches 0 is still drawn.
        set_half_widths(bridge_zoom);
        if (bridge_zoom <= 0.0f) on_active_bridge = false;
    }
    if (on_close_bridge) {
        set_half_widths(bridge_zoom);
        if (bridge_zoom >= full_bridge_zoom) {
            // The road is marked first, so take_machine is already set when the hero is told to
            // occupy the checkpoint.
            if (LandRoad* road = papa.get()) road->take_machine = true;
            on_close_bridge = false;
            let_hero_occupy();
        }
    }
}

}  // namespace Quillon

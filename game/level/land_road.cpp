/*
 * Connects two checkpoints and shows whether the far one can be reached. Contacts fill
 * check_array, and init_self, one physics step after the start, sets the season's picture and
 * finds the machine. check_fx then uses far_end to pick the other checkpoint, lights it and places
 * the indicator beside the starting one; hide_fx undoes this. Since far_end and hide_fx look at no
 * more than the first two entries, the order in which contacts began matters.
 */
#include "game/level/land_road.h"

#include <cmath>

#include "engine/core/contact.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world/world.h"
#include "game/level/check_point.h"
#include "game/level/level_context.h"
#include "game/level/machine_river.h"
#include "game/level/machine_thorn.h"

namespace Quillon {

namespace {

// A rotation about the view axis in degrees, brought into [0, 360).
float normalised_degrees(float degrees) {
    // fmod keeps the sign of its input, hence the correction below: -270 stays -270 and becomes
    // 90, while 450 gives 90 directly.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d;
}

}  // namespace

void LandRoad::start() {
    start_routine(init_self());
}

engine::Routine LandRoad::init_self() {
    co_await engine::next_physics_step();
    if (const std::string* picture = level_context::season_picture(season_frame)) {
        if (engine::SpriteRenderer* renderer = season.get()) renderer->sprite = *picture;
    }
    if (road_type != LandRoadType::MACHINE) co_return;

    // The reference set in the scene is dropped on a machine road; what counts is the first child
    // of "machine", and without one the reference stays empty.
    machine = nullptr;
    if (const engine::SceneObject* holder = transform().find("machine")) {
        if (holder->transform().child_count() > 0) {
            if (const engine::SceneObject* first = holder->transform().child(0)) {
                machine = first->get_component<MachineHelper>();
            }
        }
    }
    // The machine has set itself up at its own start; this second set-up
    // restarts its opening.
    MachineHelper* helper = machine.get();
    // The cast yields null for an empty helper or one of another kind, so a machine that does not
    // match machine_type is left alone.
    if (machine_type == MachineType::RIVER) {
        if (auto* river = dynamic_cast<MachineRiver*>(helper)) river->init_self();
    } else if (machine_type == MachineType::THORN) {
        if (auto* thorn = dynamic_cast<MachineThorn*>(helper)) thorn->init_self();
    }
}

void LandRoad::remap_references(const engine::CloneMap& map) {
    map.remap(indicator);
    map.remap_all(check_array);
    map.remap(machine);
    map.remap(season);
}

void LandRoad::on_trigger_enter(const engine::Contact& contact) {
    contact_began(contact);
}

void LandRoad::on_collision_enter(const engine::Contact& contact) {
    contact_began(contact);
}

void LandRoad::contact_began(const engine::Contact& contact) {
    if (contact.other_tag != "checkPoint") return;
    engine::SceneObject* other = contact.other_object.get();
    if (other == nullptr) return;
    if (CheckPoint* point = other->get_component<CheckPoint>()) check_array.emplace_back(point);
}

float LandRoad::width() const {
    const auto* collider = object().get_component<engine::BoxCollider>();
    return collider != nullptr ? collider->size().x : 0.0f;
}

// With entries A and B, starting at A gives B and starting at B gives A. A start that is neither
// also gives A, and a road touching only A has no far end from A.
CheckPoint* LandRoad::far_end(const CheckPoint& start) const {
    if (check_array.empty()) return nullptr;
    CheckPoint* first = check_array[0].get();
    if (first != &start) return first;
    return check_array.size() > 1 ? check_array[1].get() : nullptr;
}

int LandRoad::check_fx(CheckPoint& start) {
    // An unclosed river blocks the way before the far end is even looked up, and leaves the
    // indicator as it was. A thorn road is not held back here.
    if (road_type == LandRoadType::MACHINE && machine_type == MachineType::RIVER && !take_machine) return 0;
    CheckPoint* far = far_end(start);
    if (far == nullptr) {
        // A road must lie between two checkpoints; one that does not leads nowhere.
        world().log().warning("road '" + object().name() + "' does not touch two checkpoints");
        return 0;
    }
    // An active far end is not offered as a destination, so an indicator left on from before is
    // switched off.
    if (far->is_active) {
        engine::set_active(indicator, false);
        return 0;
    }
    far->show_me_can_go();
    engine::set_active(indicator, true);
    place_indicator(start);
    return 1;
}

void LandRoad::place_indicator(const CheckPoint& start) {
    engine::SceneObject* arrow = indicator.get();
    if (arrow == nullptr) return;
    // Distance from the road's centre along its local x axis: a width of 6 with an offset of 1
    // gives 2.
    const float e = width() * 0.5f - fx_offset;
    const engine::Vec3 road = transform().position();
    const engine::Vec3 from = start.transform().position();
    float x = 0.0f;
    float turn = 0.0f;
    if (normalised_degrees(transform().local_rotation()) == 90.0f) {
        // A vertical road: the indicator sits at the end next to `start`.
        const bool start_above = road.y < from.y;
        // After a turn of 90 degrees local +x points up in the world, so a start above takes +e.
        // With e = 2 the indicator sits at x = 2, turned by 90; a start below gives -2 and -90.
        x = start_above ? e : -e;
        turn = start_above ? 90.0f : -90.0f;
    } else {
        const bool start_left = from.x < road.x;
        x = start_left ? -e : e;
        turn = start_left ? -90.0f : 90.0f;
    }
    // Local values, so the indicator follows the road's own position and rotation.
    arrow->transform().set_local_position({x, 0.0f, -5.0f});
    arrow->transform().set_local_rotation(turn);
}

void LandRoad::hide_fx() {
    // Both ends are cleared because the road does not remember which one check_fx lit.
    for (std::size_t i = 0; i < check_array.size() && i < 2; ++i) {
        if (CheckPoint* point = check_array[i].get()) point->hide_me_can_go();
    }
    engine::set_active(indicator, false);
}

// Leaves take_machine untouched, so check_fx keeps refusing a river until that flag is set
// elsewhere.
void LandRoad::take_machine_switch() {
    MachineHelper* helper = machine.get();
    if (machine_type == MachineType::RIVER) {
        if (auto* river = dynamic_cast<MachineRiver*>(helper)) river->close_machine();
    } else if (machine_type == MachineType::THORN) {
        if (auto* thorn = dynamic_cast<MachineThorn*>(helper)) thorn->close_machine();
    }
}

}  // namespace Quillon

/*
 * Plays a lever's animations: an open standby from the start, a closing one when pulled, then a
 * closed standby. A completion subscription, tracked by completion_token_, leads from the pull to
 * the last standby. init_self also gathers the roads of the level's machines into machine_road,
 * but nothing here closes them.
 */
#include "game/level/machine_switch.h"

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/level/land_road.h"
#include "game/level/level_context.h"
#include "game/level/machine_helper.h"

namespace Quillon {

// completion_token_ stays 0 in the copy, so destroying the copy does not try to unsubscribe the
// template's token.
MachineSwitch::MachineSwitch(const MachineSwitch& other)
    : engine::ComponentOf<MachineSwitch>(other),
      animation_player(other.animation_player),
      switch_type(other.switch_type),
      machine_road(other.machine_road) {}

void MachineSwitch::start() {
    init_self();
}

void MachineSwitch::on_destroy() {
    stop_listening();
}

void MachineSwitch::remap_references(const engine::CloneMap& map) {
    map.remap(animation_player);
    map.remap_all(machine_road);
}

void MachineSwitch::init_self() {
    // One switch closes every machine of its level, whatever switch_type says.
    for (const MachineHelper* machine : world().find_components<MachineHelper>()) {
        // The machines set papa in their awake, so this has to run after it; a machine without a
        // road is skipped.
        if (machine->papa) machine_road.push_back(machine->papa);
    }
    if (engine::Figure* lever = animation_player.get()) {
        lever->set_animation_name(
            random_name(level_context::names().machine_switch_open_standby_animation_name, world().random()));
    }
}

void MachineSwitch::take_machine_switch() {
    // Ends the subscription of an earlier pull, whose token would otherwise be overwritten and
    // lost.
    stop_listening();
    engine::Figure* lever = animation_player.get();
    if (lever == nullptr) return;
    lever->set_animation_name(
        random_name(level_context::names().machine_switch_close_animation_name, world().random()));
    completion_token_ = lever->subscribe_complete([this](const engine::FigureCompletion&) { on_pulled(); });
}

void MachineSwitch::on_pulled() {
    // Unsubscribes first, or a completion of the standby animation could run this again.
    stop_listening();
    if (engine::Figure* lever = animation_player.get()) {
        lever->set_animation_name(random_name(
            level_context::names().machine_switch_close_standby_animation_name, world().random()));
    }
}

void MachineSwitch::stop_listening() {
    if (completion_token_ == 0) return;
    if (engine::Figure* lever = animation_player.get()) lever->unsubscribe(completion_token_);
    // Cleared even when the lever is gone, so later calls return at once.
    completion_token_ = 0;
}

}  // namespace Quillon

/*
 * Runs a thorn trap's opening and closing, each as a one-shot animation followed by a looping
 * standby. play_then starts the one-shot and subscribes its follow-up, on_opened or on_closed,
 * which unsubscribes and hands over to loop_random. Closing takes effect only in on_closed, once
 * the animation has completed: there the road is marked, the collider is switched off and the hero
 * is told.
 */
#include "game/level/machine_thorn.h"

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/physics/box_collider.h"
#include "engine/render/text_label.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/level/land_road.h"
#include "game/level/level_context.h"

namespace Quillon {

// The token is left at 0, so destroying the copy does not try to unsubscribe the template's.
MachineThorn::MachineThorn(const MachineThorn& other)
    : engine::ComponentOf<MachineThorn, MachineHelper>(other),
      player(other.player),
      zoom(other.zoom),
      passed(other.passed),
      text(other.text) {}

void MachineThorn::awake() {
    // Unlike the river, the thorn leaves the road's `machine` to the road's own start.
    papa = grandparent_road();
}

void MachineThorn::start() {
    init_self();
}

void MachineThorn::on_destroy() {
    stop_listening();
}

void MachineThorn::remap_references(const engine::CloneMap& map) {
    MachineHelper::remap_references(map);
    map.remap(player);
    map.remap(text);
}

void MachineThorn::init_self() {
    active_machine();
    // Written only here, so a later change of zoom does not show until init_self runs again.
    if (engine::TextLabel* label = text.get()) label->text = std::to_string(zoom);
}

void MachineThorn::active_machine() {
    play_then(level_context::names().machine_thorn_open_animation_name, &MachineThorn::on_opened);
}

void MachineThorn::close_machine() {
    play_then(level_context::names().machine_thorn_close_animation_name, &MachineThorn::on_closed);
}

void MachineThorn::on_opened() {
    // Without this, a completion reported by the looping standby could run on_opened again.
    stop_listening();
    loop_random(level_context::names().machine_thorn_open_standby_animation_name);
}

void MachineThorn::on_closed() {
    stop_listening();
    loop_random(level_context::names().machine_thorn_close_standby_animation_name);
    if (LandRoad* road = papa.get()) road->take_machine = true;
    // A shut trap can no longer hurt the hero.
    if (auto* collider = object().get_component<engine::BoxCollider>()) collider->set_enabled(false);
    // Comes last, so the road is marked and the collider is off before the hero acts.
    let_hero_occupy();
}

void MachineThorn::play_then(const std::vector<std::string>& names, void (MachineThorn::*follow_up)()) {
    // A closing that interrupts the opening drops on_opened here; otherwise the open standby could
    // replace the closing animation.
    stop_listening();
    engine::Figure* figure = player.get();
    if (figure == nullptr) {
        // Without its animation the trap still works: it changes state at once.
        (this->*follow_up)();
        return;
    }
    figure->clear_track(0);
    figure->reinitialise();
    figure->play(0, random_name(names, world().random()), false);
    completion_token_ = figure->subscribe_complete(
        [this, follow_up](const engine::FigureCompletion&) { (this->*follow_up)(); });
}

void MachineThorn::loop_random(const std::vector<std::string>& names) {
    engine::Figure* figure = player.get();
    if (figure == nullptr) return;
    figure->clear_track(0);
    figure->reinitialise();
    // The last argument makes the animation loop, where play_then passes false to play it once.
    figure->play(0, random_name(names, world().random()), true);
}

void MachineThorn::stop_listening() {
    if (completion_token_ == 0) return;
    // The figure may be gone before the trap is; the token is cleared either way.
    if (engine::Figure* figure = player.get()) figure->unsubscribe(completion_token_);
    completion_token_ = 0;
}

}  // namespace Quillon

// The line mode: route planning on the walkable grid, group fights, and the
// line-mode pickups and rescues.
//
// NOT BUILT YET. These operations come with the path-finding package and the
// rope-and-light puzzle. Until then each one writes that it is missing to the
// log and changes nothing, and the planning reports that the hero does not
// set off, so a line-mode level hands the puzzle back to the player.

#include <string>

#include "engine/core/world.h"
#include "game/hero/player_controller.h"

namespace Quillon {

namespace {

void not_built(engine::World& world, const char* operation) {
    world.log().warning(std::string("hero: the line mode is not built yet (") + operation + ")");
}

}  // namespace

void PlayerController::update() {
    // Line mode: the hero turns by its own movement while it walks a route.
    if (!check_fx_with_line) return;
    const engine::Vec3 now = position();
    face(late_location.x < now.x);
    synchronization_soldier_fx();
    late_location = now;
}

void PlayerController::get_item(Props&) {
    not_built(world(), "get_item");
}
void PlayerController::save_soldier_ass(std::int32_t, engine::SceneObject&) {
    not_built(world(), "save_soldier_ass");
}
void PlayerController::on_pick_up_prop_finished() {
    not_built(world(), "on_pick_up_prop_finished");
}
void PlayerController::on_save_soldier_ass_finished() {
    not_built(world(), "on_save_soldier_ass_finished");
}
void PlayerController::on_save_soldier_add_success_finished() {
    not_built(world(), "on_save_soldier_add_success_finished");
}
void PlayerController::increase_soldier_in_line_mode() {
    not_built(world(), "increase_soldier_in_line_mode");
}
void PlayerController::increase_soldier_in_line_mode(BaseEnemy&) {
    not_built(world(), "increase_soldier_in_line_mode");
}
void PlayerController::update_line_mode_target_message() {
    not_built(world(), "update_line_mode_target_message");
}
bool PlayerController::check_path() {
    not_built(world(), "check_path");
    return false;
}
void PlayerController::on_check_finished() {
    not_built(world(), "on_check_finished");
}
void PlayerController::start_fight() {
    not_built(world(), "start_fight");
}
void PlayerController::add_complete() {
    not_built(world(), "add_complete");
}
void PlayerController::look_at_enemy_with_line_mode(engine::Vec3) {
    not_built(world(), "look_at_enemy_with_line_mode");
}
void PlayerController::on_line_mode_attack_finished() {
    not_built(world(), "on_line_mode_attack_finished");
}
void PlayerController::on_line_mode_failed_finished() {
    not_built(world(), "on_line_mode_failed_finished");
}
bool PlayerController::check_marshal_point() {
    not_built(world(), "check_marshal_point");
    return false;
}
void PlayerController::click_marshal() {
    not_built(world(), "click_marshal");
}

}  // namespace Quillon

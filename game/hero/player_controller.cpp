// The hero's set-up, and each operation handed to the part that does it.

#include "game/hero/player_controller.h"

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/physics/box_collider.h"
#include "engine/render/text_label.h"
#include "engine/world/world.h"
#include "game/data/holder.h"
#include "game/hero/combat_effectiveness_helper.h"
#include "game/hero/hero_context.h"
#include "game/hero/player_soldier.h"
#include "game/hero/power_math.h"
#include "game/level/check_point.h"
#include "game/level/game_controller.h"

namespace Quillon {

// Gives each part its hero. This has to come before the first forwarded call, since the operations
// below do little more than call a part; a new part needs its line here too. The squad is reached
// through squad() and is not bound here.
void PlayerController::bind_parts() {
    animation_.bind(*this);
    power_label_.bind(*this);
    walk_.bind(*this);
    encounters_.bind(*this);
    pickups_.bind(*this);
    boss_duel_.bind(*this);
    line_planner_.bind(*this);
    line_fight_.bind(*this);
    line_pickups_.bind(*this);
}

// Binding comes first, so that the parts belong to this hero before their copied state is cleared.
void PlayerController::on_attached() {
    bind_parts();
    // A clone takes over the settings, never the running subscription, the
    // boss approach or the line mode's route and captive of the original.
    animation_.forget_subscription();
    boss_duel_.forget_approach();
    line_pickups_.forget_captive();
    line_planner_.clear_route_enemies();
}

// Points the references at the clone's own objects. A new Ref field needs a line here, or a clone
// would go on using the original's object. The boss approach, the captive and the route's enemies
// are absent because on_attached clears them.
void PlayerController::remap_references(const engine::CloneMap& map) {
    BasePlayer::remap_references(map);
    map.remap(stand_check_point);
    map.remap(combat_text);
    map.remap(check);
    map.remap(soldier_papa);
    map.remap(soldier_fabs);
    map.remap(next_point);
    map.remap(start_point);
    map.remap(combatEffectivenessHelper);
}

void PlayerController::start() {
    // The scene's object replaces the one already set; if the search finds nothing, the set one
    // stays.
    if (engine::SceneObject* papa = world().find("map/soldierPapa")) soldier_papa = papa;

    const Holder* holder = Holder::instance.get();
    engine::Figure* figure = animation_player.get();
    if (holder == nullptr || figure == nullptr) return;
    const PlayerData& record = holder->player_data;
    const int skin = record.use_skin;
    // The saved index is checked before use: a list of 4 skins accepts 0 to 3, while -1 or 4 logs
    // a warning and leaves the figure's skin as it was.
    if (!record.skinMessage || skin < 0 || skin >= static_cast<int>(record.skinMessage->size())) {
        world().log().warning("hero: the saved skin " + std::to_string(skin) + " is not in the skin list");
        return;
    }
    figure->set_initial_skin((*record.skinMessage)[static_cast<std::size_t>(skin)].skin_name.value_or(""));
    // The figure is set up again after the initial skin is chosen, so that the choice shows at
    // once.
    figure->reinitialise();
}

// Makes the hero ready for a level, the base class first. The soldiers come last, each with its
// index in the squad, and an empty place is skipped.
void PlayerController::init_self() {
    BasePlayer::init_self();
    // Only line mode has targets to sort; a missing level counts as any other mode.
    if (const GameController* level = hero_context::level();
        level != nullptr && level->game_type == GameType::LINE) {
        update_line_mode_target_message();
    }
    if (engine::BoxCollider* sensor = check.get()) sensor->set_enabled(true);
    animation_.play_standby();
    update_skin();
    update_combat_effectiveness();
    for (int i = 0; i < squad_size(); ++i) {
        if (PlayerSoldier* s = soldier(i)) s->init_self(i);
    }
}

// Called by frame, while the planner's turned_at_step_ keeps frames without a physics step from
// turning the hero.
void PlayerController::update() {
    // Line mode: the hero turns by its own movement while it walks a route.
    line_planner_.face_the_way();
}

// ---- The walk -------------------------------------------------------------------

void PlayerController::go_to_next_check_point(CheckPoint& next) {
    walk_.go_to_next_check_point(next);
}
// Also used outside the walk: the boss duel takes its seconds from here and gives them to the boss
// as well.
float PlayerController::moving_time(engine::Vec3 start, engine::Vec3 target) const {
    return walk_.moving_time(start, target);
}
void PlayerController::active_collision() {
    walk_.active_collision();
}
void PlayerController::active_m_collision() {
    walk_.active_m_collision();
}
void PlayerController::cancel_collision() {
    walk_.cancel_collision();
}
void PlayerController::active_camera(float time) {
    walk_.active_camera(time);
}
void PlayerController::active_camera(float time, engine::Vec3 location) {
    walk_.active_camera(time, location);
}
void PlayerController::on_out_check_point() {
    walk_.on_out_check_point();
}
// Solid contacts go to the walk, which handles standing on things; the overload taking a collider
// serves the triggers and goes to the encounters.
void PlayerController::on_collision_enter(const engine::Contact& collision) {
    walk_.stand_on(collision);
}

// ---- Encounters -------------------------------------------------------------------

void PlayerController::on_collision_enter(engine::BoxCollider& collider) {
    // Can be called repeatedly for the same collider, because the sensor reports staying in a
    // trigger as another entry.
    encounters_.meet(collider);
}
void PlayerController::player_attack_finished() {
    encounters_.player_attack_finished();
}
// The four ways to gain soldiers differ by mode and source: with an enemy the call goes to the
// encounters or, in line mode, to the line fight; without one it goes to the pickups or the line
// pickups.
void PlayerController::increase_soldier(BaseEnemy& enemy) {
    encounters_.increase_soldier(enemy);
}
void PlayerController::soldier_be_trap() {
    encounters_.soldier_be_trap();
}
// The boss duel passes false here, both after a victory and after a sword delivery.
void PlayerController::occupy_check_point(bool is_start) {
    encounters_.occupy_check_point(is_start);
}
void PlayerController::celebrate() {
    encounters_.celebrate();
}
// Completion handlers are stored as pointers to members of PlayerController, so a part's step that
// waits for a clip needs a forwarder like this one, even if nothing else calls it.
void PlayerController::on_celebrate_finished() {
    encounters_.on_celebrate_finished();
}
void PlayerController::we_mission_success() {
    encounters_.we_mission_success();
}
// Follows the hero's death clip in the boss duel, after a draw as well as after a defeat.
void PlayerController::on_failed_finished() {
    encounters_.on_failed_finished();
}
void PlayerController::we_mission_failed() {
    encounters_.we_mission_failed();
}

// ---- Pickups and rescues -------------------------------------------------------------

void PlayerController::on_get_item_success() {
    pickups_.on_get_item_success();
}
void PlayerController::save_soldier_finished() {
    pickups_.save_soldier_finished();
}
void PlayerController::celebrate_save_soldier() {
    pickups_.celebrate_save_soldier();
}
void PlayerController::on_celebrate_save_soldier_finished() {
    pickups_.on_celebrate_save_soldier_finished();
}
void PlayerController::look_at_princess() {
    pickups_.look_at_princess();
}
void PlayerController::save_princess_ass() {
    pickups_.save_princess_ass();
}
void PlayerController::save_princess_ass_finished() {
    pickups_.save_princess_ass_finished();
}
void PlayerController::increase_soldier() {
    pickups_.increase_soldier();
}

// ---- The boss duel -------------------------------------------------------------------

void PlayerController::on_boss_chekc_point(CheckPoint& next) {
    boss_duel_.on_boss_chekc_point(next);
}
// The steps of the duel are chained by move_to and then_when_complete, each naming the next
// handler; calling one out of turn skips the set-up made by the step before.
void PlayerController::on_boss_side_reached() {
    boss_duel_.on_boss_side_reached();
}
void PlayerController::on_boss_duel_reached() {
    boss_duel_.on_boss_duel_reached();
}
void PlayerController::on_attack_boss() {
    boss_duel_.on_attack_boss();
}
void PlayerController::delivery_to_boss() {
    boss_duel_.delivery_to_boss();
}
void PlayerController::on_jump_finished() {
    boss_duel_.on_jump_finished();
}
void PlayerController::on_delivery_boss_finished() {
    boss_duel_.on_delivery_boss_finished();
}
void PlayerController::on_dowm_the_ground() {
    boss_duel_.on_dowm_the_ground();
}

// ---- The squad -----------------------------------------------------------------------

int PlayerController::squad_size() const {
    return squad().size();
}
// May return null, so callers test the result before using it.
PlayerSoldier* PlayerController::soldier(int index) const {
    return squad().soldier(index);
}
void PlayerController::active_soldiere() {
    squad().follow();
}
void PlayerController::cancel_soldier() {
    squad().stop();
}
// Hands over the flag as it is at this moment, so call it after the animation call that changes
// standby, not before.
void PlayerController::synchronization_soldier_standby() {
    squad().set_standby(standby);
}
// Used while the hero runs, as on both legs of the boss approach; synchronization_soldier_fx below
// makes the squad face as its leader does once he stands.
void PlayerController::synchronization_soldier_fx_with_run() {
    squad().face_as_when_running();
}
void PlayerController::synchronization_soldier_fx() {
    squad().face_as_leader();
}
void PlayerController::synchronization_soldier_anima(const std::string& name) {
    squad().play_once(name);
}
// An empty name is allowed: play_animation_loop sends one when it has no list for the squad, and
// each soldier then picks its own idle clip.
void PlayerController::synchronization_soldier_animation_loop(const std::string& name) {
    squad().play_loop(name);
}
void PlayerController::update_soldier_skin() {
    squad().update_skins();
}
void PlayerController::rearrange_soldier() {
    squad().renumber();
}

// The squad loses remove_num soldiers and the hero loses com power; the two numbers are
// independent. The pop-up shows com itself, not the difference in power. The label is refreshed
// last, when combat_effectiveness already has its new value.
void PlayerController::attacked_by_towers(std::int32_t remove_num, std::int32_t com) {
    squad().hit_by_towers(remove_num);
    combat_effectiveness = subtract_power(combat_effectiveness, com);
    power_label_.pop_up(signed_text("-", com));
    update_combat_effectiveness();
}

// ---- Animation and power label ----------------------------------------------------------

void PlayerController::play_animation(const std::string& animation_name, bool) {
    animation_.play_once(animation_name);
}
void PlayerController::play_animation_loop(const std::string& animation_name) {
    animation_.play_loop(animation_name);
}
// Only hands back the routine; it has to be given to start_routine by the caller.
engine::Routine PlayerController::random_fx() {
    return animation_.random_fx();
}
// The base class does this without a part. The qualified name matters, as a plain call would come
// back here without end.
void PlayerController::update_skin() {
    BasePlayer::update_skin();
}
void PlayerController::update_combat_effectiveness() {
    power_label_.update();
}
void PlayerController::hide_com() {
    power_label_.hide();
}

// ---- Line mode -----------------------------------------------------------------------------

void PlayerController::get_item(Props& prop) {
    line_pickups_.get_item(prop);
}
void PlayerController::save_soldier_ass(std::int32_t add, engine::SceneObject& target) {
    line_pickups_.save_soldier_ass(add, target);
}
void PlayerController::on_pick_up_prop_finished() {
    line_pickups_.on_pick_up_prop_finished();
}
void PlayerController::on_save_soldier_ass_finished() {
    line_pickups_.on_save_soldier_ass_finished();
}
void PlayerController::on_save_soldier_add_success_finished() {
    line_pickups_.on_save_soldier_add_success_finished();
}
void PlayerController::increase_soldier_in_line_mode() {
    line_pickups_.increase_soldier_in_line_mode();
}
// Goes to the line fight because the soldiers come from an enemy; the overload without an argument
// belongs to the line pickups.
void PlayerController::increase_soldier_in_line_mode(BaseEnemy& enemy) {
    line_fight_.increase_soldier_in_line_mode(enemy);
}
// init_self calls this at the start of a line mode level, before the sensor is switched on.
void PlayerController::update_line_mode_target_message() {
    line_planner_.update_line_mode_target_message();
}
bool PlayerController::check_path() {
    return line_planner_.check_path();
}
// Receives the path of a reachability probe; it must not set the hero moving, since a probe only
// asks whether a target can be reached.
void PlayerController::on_check_finished(const engine::Path& path) {
    line_planner_.on_check_finished(path);
}
void PlayerController::start_fight() {
    line_fight_.start_fight();
}
void PlayerController::add_complete() {
    line_fight_.add_complete();
}
void PlayerController::look_at_enemy_with_line_mode(engine::Vec3 target) {
    line_fight_.look_at_enemy_with_line_mode(target);
}
void PlayerController::on_line_mode_attack_finished() {
    line_fight_.on_line_mode_attack_finished();
}
void PlayerController::on_line_mode_failed_finished() {
    line_fight_.on_line_mode_failed_finished();
}
// The answer matters to the caller: a marshal point is the fallback when no target is left to
// reach.
bool PlayerController::check_marshal_point() {
    return line_planner_.check_marshal_point();
}
void PlayerController::click_marshal() {
    line_planner_.click_marshal();
}

}  // namespace Quillon

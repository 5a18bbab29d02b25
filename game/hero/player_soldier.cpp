/*
 * Moves and animates one follower of the hero. init_self gives it a leader, a number and a
 * starting place; active_move then starts a fresh trail, and fixed_update steers along it until
 * move_to_offset or a death clears is_active. While the soldier stands, random_fx turns it about
 * for as long as standby holds. The number in index_id decides its side of the trail, its depth
 * and its spacing, so renumbering changes how it walks. Deaths end in a lying loop, and a tower
 * hit also has the hero renumber the rest.
 */
#include "game/hero/player_soldier.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/physics/rigid_body.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/data/soldier_msg.h"
#include "game/hero/hero_context.h"
#include "game/hero/player_controller.h"
#include "game/hero/trail_follower.h"
#include "game/level/game_controller.h"

namespace Quillon {

using hero_context::names;

namespace {

// Seconds a fallen soldier plays its death before it lies still.
constexpr double kLieDownDelay = 2.3;

// Reads the facing from the sign of the hero figure's x scale: 1 gives true, -1 gives false. A
// missing hero, controller or figure also gives false, so callers still get a side to face.
bool figure_faces_positive_x(const engine::SceneObject* hero) {
    const PlayerController* controller = hero != nullptr ? hero->get_component<PlayerController>() : nullptr;
    const engine::Figure* figure = controller != nullptr ? controller->animation_player.get() : nullptr;
    return figure != nullptr && figure->transform().local_scale().x > 0.0f;
}

}  // namespace

void PlayerSoldier::remap_references(const engine::CloneMap& map) {
    BasePlayer::remap_references(map);
    map.remap(target);
    map.remap(Rig);
}

void PlayerSoldier::on_attached() {
    // A clone starts with an empty trail and no subscription of the original's.
    PosList.clear();
    completion_token_ = 0;
}

void PlayerSoldier::awake() {
    // Stays empty when the object has no rigid body; fixed_update and move_to_offset test for
    // that, and such a soldier is animated but not moved.
    Rig = object().get_component<engine::RigidBody>();
}

PlayerController* PlayerSoldier::hero() const {
    return level_context::hero();
}

float PlayerSoldier::gap() const {
    // The sum is compared first, then the distance is chosen. With the default RecordGap of 0.2,
    // number 1 gives 1.2 and a gap of 0.15, while number 2 gives 2.2 and a gap of 0.30.
    return RecordGap + static_cast<float>(index_id) > 2.0f ? 0.30f : 0.15f;
}

float PlayerSoldier::trail_offset() const {
    // Testing against 0 rather than 1 keeps negative odd numbers odd, since -1 % 2 is -1.
    return index_id % 2 != 0 ? -0.1f : 0.1f;
}

float PlayerSoldier::depth() const {
    return index_id % 2 != 0 ? -8.0f : -6.0f;
}

bool PlayerSoldier::Running() const {
    return StartRunCount < static_cast<float>(PosList.size());
}

// ---- Joining ----------------------------------------------------------------

void PlayerSoldier::init_self(std::int32_t index) {
    PlayerController* leader = hero();
    // Without a hero the soldier stays where the scene put it, with no target and no idle routine.
    if (leader == nullptr) {
        world().log().warning("soldier: no hero to follow");
        return;
    }
    init_self(leader->object(), 0, index);
}

void PlayerSoldier::init_self(engine::SceneObject& papa, std::int32_t, std::int32_t index) {
    const std::vector<soldier_item>& formation = soldier_msg::instance().msg;
    // The formation has four places; a fifth soldier is a broken scene.
    const int place = std::clamp(index, 0, static_cast<int>(formation.size()) - 1);
    if (place != index) world().log().warning("soldier: no formation place " + std::to_string(index));
    const soldier_item& entry = formation[static_cast<std::size_t>(place)];
    offset = engine::Vec3(entry.x, entry.y, entry.z);
    target = &papa;
    // Keeps the number as given, not the clamped place: number 5 stands on place 3 but counts as
    // odd number 5. It must be set before depth() is read below.
    index_id = index;
    const engine::Vec3 leader = papa.transform().position();
    // The z of the formation entry is not used for placing; depth() decides it.
    transform().set_position({leader.x + offset.x, leader.y + offset.y, depth()});
    start_idling();
}

void PlayerSoldier::start_idling() {
    // random_fx checks this flag after its first second and would end there without turning if it
    // were still false.
    standby = true;
    m_line = start_routine(random_fx());
}

// ---- Following ---------------------------------------------------------------

void PlayerSoldier::fixed_update() {
    engine::RigidBody* body = Rig.get();
    // Zero is written on every step while inactive, so a push from the physics does not make a
    // standing or fallen soldier drift.
    if (!is_active) {
        if (body != nullptr) body->set_velocity({});
        return;
    }
    const engine::SceneObject* leader = target.get();
    if (leader == nullptr) return;
    const engine::Vec2 at = transform().position().xy();
    const engine::Vec2 to = leader->transform().position().xy();
    const TrailRules rules{StopCount, WalkSpeed, RunSpeed, SpeedLerpRant, StartRunCount};
    const auto velocity = follow_trail(PosList, at, to, {to.x, to.y + trail_offset()}, gap(), true,
                                       body != nullptr ? body->velocity() : engine::Vec2{}, rules);
    // No value from follow_trail means the current velocity is left as it is.
    if (velocity && body != nullptr) body->set_velocity(*velocity);
}

void PlayerSoldier::active_move() {
    play_animation_loop(random_name(names().entourage_run_animation_name, world().random()));
    // Points left from an earlier walk would lead the soldier back, so the trail restarts with the
    // leader's present position, shifted to this soldier's side.
    PosList.clear();
    if (const engine::SceneObject* leader = target.get()) {
        const engine::Vec3 to = leader->transform().position();
        PosList.push_back({to.x, to.y + trail_offset()});
    }
    is_active = true;
}

// Halts the soldier where it stands; offset is not read. The trail is left alone, as active_move
// clears it at the next start.
void PlayerSoldier::move_to_offset() {
    if (engine::RigidBody* body = Rig.get()) body->set_velocity({});
    is_active = false;
}

// ---- Facing ------------------------------------------------------------------

void PlayerSoldier::synchronization_fx_with_run() {
    const PlayerController* leader = hero();
    face(figure_faces_positive_x(leader != nullptr ? &leader->object() : nullptr));
}

void PlayerSoldier::synchronization_fx() {
    face(figure_faces_positive_x(target.get()));
}

// ---- Animations -----------------------------------------------------------------

void PlayerSoldier::reset_depth() {
    // Only z is restored, on every play, so the soldier keeps its layer in front of or behind the
    // hero whatever moved it before.
    engine::Vec3 at = transform().position();
    at.z = depth();
    transform().set_position(at);
}

void PlayerSoldier::play_on_track(const std::string& name, bool loop) {
    reset_depth();
    engine::Figure* figure = animation_player.get();
    if (figure == nullptr) return;
    // The figure's loop flag differs between the two plays, but the track
    // repeats the animation in both; a re-skin replays with the flag.
    figure->set_loop(loop);
    figure->clear_track(0);
    figure->play(0, name, true);
}

void PlayerSoldier::play_animation(const std::string& animation_name, bool game) {
    play_on_track(animation_name, false);
    // A death animation mirrored from the hero becomes the soldier's own death. soldier_die plays
    // its animation with game set to false; with true it would come back here without end.
    if (game && hero_context::in_list(names().entourage_die_animation_name, animation_name)) soldier_die();
}

void PlayerSoldier::play_animation_loop(const std::string& animation_name) {
    // An empty name asks for a random standby animation.
    const std::string name = animation_name.empty()
                                 ? random_name(names().entourage_standby_animation_name, world().random())
                                 : animation_name;
    play_on_track(name, true);
}

engine::Routine PlayerSoldier::random_fx() {
    co_await engine::wait_real_seconds(1);
    if (!standby) co_return;
    // A draw below 6 picks one side and the rest the other, so the soldier does not simply
    // alternate.
    face(world().random().range(0, 10) < 6);
    // Not kept in m_line: an older routine ends at its next step once standby is false.
    start_routine(random_fx());
}

void PlayerSoldier::update_skin() {
    engine::Figure* figure = animation_player.get();
    const PlayerController* leader = hero();
    const std::vector<std::string>& skins = names().entourage_skin_name;
    if (figure == nullptr || leader == nullptr || skins.empty()) return;
    const int power = leader->combat_effectiveness;
    // One skin per 100 power, up to the fourth: 250 gives 2, 399 and 1000 give 3, and a negative
    // power gives 0. The next line limits this to the skins that exist, so 250 with two skins
    // gives 1.
    const int by_power = power >= 400 ? 3 : std::max(power, 0) / 100;
    const int index = std::min(by_power, static_cast<int>(skins.size()) - 1);

    // Name and flag are saved before clear_track empties the track, so the same animation can be
    // started again in the new skin.
    const std::string name(figure->current_animation(0));
    const bool loop = figure->loop();
    figure->set_initial_skin(skins[static_cast<std::size_t>(index)]);
    figure->clear_track(0);
    figure->reinitialise();
    if (!name.empty()) figure->play(0, name, loop);
}

// ---- Losses ---------------------------------------------------------------------

engine::Routine PlayerSoldier::lie_down_later() {
    co_await engine::wait_real_seconds(kLieDownDelay);
    play_animation_loop(random_name(names().entourage_die_standby_animation_name, world().random()));
}

// The fallen soldier remains a child of the squad and still counts in squad_size, unlike one hit
// by a trap or a tower.
void PlayerSoldier::soldier_die() {
    m_line.stop();
    play_animation(random_name(names().entourage_die_animation_name, world().random()), false);
    is_active = false;
    start_routine(lie_down_later());
}

void PlayerSoldier::attacked_by_trap() {
    m_line.stop();
    play_animation(random_name(names().entourage_die_animation_name, world().random()), false);
    is_active = false;
    // Leaves the squad at once and stays on the map; the others keep their numbers.
    transform().set_parent(nullptr);
    start_routine(lie_down_later());
}

bool PlayerSoldier::attacked_by_tower() {
    // A second hit returns true and changes nothing, which also prevents a second completion
    // subscription. The first hit returns false.
    if (tower) return true;
    m_line.stop();
    transform().set_parent(nullptr);
    engine::Figure* figure = animation_player.get();
    if (figure != nullptr) {
        figure->clear_track(0);
        figure->reinitialise();
    }
    play_animation(random_name(names().entourage_die_animation_name, world().random()), false);
    is_active = false;
    if (figure != nullptr) {
        // The callback holds a reference instead of the bare pointer, so a soldier destroyed
        // before its animation completes is skipped.
        engine::Ref<PlayerSoldier> self(this);
        completion_token_ = figure->subscribe_complete([self](const engine::FigureCompletion&) {
            if (PlayerSoldier* s = self.get()) s->failed_finished();
        });
    }
    tower = true;
    return false;
}

void PlayerSoldier::failed_finished() {
    if (engine::Figure* figure = animation_player.get(); figure != nullptr && completion_token_ != 0) {
        // The track repeats its animation, so without this the lying loop would complete in turn
        // and call this method again.
        figure->unsubscribe(completion_token_);
    }
    completion_token_ = 0;
    play_animation_loop(random_name(names().entourage_die_standby_animation_name, world().random()));
    // The soldier left its parent when it was hit, so only the remaining ones are numbered anew.
    if (PlayerController* leader = hero()) leader->rearrange_soldier();
}

}  // namespace Quillon

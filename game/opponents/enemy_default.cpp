/*
 * Runs a group of figures as one opponent, with clips, turns and formation applied to the whole
 * animation_player list. init_self and fight_failed both enlarge the group through grow_group and
 * then lay it out again. A standby clip starts a chain of one-second idle routines, which goes on
 * while standby holds. Defeat removes the whole object, at once in the line mode and at the end of
 * the frame in the default mode.
 */
#include "game/opponents/enemy_default.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/pathfinding/path_follower.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/opponents/opponent_context.h"

namespace Quillon {

namespace {
constexpr std::size_t kLargestGroup = 4;
}  // namespace

void EnemyDefault::init_self() {
    BaseEnemy::init_self();
    show_on_label(std::to_string(combat_effectiveness));
    // The scene already holds the first figure, so a show_num of 3 clones two more. A value
    // outside 2 to 4 leaves the group and its placement as the scene has them.
    if (show_num >= 2 && show_num <= static_cast<int>(kLargestGroup)) {
        const engine::SceneObject* figure_template = animation_gameobject.get();
        if (figure_template == nullptr) {
            world().log().error("enemy '" + object().name() + "': no figure template to make its group of " +
                                std::to_string(show_num));
        } else {
            grow_group(*figure_template, show_num - 1);
            place_in_formation(animation_player);
        }
    }
    play_animation_loop(
        random_name(opponent_context::names().enemy_standby_animation_name, world().random()));
}

void EnemyDefault::play_animation(const std::string& animation_name) {
    m_line.stop();
    play_on_all(animation_player, animation_name, false);
}

void EnemyDefault::play_animation_loop(const std::string& animation_name) {
    const auto& standby_names = opponent_context::names().enemy_standby_animation_name;
    bool is_standby = false;
    // One routine per equal entry, as the table lists it; a running one goes on.
    for (const std::string& standby_name : standby_names) {
        if (standby_name == animation_name) {
            is_standby = true;
            start_idle_routine();
        }
    }
    if (!is_standby) m_line.stop();
    play_on_all(animation_player, animation_name, true);
}

void EnemyDefault::active_attack_mode() {
    play_animation_loop(random_name(opponent_context::names().enemy_attack_animation_name, world().random()));
}

void EnemyDefault::go_fight(engine::ObjectRef target) {
    go_to_target = true;
    m_traget = target;
    play_animation_loop(random_name(opponent_context::names().enemy_run_animation_name, world().random()));
}

void EnemyDefault::start_fight() {
    standby = false;
    go_to_target = false;
    m_line.stop();
    const float own_x = transform().position().x;
    // Foot soldiers face greater x at +scale_zoom, the reverse of the boss, hence the negation. A
    // hero at 3 and a group at 5 give -scale_zoom, which faces smaller x; equal positions give
    // +scale_zoom.
    set_facing(animation_player, !(target_position().x < own_x), scale_zoom);
    lastx = own_x;
    if (auto* follower = object().get_component<engine::PathFollower>()) follower->set_max_speed(0.0f);
    play_animation_loop(random_name(opponent_context::names().enemy_attack_animation_name, world().random()));
}

void EnemyDefault::we_failed_in_line() {
    m_line.stop();
    // Has to stay the last statement, because this component belongs to the object destroyed here.
    world().destroy_immediate(object());
}

void EnemyDefault::face_movement(bool towards_greater_x) {
    set_facing(animation_player, towards_greater_x, scale_zoom);
}

// The figures stay on the map after a draw, and we_have_failed is not touched.
void EnemyDefault::fight_draw() {
    play_animation(random_name(opponent_context::names().enemy_failed_animation_name, world().random()));
}

void EnemyDefault::fight_failed(int num) {
    // The group takes over the hero's fallen soldiers as figures of its own, up to four.
    if (const engine::SceneObject* figure_template = animation_gameobject.get()) {
        // The limit of four wins over num: a group of two that takes over three soldiers ends with
        // four figures.
        grow_group(*figure_template, num);
    } else if (num > 0 && animation_player.size() < kLargestGroup) {
        world().log().error("enemy '" + object().name() + "': no figure template to grow its group");
    }
    // The whole group is placed again, since the layout depends on the number of figures.
    place_in_formation(animation_player);
    play_animation_loop(
        random_name(opponent_context::names().enemy_standby_animation_name, world().random()));
}

void EnemyDefault::we_failed() {
    // Still the checkpoint's enemy until the end of the frame, so the FIGHT
    // mission check that runs in this frame sees it beaten.
    we_have_failed = true;
    m_line.stop();
    world().destroy(object());
}

void EnemyDefault::grow_group(const engine::SceneObject& figure_template, int count) {
    for (int i = 0; i < count && animation_player.size() < kLargestGroup; ++i) {
        engine::Ref<engine::Figure> figure = clone_figure(figure_template, object());
        // clone_figure has already logged the reason, and the same template would fail again, so
        // the loop ends here.
        if (!figure) return;
        animation_player.push_back(figure);
    }
}

engine::Routine EnemyDefault::random_fx() {
    co_await engine::wait_real_seconds(1);
    // The standby state may have ended during the wait; returning here breaks the chain.
    if (!standby) co_return;
    turn_at_random(world().random(), animation_player, scale_zoom);
    // Starts the next link of the chain and stores its handle in m_line, so that a later stop()
    // reaches the routine that is waiting.
    start_idle_routine();
}

void EnemyDefault::start_idle_routine() {
    m_line = start_routine(random_fx());
}

void EnemyDefault::remap_references(const engine::CloneMap& map) {
    BaseEnemy::remap_references(map);
    map.remap(animation_gameobject);
    map.remap_all(animation_player);
}

}  // namespace Quillon

/*
 * Runs a tower of archers that shoots when the hero walks between two checkpoints it guards.
 * Starting up clones archers according to show_num and sets the crew looping in standby. A
 * reported walk is tested against check_array, and a guarded one turns the archers toward the hero
 * and plays a shot. The first archer keeps time for the crew: when its figure completes, the tower
 * returns to standby and the hero takes the hit. m_line holds the timer for random turning, which
 * belongs to standby and stops for a shot.
 */
#include "game/opponents/tower_archer.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"
#include "game/hero/player_controller.h"
#include "game/level/check_point.h"
#include "game/opponents/opponent_context.h"

namespace Quillon {

void TowerArcher::start() {
    init_self();
}

void TowerArcher::on_attached() {
    BaseTower::on_attached();
    shot_subscription_ = 0;
}

void TowerArcher::init_self() {
    // Outside 2 to 4 the crew stays as it was set up. With show_num 3 the loop runs for i = 1 and
    // 2, so two clones are added.
    if (show_num >= 2 && show_num <= 4 && !animation_player.empty()) {
        const engine::Figure* first = animation_player.front().get();
        if (first == nullptr) {
            world().log().error("tower '" + object().name() + "': its first archer is missing");
        } else {
            // Refers to the scene object, not to a slot of the list, so the push_back calls below
            // may reallocate the list without harming it.
            const engine::SceneObject& archer = first->object();
            for (int i = 1; i < show_num; ++i) {
                engine::Ref<engine::Figure> clone = clone_figure(archer, object());
                if (!clone) break;
                animation_player.push_back(clone);
            }
            place_in_formation(animation_player);
        }
    }
    play_animation_loop(
        random_name(opponent_context::names().archer_standby_animation_name, world().random()));
}

void TowerArcher::player_on_the_way(const CheckPoint* start, const CheckPoint* target) {
    if (check_on_my_guard_way(start, target)) attack_player(start);
}

bool TowerArcher::check_on_my_guard_way(const CheckPoint* start, const CheckPoint* next) {
    // A null checkpoint counts as unguarded, and an empty check_array guards nothing, so neither
    // can start an attack.
    const auto guarded = [this](const CheckPoint* point) {
        return point != nullptr && std::any_of(check_array.begin(), check_array.end(),
                                               [point](const engine::Ref<CheckPoint>& guarded_point) {
                                                   return guarded_point == point;
                                               });
    };
    return guarded(start) && guarded(next);
}

void TowerArcher::attack_player(const CheckPoint* /*start*/) {
    const PlayerController* hero = opponent_context::hero();
    // With the tower at x 2 and the hero at x 5 the x scale is positive; with the hero to the
    // other side, or no hero, it is negative.
    const bool hero_at_greater_x =
        hero != nullptr && transform().position().x < hero->transform().position().x;
    set_animation_player_mirror({hero_at_greater_x ? scale_zoom : -scale_zoom, scale_zoom, 1.0f});
    play_animation(random_name(opponent_context::names().archer_attack_animation_name, world().random()));
    // The hit lands when the first archer's shot ends; the hero walks on meanwhile.
    if (engine::Figure* first = animation_player.empty() ? nullptr : animation_player.front().get()) {
        shot_subscription_ = when_complete(*first, *this, &TowerArcher::on_shot_finished);
    }
}

void TowerArcher::on_shot_finished() {
    if (engine::Figure* first = animation_player.empty() ? nullptr : animation_player.front().get()) {
        // Unsubscribed before standby starts on the same figure, so that a later completion cannot
        // land this hit again.
        first->unsubscribe(shot_subscription_);
    }
    shot_subscription_ = 0;
    play_animation_loop(
        random_name(opponent_context::names().archer_standby_animation_name, world().random()));
    // Looked up again because the hero may have gone while the shot was playing.
    if (PlayerController* hero = opponent_context::hero()) {
        hero->attacked_by_towers(remove_soldier_num, combat_effectiveness);
    }
}

engine::Routine TowerArcher::random_fx() {
    co_await engine::wait_real_seconds(1);
    // Towers have no idle flag: only a shot or a non-standby loop stops the turning.
    turn_at_random(world().random(), animation_player, scale_zoom);
    // The routine chains itself: one start gives a turning attempt about once a second until
    // m_line is stopped.
    m_line = start_routine(random_fx());
}

void TowerArcher::play_animation(const std::string& animation_name) {
    // Without this a random turn could undo the facing that attack_player has just set.
    m_line.stop();
    for (const auto& archer : animation_player) {
        if (engine::Figure* figure = archer.get()) play_from_rest(*figure, animation_name, false);
    }
}

void TowerArcher::play_animation_loop(const std::string& animation_name) {
    if (is_one_of(animation_name, opponent_context::names().archer_standby_animation_name)) {
        m_line = start_routine(random_fx());
    } else {
        m_line.stop();
    }
    play_on_all(animation_player, animation_name, true);
}

void TowerArcher::set_animation_player_mirror(engine::Vec3 _fx) {
    for (const auto& archer : animation_player) {
        if (engine::Figure* figure = archer.get()) figure->transform().set_local_scale(_fx);
    }
}

}  // namespace Quillon

#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/opponents/base_enemy.h"

namespace engine {
class Figure;
}

namespace Quillon {

// The boss of a BOSS level: one skinned figure that is not destroyed when
// beaten, can be weakened before the duel, and steps aside as the hero comes.
// For the boss, x scale +scale_zoom faces toward smaller x.
class EnemyBossDefault : public engine::ComponentOf<EnemyBossDefault, BaseEnemy> {
  public:
    engine::Ref<engine::Figure> animation_player;
    // Index of the boss's look: its skin and its head picture on the meter.
    std::int32_t use_skin = 0;

    void init_self() override;
    void update_combat_effectiveness();
    void play_animation(const std::string& name) override;
    void play_animation_loop(const std::string& name) override;
    void active_attack_mode() override;

    // Line mode: chase the hero, strike once when touched, and, beaten, fall
    // where it stands and end the level (over_).
    void go_fight(engine::ObjectRef target);
    void start_fight();
    void we_failed_in_line();

    void fight_draw();
    // The boss won.
    void fight_failed();
    // The hero won in the default mode: the boss falls and stays on the map.
    void we_failed();
    // A weakening prop reached the boss.
    void delivery_me(int delivery);
    // The hero jumped in on the boss's smaller-x side.
    void look_at_player();

    engine::Routine random_fx();

    template <class V>
    void visit_fields(V& v) {
        BaseEnemy::visit_fields(v);
        v("animation_player", animation_player);
        v("use_skin", use_skin);
    }

  private:
    void remap_references(const engine::CloneMap& map) override;
    void on_attached() override;
    void face_movement(bool towards_greater_x) override;
    void register_boss_point();
    void on_line_die_finished();

    std::uint64_t die_subscription_ = 0;
};

}  // namespace Quillon

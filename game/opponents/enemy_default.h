#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/opponents/base_enemy.h"
#include "game/opponents/figure_group.h"

namespace Quillon {

// A group of one to four foot soldiers on a checkpoint (or, in the line
// mode, under the map's "Item"). Beaten, it leaves the map; winning, it takes
// over the hero's soldiers as new figures of its own.
class EnemyDefault : public engine::ComponentOf<EnemyDefault, BaseEnemy> {
  public:
    // Template of one figure, cloned to grow the group.
    engine::ObjectRef animation_gameobject;
    // The group's figures in order; the scene gives the first.
    FigureList animation_player;

    void init_self() override;
    void play_animation(const std::string& animation_name) override;
    void play_animation_loop(const std::string& animation_name) override;
    void active_attack_mode() override;

    // Line mode: chase the hero, stop and attack when touched, and, beaten,
    // leave "Item" at once so that the hero's next planning no longer sees it.
    void go_fight(engine::ObjectRef target);
    void start_fight();
    void we_failed_in_line();

    void fight_draw();
    void fight_failed(int num);
    // Beaten in the default mode: flagged now, removed at the end of the frame.
    void we_failed();

    // The idle turning: every second each figure faces a random way while standby holds.
    engine::Routine random_fx();

    template <class V>
    void visit_fields(V& v) {
        BaseEnemy::visit_fields(v);
        v("animation_gameobject", animation_gameobject);
        v("animation_player", animation_player);
    }

  private:
    void remap_references(const engine::CloneMap& map) override;
    void face_movement(bool towards_greater_x) override;
    void start_idle_routine();
    // Adds up to `count` clones of the template, never beyond four figures.
    void grow_group(const engine::SceneObject& figure_template, int count);
};

}  // namespace Quillon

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

// A default-mode opponent that costs the hero: beating it takes the dragon's
// power and kills soldiers. It enters with a show animation, then hovers; it
// never turns at random, never chases and is never told that it won.
class EnemyDragon : public engine::ComponentOf<EnemyDragon, BaseEnemy> {
  public:
    engine::Ref<engine::Figure> animation_player;
    // Soldiers of the hero that die when the hero beats the dragon (the hero reads it).
    std::int32_t kill_soldier_num = 0;
    // Facing at the start: x scale +scale_zoom when true.
    bool face_to_left = false;

    void init_self() override;
    void play_animation(const std::string& animation_name) override;
    void play_animation_loop(const std::string& animation_name) override;
    void active_attack_mode() override;
    void fight_draw();
    void we_failed();

    template <class V>
    void visit_fields(V& v) {
        BaseEnemy::visit_fields(v);
        v("animation_player", animation_player);
        v("kill_soldier_num", kill_soldier_num);
        v("face_to_left", face_to_left);
    }

  private:
    void on_attached() override;
    void remap_references(const engine::CloneMap& map) override;
    void on_show_finished();

    std::uint64_t show_subscription_ = 0;
};

}  // namespace Quillon

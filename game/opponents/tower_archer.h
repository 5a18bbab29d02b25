/*
 * Specialises BaseTower for archers: a walk between two guarded checkpoints leads to an attack,
 * and the end of the first archer's shot leads to the hit and back to standby.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "game/opponents/base_tower.h"

namespace Quillon {

// The one kind of archer tower.
class TowerArcher : public engine::ComponentOf<TowerArcher, BaseTower> {
  public:
    void init_self() override;
    void player_on_the_way(const CheckPoint* start, const CheckPoint* target) override;
    void attack_player(const CheckPoint* start) override;
    engine::Routine random_fx() override;
    bool check_on_my_guard_way(const CheckPoint* start, const CheckPoint* next) override;
    void play_animation(const std::string& animation_name) override;
    void play_animation_loop(const std::string& animation_name) override;
    void set_animation_player_mirror(engine::Vec3 _fx) override;

  private:
    void start() override;
    void on_attached() override;
    void on_shot_finished();

    // Subscription to the first archer's completion; reset to 0 once the shot has been handled.
    std::uint64_t shot_subscription_ = 0;
};

}  // namespace Quillon

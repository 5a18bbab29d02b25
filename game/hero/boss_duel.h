#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/hero/hero_part.h"

namespace Quillon {

class CheckPoint;

// The boss encounter: the hero's two-step approach to the boss, the duel of
// attack loops decided by the fight rule, and the delivery of the weakening
// sword, which jumps the hero to the boss and back.
class BossDuel : public HeroPart {
  public:
    void on_boss_chekc_point(CheckPoint& next);
    void on_boss_side_reached();  // first approach move done
    void on_boss_duel_reached();  // second approach move done: the duel starts
    void on_attack_boss();

    void delivery_to_boss();
    void on_jump_finished();
    void on_delivery_boss_finished();
    void on_dowm_the_ground();

    // A clone never takes over its original's approach.
    void forget_approach() { boss_check_point_ = nullptr; }

  private:
    // The boss's checkpoint and the side the hero goes to first.
    engine::Ref<CheckPoint> boss_check_point_;
    engine::Vec3 boss_off_;
};

}  // namespace Quillon

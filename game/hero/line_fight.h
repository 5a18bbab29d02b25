#pragma once

#include "engine/core/math.h"
#include "game/hero/hero_part.h"

namespace Quillon {

class BaseEnemy;

// The line mode's group fight: the enemies of the route run to the hero, the
// hero attacks once the first arrives, and the rule decides against the sum
// of their powers once the last has arrived.
class LineFight : public HeroPart {
  public:
    void start_fight();
    void add_complete();
    void look_at_enemy_with_line_mode(engine::Vec3 target);
    void on_line_mode_attack_finished();
    void on_line_mode_failed_finished();
    void increase_soldier_in_line_mode(BaseEnemy& enemy);
};

}  // namespace Quillon

#pragma once

#include "game/hero/hero_part.h"

namespace engine {
class BoxCollider;
}

namespace Quillon {

class BaseEnemy;
class CheckPoint;
class MachineThorn;

// What the hero meets on arrival in the default mode: the dispatch by the
// checkpoint's kind, the fight against an ordinary enemy or a dragon with
// the rule that decides it, the thorn on a road, the occupation of a
// checkpoint, and the two ends of a level.
class HeroEncounters : public HeroPart {
  public:
    // A trigger contact of the sensor.
    void meet(engine::BoxCollider& collider);

    void player_attack_finished();
    void increase_soldier(BaseEnemy& enemy);
    void soldier_be_trap();
    void occupy_check_point(bool is_start);

    void celebrate();
    void on_celebrate_finished();
    void we_mission_success();
    void on_failed_finished();
    void we_mission_failed();

  private:
    void fight(CheckPoint& point);
    void meet_thorn(MachineThorn& thorn);
};

}  // namespace Quillon

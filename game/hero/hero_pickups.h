#pragma once

#include "game/hero/hero_part.h"

namespace Quillon {

class CheckPoint;

// Props and captives met on a checkpoint in the default mode: power-ups,
// traps, the switch of a machine, a freed soldier who joins the squad, and
// the princess.
class HeroPickups : public HeroPart {
  public:
    void meet_prop(CheckPoint& point);
    void meet_captive(CheckPoint& point);

    void on_get_item_success();
    void save_soldier_finished();
    void celebrate_save_soldier();
    void on_celebrate_save_soldier_finished();
    void look_at_princess();
    void save_princess_ass();
    void save_princess_ass_finished();
    void increase_soldier();
};

}  // namespace Quillon

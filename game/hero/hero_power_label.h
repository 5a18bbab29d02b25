#pragma once

#include <string>

#include "game/hero/hero_part.h"

namespace Quillon {

// The hero's power as the player sees it: the label above the hero, the
// pop-up of each change ("+5", "X2", "-50%") and the soldiers' skins, which
// follow the power.
class HeroPowerLabel : public HeroPart {
  public:
    // Clamps a negative power to 0 and shows it.
    void update();
    void hide();
    void pop_up(const std::string& text);
};

}  // namespace Quillon

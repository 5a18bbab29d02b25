#pragma once

#include "engine/core/component.h"

namespace Quillon {

// A rally point of the line mode: the hero stops when it walks onto one.
// The map switches the points' colliders off while the hero plans a route
// and on when it heads for a rally point.
class MarshalPoint : public engine::ComponentOf<MarshalPoint> {
  private:
    void on_trigger_enter(const engine::Contact& contact) override;
};

}  // namespace Quillon

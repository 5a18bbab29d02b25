#pragma once

#include "engine/figures/figure.h"

namespace engine {

// A figure on a UI canvas: the same runtime, drawn in screen space with the
// canvas instead of in the world.
class UiFigure : public ComponentOf<UiFigure, Figure> {
  public:
    using ComponentOf<UiFigure, Figure>::ComponentOf;
    bool in_screen_space() const override { return true; }
};

}  // namespace engine

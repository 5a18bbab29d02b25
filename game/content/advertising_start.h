#pragma once

#include "engine/core/component.h"

namespace Quillon {

// Starts the advertising service (and with it the analytics service) when
// the start scene starts, as the start screen does at every launch. The
// start scene holds it until the start screen itself is built; a second
// start of the service does nothing, so the two may meet.
class AdvertisingStart : public engine::ComponentOf<AdvertisingStart> {
  private:
    void start() override;
};

}  // namespace Quillon

#pragma once

#include <string>

#include "engine/ads/ad_listeners.h"
#include "engine/core/handle.h"
#include "engine/world/world.h"

namespace Quillon {

// What a placement's mediation listener shares: a weak handle to the
// placement that owns it, and the developer log of its world. A listener
// whose placement is gone does nothing.
template <class Owner>
class ListenerOf {
  public:
    explicit ListenerOf(engine::Ref<Owner> owner) : owner_(owner) {}

  protected:
    Owner* owner() const { return owner_.get(); }
    void log(const std::string& line) const {
        if (Owner* o = owner_.get()) o->world().log().info(line);
    }

  private:
    engine::Ref<Owner> owner_;
};

// The tail of the interstitial's and the banner's failure log lines.
inline std::string ad_failure_text(const std::string& placement, const engine::AdError& error) {
    return placement + "--code:" + std::to_string(error.code) + "--msg:" + error.message;
}

}  // namespace Quillon

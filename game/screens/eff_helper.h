#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Quillon {

// On each fire effect of the boss fight: keeps the effect over a head icon of
// the boss-fight meter on the HUD, however the camera moves or zooms.
class effHelper : public engine::ComponentOf<effHelper> {
  public:
    // The HUD element followed.
    engine::ObjectRef target;
    bool is_active = false;
    // True: the hero's head icon; false: the boss's.
    bool is_player = false;

    template <class V>
    void visit_fields(V& v) {
        v("is_active", is_active);
        v("is_player", is_player);
    }

    // Shows the effect and starts following.
    void init_self();

  private:
    void start() override;
    void animate() override;
    void remap_references(const engine::CloneMap& map) override;
};

}  // namespace Quillon

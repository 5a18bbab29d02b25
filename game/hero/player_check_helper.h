#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace Quillon {

class PlayerController;

// The hero's collision sensor: turns the 2D contacts of its own collider into
// calls on the hero.
class PlayerCheckHelper : public engine::ComponentOf<PlayerCheckHelper> {
  public:
    engine::Ref<PlayerController> papa;

    template <class V>
    void visit_fields(V& v) {
        v("papa", papa);
    }

  private:
    void start() override;
    void on_collision_enter(const engine::Contact& contact) override;
    void on_trigger_enter(const engine::Contact& contact) override;
    void on_trigger_stay(const engine::Contact& contact) override;
    void on_trigger_exit(const engine::Contact& contact) override;
    void remap_references(const engine::CloneMap& map) override { map.remap(papa); }

    engine::Routine enable_after_first_step();
};

}  // namespace Quillon

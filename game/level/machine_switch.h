#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/data/enums.h"

namespace engine {
class Figure;
}

namespace Quillon {

class LandRoad;

// The lever on a MACHINE checkpoint. Pulling it closes every machine of the
// level: it gathers all of them when it starts, whatever switch_type says.
class MachineSwitch : public engine::ComponentOf<MachineSwitch> {
  public:
    MachineSwitch() = default;
    // A copy is not subscribed to its template's animation.
    MachineSwitch(const MachineSwitch& other);

    engine::Ref<engine::Figure> animation_player;
    MachineSwitchType switch_type = MachineSwitchType::RIVER;
    // The roads whose machines this switch closes; gathered at start.
    std::vector<engine::Ref<LandRoad>> machine_road;

    template <class V>
    void visit_fields(V& v) {
        v("animation_player", animation_player);
        v("switch_type", switch_type);
    }

    void init_self();
    // The lever is pulled (the roads' machines are closed by the checkpoint).
    void take_machine_switch();

  private:
    void start() override;
    void on_destroy() override;
    void remap_references(const engine::CloneMap& map) override;
    void on_pulled();
    void stop_listening();

    std::uint64_t completion_token_ = 0;  // 0: not listening
};

}  // namespace Quillon

#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/data/enums.h"

namespace engine {
class SpriteRenderer;
}

namespace Quillon {

class CheckPoint;
class MachineHelper;

// An edge of the default-mode map: a box lying between exactly two
// checkpoints, which it learns from contacts. It lights its far end when that
// end can be reached and may carry a machine that governs crossing it.
class LandRoad : public engine::ComponentOf<LandRoad> {
  public:
    // The direction indicator, shown while the far end can be reached.
    engine::ObjectRef indicator;
    // The checkpoints touching the road, in the order their contacts began.
    std::vector<engine::Ref<CheckPoint>> check_array;
    LandRoadType road_type = LandRoadType::DEFAULT;
    MachineType machine_type = MachineType::RIVER;
    engine::Ref<MachineHelper> machine;
    // How far inside the road's end the indicator sits.
    float fx_offset = 1.0f;
    // The machine has been closed: a river's bridge is down, a thorn trap shut.
    bool take_machine = false;
    std::array<std::string, 4> season_frame;
    engine::Ref<engine::SpriteRenderer> season;

    template <class V>
    void visit_fields(V& v) {
        v("indicator", indicator);
        v("road_type", road_type);
        v("machine_type", machine_type);
        v("machine", machine);
        v("fx_offset", fx_offset);
        v("season_frame", season_frame);
        v("season", season);
    }

    // One physics step after the start: the season's picture, and the machine's second set-up.
    engine::Routine init_self();
    // Lights the way from `start` along this road; 1 if the far end was lit, else 0.
    int check_fx(CheckPoint& start);
    void hide_fx();
    // Tells the road's machine to close.
    void take_machine_switch();

    // The width of the road's box collider: its length along its local x axis.
    float width() const;
    // The checkpoint at the other end from `start`, if the road has one.
    CheckPoint* far_end(const CheckPoint& start) const;

  private:
    void start() override;
    void on_trigger_enter(const engine::Contact& contact) override;
    void on_collision_enter(const engine::Contact& contact) override;
    void remap_references(const engine::CloneMap& map) override;

    void contact_began(const engine::Contact& contact);
    void place_indicator(const CheckPoint& start);
};

// A brush of the tile-map editor; no behaviour at run time.
class LandRoadSpirteHelper : public engine::ComponentOf<LandRoadSpirteHelper> {};

}  // namespace Quillon

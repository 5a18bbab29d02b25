#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class BoxCollider;
}

namespace Quillon {

class LandRoad;

// What governs crossing a road: a river with a bridge or a thorn trap. A
// machine is child 0 of its road's child "machine", so the road is its
// grandparent. Machines start open and are closed by the level's switch.
class MachineHelper : public engine::ComponentOf<MachineHelper> {
  public:
    engine::Ref<LandRoad> papa;

    // In the game's slot order; the base versions do nothing.
    virtual void init_self() {}
    virtual void active_machine() {}  // open the machine
    virtual void close_machine() {}   // close the machine

  protected:
    void awake() override;
    void remap_references(const engine::CloneMap& map) override;

    // The LandRoad of the grandparent, if there is one.
    LandRoad* grandparent_road() const;
    // The width of papa's box collider (0 without one).
    float road_width() const;
    // Tells the hero to occupy the checkpoint it stands on: a closed machine
    // opens the ways on from the switch point.
    void let_hero_occupy() const;
};

}  // namespace Quillon

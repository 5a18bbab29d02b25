#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Quillon {

class CheckPoint;
class LandRoad;

// The map of a level, the scene object named "map". It lists the level's
// checkpoints, shows the background of the level's season and switches the
// line mode's marshal points on and off.
class GameMapController : public engine::ComponentOf<GameMapController> {
  public:
    // Set when the map starts; empty between levels.
    static engine::Ref<GameMapController> instance;
    // Between runs in one process: forget the level's map.
    static void reset_instance_for_tests() { instance = nullptr; }

    // Authored with the scene; nothing reads it.
    std::vector<engine::Ref<LandRoad>> roads;
    // Every active checkpoint of the level, in scene order.
    std::vector<engine::Ref<CheckPoint>> checkPoints;
    // The background per season.
    std::array<std::string, 4> frams;
    // The child "marshalPoint".
    engine::ObjectRef marshalPoint;

    template <class V>
    void visit_fields(V& v) {
        v("roads", roads);
        v("frams", frams);
    }

    // Enables / disables the box collider of every marshal point.
    void active_point();
    void cancel_point();

  private:
    void awake() override;
    void start() override;
    void on_destroy() override;
    void remap_references(const engine::CloneMap& map) override;
    void set_marshal_points_enabled(bool enabled);
};

}  // namespace Quillon

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/opponents/figure_group.h"

namespace Quillon {

class CheckPoint;

// A group of one to four archers beside the roads of a default-mode level.
// Whenever the hero sets off from one guarded checkpoint toward another, the
// archers turn toward it and shoot once; the hit lands when the first
// archer's shot ends. Towers never fight and are never beaten.
class BaseTower : public engine::Component {
  public:
    // Power the hero loses per shot.
    std::int32_t combat_effectiveness = 0;
    // Soldiers a shot removes (fewer if the hero has fewer).
    std::int32_t remove_soldier_num = 1;
    // The guarded checkpoints.
    std::vector<engine::Ref<CheckPoint>> check_array;
    // The archers in order; the scene gives the first.
    FigureList animation_player;
    // Number of archers (1 to 4).
    std::int32_t show_num = 1;
    float scale_zoom = 1.0f;
    engine::RoutineHandle m_line;

    virtual void init_self() = 0;
    // The hero sets off from `start` toward `target` (default mode only).
    virtual void player_on_the_way(const CheckPoint* start, const CheckPoint* target) = 0;
    virtual void attack_player(const CheckPoint* start) = 0;
    // The idle routine.
    virtual engine::Routine random_fx() = 0;
    // True when both checkpoints are guarded, in either order.
    virtual bool check_on_my_guard_way(const CheckPoint* start, const CheckPoint* next) = 0;
    virtual void play_animation(const std::string& animation_name) = 0;
    virtual void play_animation_loop(const std::string& animation_name) = 0;
    // Sets the scale of every archer.
    virtual void set_animation_player_mirror(engine::Vec3 _fx) = 0;

    template <class V>
    void visit_fields(V& v) {
        v("combat_effectiveness", combat_effectiveness);
        v("remove_soldier_num", remove_soldier_num);
        v("check_array", check_array);
        v("animation_player", animation_player);
        v("show_num", show_num);
        v("scale_zoom", scale_zoom);
    }

  protected:
    void on_attached() override;
    void remap_references(const engine::CloneMap& map) override;
};

}  // namespace Quillon

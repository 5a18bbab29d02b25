#pragma once

#include "engine/core/math.h"
#include "game/hero/hero_part.h"

namespace engine {
struct Contact;
}

namespace Quillon {

class CheckPoint;

// The depth of the hero's plane.
inline constexpr float kHeroDepth = -7.0f;

// Whether a checkpoint whose content has not been dealt with yet keeps the
// hero on it.
bool holds_the_hero(const CheckPoint& point);
// Whether a road joins both points and may be crossed now. The roads of
// `from` are searched in order and the last one that also leads to `to`
// decides.
bool passable_road_between(const CheckPoint& from, const CheckPoint& to);

// The walk of the default mode: a tap on a checkpoint sends the hero along
// the road that joins it to its own, with the soldiers following, and the
// hero's collision sensor decides when the walk meets what stands there.
class HeroWalk : public HeroPart {
  public:
    void go_to_next_check_point(CheckPoint& next);
    // The seconds a walk from `start` to `target` takes; z never counts.
    float moving_time(engine::Vec3 start, engine::Vec3 target) const;
    // Moves the hero in a straight line; `on_arrival` follows.
    void move_to(engine::Vec3 target, float seconds, HeroHandler on_arrival);
    engine::Vec3 position() const;

    // The sensor and the soldiers through a walk.
    void active_collision();
    void active_m_collision();
    void cancel_collision();
    void on_out_check_point();
    // A contact of the sensor: the checkpoint it touches is where the hero stands.
    void stand_on(const engine::Contact& collision);

    void active_camera(float time);
    void active_camera(float time, engine::Vec3 location);
};

}  // namespace Quillon

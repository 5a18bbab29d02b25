#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/hero/hero_part.h"

namespace engine {
class PathFollower;
class PathRequester;
class SceneObject;
struct Path;
}  // namespace engine

namespace Quillon {

class BaseEnemy;

// The line mode's route planning: which of the map's items the hero can
// reach on the walkable grid (its object carries a PathRequester and a
// PathFollower), the route to them, enemies first, the walk to a marshal
// point when nothing is left to reach, and the hero's turning on the way.
class LinePlanner : public HeroPart {
  public:
    void update_line_mode_target_message();
    bool check_path();
    bool check_marshal_point();
    void click_marshal();
    // After a pickup or rescue: plan again, else go to a marshal point, else
    // hand the puzzle back to the player.
    void plan_again();

    // Completion of every reachability probe: probing never moves the hero.
    void on_check_finished(const engine::Path& path);
    // Once a physics step while on a route: the hero faces the way it moves.
    void face_the_way();

    // The enemies of the route as the objects that stood at its indexes when
    // it was planned, so that removals from "Item" (a bomb that went off on
    // the way, a beaten enemy) never shift them.
    const std::vector<engine::Ref<BaseEnemy>>& route_enemies() const { return route_enemies_; }
    void clear_route_enemies() { route_enemies_.clear(); }

    engine::SceneObject* item_container() const;  // the map's "Item"
    void set_route_speed(float speed);

  private:
    engine::PathRequester* path_requester() const;
    engine::PathFollower* path_follower() const;
    // Probes a path from the hero to `target`: whether it ends less than 0.5
    // from it in x and y.
    bool can_reach(engine::Vec3 target);
    // One path to the nearest of `targets` at route speed, the run loop, the
    // facing towards the path's end, and the soldiers following.
    void set_off_towards(const std::vector<engine::Vec3>& targets);

    std::vector<engine::Ref<BaseEnemy>> route_enemies_;
    // The follower moves by physics steps, fewer than frames: a frame
    // without a step shows no movement and must not turn the hero round.
    std::uint64_t turned_at_step_ = 0;
    engine::Vec3 late_location;
};

}  // namespace Quillon

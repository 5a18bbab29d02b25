#pragma once

#include <cstdint>
#include <string>

#include "engine/core/handle.h"

namespace engine {
class SceneObject;
}

namespace Quillon {

class PlayerSoldier;

// The hero's squad: the soldiers that are the children of one parent object,
// in order, driven together. It keeps nothing of its own, so it is made on
// the spot from the parent, the template of a new soldier and the leader the
// soldiers follow.
class HeroSquad {
  public:
    // The most soldiers a squad holds.
    static constexpr int kMaxSoldiers = 4;

    HeroSquad(engine::ObjectRef papa, engine::ObjectRef soldier_template, engine::SceneObject& leader)
        : papa_(papa), template_(soldier_template), leader_(&leader) {}

    int size() const;
    PlayerSoldier* soldier(int index) const;

    // Adds one soldier cloned from the template, when the squad has room.
    void add(std::int32_t power);
    // Every soldier at once.
    void destroy();
    // The first soldier is hit by a trap: it dies and leaves the squad.
    void hit_first_by_trap();
    // Up to `hits` soldiers, never more than the squad holds, are shot by towers.
    void hit_by_towers(std::int32_t hits);
    // Soldiers that stayed renumber 0, 1, 2, ... by their place.
    void renumber();

    // Following the leader, and standing still at their places.
    void follow();
    void stop();
    // Idle with the leader (and turning by themselves), or not.
    void set_standby(bool idle);
    void face_as_when_running();
    void face_as_leader();
    void play_once(const std::string& name);
    // An empty name: each soldier picks its own idle name.
    void play_loop(const std::string& name);
    void update_skins();

  private:
    template <class F>
    void for_each(F&& each) const;

    engine::ObjectRef papa_;
    engine::ObjectRef template_;
    engine::SceneObject* leader_;
};

}  // namespace Quillon

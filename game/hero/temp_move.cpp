/*
 * Drives a rigid body after TargetTF by passing both positions and the body's velocity to
 * follow_trail in each physics step and applying the velocity it returns, if any.
 */
#include "game/hero/temp_move.h"

#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "game/hero/trail_follower.h"

namespace Quillon {

void tempMove::remap_references(const engine::CloneMap& map) {
    map.remap(TargetTF);
    map.remap(Rig);
}

void tempMove::on_attached() {
    PosList.clear();  // a clone follows its own trail
}

void tempMove::awake() {
    Rig = object().get_component<engine::RigidBody>();
}

bool tempMove::Running() const {
    return StartRunCount < static_cast<float>(PosList.size());
}

void tempMove::fixed_update() {
    const engine::SceneObject* followed = TargetTF.get();
    if (followed == nullptr) return;
    engine::RigidBody* body = Rig.get();
    const engine::Vec2 to = followed->transform().position().xy();
    // Filled by position, so the order must match the members of TrailRules.
    const TrailRules rules{StopCount, WalkSpeed, RunSpeed, SpeedLerpRant, StartRunCount};
    // The target is passed twice, so its exact positions are recorded without a sideways shift.
    const auto velocity = follow_trail(PosList, transform().position().xy(), to, to, RecordGap, false,
                                       body != nullptr ? body->velocity() : engine::Vec2{}, rules);
    if (velocity && body != nullptr) body->set_velocity(*velocity);
}

}  // namespace Quillon

#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class RigidBody;
}

namespace Quillon {

// A stand-alone trail follower with the soldiers' rules: a scene may attach
// it to any object to make it follow TargetTF. Always active, fixed gap.
class tempMove : public engine::ComponentOf<tempMove> {
  public:
    engine::ObjectRef TargetTF;
    float RecordGap = 0.2f;
    float StopCount = 2.0f;
    float WalkSpeed = 10.0f;
    float RunSpeed = 20.0f;
    float SpeedLerpRant = 0.1f;
    float StartRunCount = 5.0f;

    template <class V>
    void visit_fields(V& v) {
        v("TargetTF", TargetTF);
        v("RecordGap", RecordGap);
        v("StopCount", StopCount);
        v("WalkSpeed", WalkSpeed);
        v("RunSpeed", RunSpeed);
        v("SpeedLerpRant", SpeedLerpRant);
        v("StartRunCount", StartRunCount);
    }

    bool Running() const;
    void Running(bool) {}  // setting it has no effect
    const std::vector<engine::Vec2>& trail() const { return PosList; }

  private:
    void on_attached() override;
    void awake() override;
    void fixed_update() override;
    void remap_references(const engine::CloneMap& map) override;

    engine::Ref<engine::RigidBody> Rig;
    std::vector<engine::Vec2> PosList;
};

}  // namespace Quillon

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/hero/base_player.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace Quillon {

class PlayerController;

// One soldier of the hero's squad: it mirrors the hero's animations and
// facing, wears a skin chosen by the hero's power and follows the hero's
// trail. The squad is the ordered children of the hero's soldier_papa.
class PlayerSoldier : public engine::ComponentOf<PlayerSoldier, BasePlayer> {
  public:
    engine::Vec3 offset;
    engine::ObjectRef target;  // the hero it follows
    std::int32_t index_id = 0;
    bool is_active = false;
    bool tower = false;
    float RecordGap = 0.2f;
    float StopCount = 2.0f;
    float WalkSpeed = 2.0f;
    float RunSpeed = 4.0f;
    float SpeedLerpRant = 0.1f;
    float StartRunCount = 5.0f;

  private:
    engine::Ref<engine::RigidBody> Rig;

  public:
    std::vector<engine::Vec2> PosList;

    template <class V>
    void visit_fields(V& v) {
        BasePlayer::visit_fields(v);
        v("RecordGap", RecordGap);
        v("StopCount", StopCount);
        v("WalkSpeed", WalkSpeed);
        v("RunSpeed", RunSpeed);
        v("SpeedLerpRant", SpeedLerpRant);
        v("StartRunCount", StartRunCount);
    }

    // Joining the squad: a soldier placed in the scene, or a new clone.
    using BasePlayer::init_self;
    void init_self(std::int32_t index);
    void init_self(engine::SceneObject& papa, std::int32_t combat_effectiveness, std::int32_t index);

    void play_animation(const std::string& animation_name, bool game) override;
    void play_animation_loop(const std::string& animation_name) override;
    void update_skin() override;

    void active_move();
    void move_to_offset();
    void synchronization_fx_with_run();
    void synchronization_fx();
    void soldier_die();
    void attacked_by_trap();
    bool attacked_by_tower();
    void failed_finished();
    engine::Routine random_fx();

    // True while more than StartRunCount trail points are pending.
    bool Running() const;
    void Running(bool) {}  // setting it has no effect

    // The distance at which a trail point counts as reached and a new one is recorded.
    float gap() const;
    // Trail points are shifted in y so the soldiers do not walk on one line.
    float trail_offset() const;
    // World depth: odd soldiers behind the hero, even ones in front.
    float depth() const;

  private:
    void on_attached() override;
    void awake() override;
    void fixed_update() override;
    void remap_references(const engine::CloneMap& map) override;

    void reset_depth();
    void play_on_track(const std::string& name, bool loop);
    engine::Routine lie_down_later();
    void start_idling();
    PlayerController* hero() const;

    std::uint64_t completion_token_ = 0;
};

}  // namespace Quillon

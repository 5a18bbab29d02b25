#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/data/enums.h"

namespace engine {
class BoxCollider;
class TextLabel;
}  // namespace engine

namespace Quillon {

// What every opponent shares: the power number and its label, the idle flag,
// the routing of the hero's verdicts to the right kind of enemy, and the
// boss's approach moves. The enemy decides nothing about fights; the hero
// compares the numbers and tells it how the fight went.
class BaseEnemy : public engine::Component {
  public:
    EnemyType m_type = EnemyType::Default;
    bool is_boss = false;
    std::int32_t combat_effectiveness = 0;
    // Figures of a default enemy's group, and the soldiers the hero gains by beating it.
    std::int32_t show_num = 1;
    float scale_zoom = 1.0f;
    // The power label; its parent object is the label plate.
    engine::Ref<engine::TextLabel> combat_text;
    bool standby = true;
    engine::RoutineHandle m_line;
    engine::Ref<engine::BoxCollider> m_box;
    // Line mode: chasing the hero.
    bool go_to_target = false;
    engine::ObjectRef m_traget;
    // Beaten in the default mode; the FIGHT mission check reads it in the same frame.
    bool we_have_failed = false;
    bool boss_go_left = false;
    float lastx = 0.0f;

    virtual void init_self();
    virtual void play_animation(const std::string& animation_name);
    virtual void play_animation_loop(const std::string& animation_name);
    virtual void active_attack_mode();

    // The verdicts go to the boss first (is_boss), else by m_type. A component
    // whose class does not match its settings is a broken level: logged, ignored.
    // Line mode: run towards `target` (the hero) until it is touched ...
    void go_fight(engine::ObjectRef target);
    // ... then stop there and attack.
    void start_fight();

    void fight_draw();
    // The hero lost; `num` is the number of soldiers it had.
    void fight_failed(int num);

    // Hides the label plate (the parent of combat_text).
    void hide_com();

    // The boss's approach moves (boss only): step aside, then settle next to
    // the hero. Travel times come from the hero's moving speed.
    void go_to_right();
    void go_to_left();
    void go_to_ground(engine::Vec3 ground, float times);

    template <class V>
    void visit_fields(V& v) {
        v("m_type", m_type);
        v("is_boss", is_boss);
        v("combat_effectiveness", combat_effectiveness);
        v("show_num", show_num);
        v("scale_zoom", scale_zoom);
        v("combat_text", combat_text);
        v("m_box", m_box);
    }

  protected:
    void start() override;
    void on_attached() override;
    void remap_references(const engine::CloneMap& map) override;
    // Line mode: the chase asks for a new path to m_traget every physics
    // step, and the figures turn by the movement in the frames after a step.
    void fixed_update() override;
    void update() override;
    // Line mode: the hero's touch ends the chase and starts the fight.
    void on_trigger_enter(const engine::Contact& contact) override;

    // The chase's facing: `towards_greater_x` tells which way the enemy moved.
    virtual void face_movement(bool towards_greater_x);
    // Where the chased hero stands; the level's hero when m_traget is empty.
    engine::Vec3 target_position() const;

    // Writes `value` in plain decimal on the power label.
    void show_on_label(const std::string& value);

  private:
    void step_boss_aside(bool go_left, engine::Vec3 local_target, bool positive_x);

    // The chase moves by physics steps, fewer than frames: a frame without
    // a step shows no movement and must not turn the figures round.
    std::uint64_t turned_at_step_ = 0;
};

}  // namespace Quillon

#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/tween/tween_system.h"
#include "game/level/machine_helper.h"

namespace Quillon {

// A river across a road. It can be crossed only once its bridge, made of two
// halves that grow from the road's ends, has come down.
class MachineRiver : public engine::ComponentOf<MachineRiver, MachineHelper> {
  public:
    MachineRiver() = default;
    // A copy does not take over the running bridge tween of its template.
    MachineRiver(const MachineRiver& other);

    // Raising and lowering always take this long: opening resets it to 1.
    float bridge_close_time = 1.0f;
    engine::ObjectRef river;
    engine::ObjectRef bridge;
    engine::ObjectRef left_root;
    engine::ObjectRef left_bridge;
    engine::ObjectRef right_root;
    engine::ObjectRef right_bridge;
    // The width each half reaches beyond half the road's width.
    float bridge_offset = 0.0f;
    bool on_active_bridge = false;
    bool on_close_bridge = false;
    // The current drawn width of each half.
    float bridge_zoom = 0.0f;
    // The drawn width of each half when the bridge is down.
    float full_bridge_zoom = 0.0f;

    template <class V>
    void visit_fields(V& v) {
        v("papa", papa);
        v("bridge_close_time", bridge_close_time);
        v("river", river);
        v("bridge", bridge);
        v("left_root", left_root);
        v("left_bridge", left_bridge);
        v("right_root", right_root);
        v("right_bridge", right_bridge);
        v("bridge_offset", bridge_offset);
    }

    void init_self() override;
    // Raises the bridge: the halves shrink to nothing over 1 s.
    void active_machine() override;
    // Lowers the bridge: the halves grow back to full width over 1 s.
    void close_machine() override;

    // The drawn height of the river and of each bridge half.
    static constexpr float kDrawnHeight = 0.65f;

  private:
    void start() override;
    void update() override;
    void on_destroy() override;
    void remap_references(const engine::CloneMap& map) override;

    void set_half_widths(float width);
    void tween_bridge_to(float target);

    // The bridge has one tween at a time: a new set-up or the closing
    // replaces a rise still under way, which it would otherwise fight over
    // bridge_zoom.
    engine::TweenHandle bridge_tween_;
};

}  // namespace Quillon

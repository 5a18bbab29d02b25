#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Animator;
class TextLabel;
}  // namespace engine

namespace Quillon {

// The in-level tutorial: hint animations the player walks through by doing
// what each shows. While it exists it blocks the HUD's tips, skip and
// remove-ads buttons (and restart and main menu unless a result screen is
// up). The level's input code and the hero advance it.
class GuideController : public engine::ComponentOf<GuideController> {
  public:
    // The running tutorial: set when it starts, cleared at its last step.
    static engine::Ref<GuideController> instance;

    int guide_step = 0;
    int all_guide = 0;                        // the step at which the tutorial ends
    std::vector<std::string> animation_name;  // the hint state of each step
    engine::Ref<engine::Animator> animatiom_player;
    bool can_touch = false;  // whether the next advance is accepted
    std::vector<std::string> tiled_msg;
    std::vector<std::string> power_msg;
    engine::Ref<engine::TextLabel> tiled;
    engine::Ref<engine::TextLabel> power;
    bool remove_self = true;
    // Where each step's hint points, in world units: the hand presses at
    // `hint_from` and lets go at `hint_to` (the same point for a tap). The
    // level builder fills both from the level's tutorial targets. `hint`
    // is placed at the press and turned and stretched towards the release,
    // so that the hint clips, which move the hand inside it from (0, 0) to
    // (1, 0), fit every step; its child "slide/upright" undoes the turn
    // and the stretch, so the hand stays upright and of its own size.
    engine::ObjectRef hint;
    std::vector<engine::Vec3> hint_from;
    std::vector<engine::Vec3> hint_to;
    // "auto": false makes an advance without the hand flag close the tutorial
    // instead (C++ keeps the word for itself).
    bool auto_ = true;

    template <class V>
    void visit_fields(V& v) {
        v("guide_step", guide_step);
        v("all_guide", all_guide);
        v("animation_name", animation_name);
        v("animatiom_player", animatiom_player);
        v("tiled_msg", tiled_msg);
        v("power_msg", power_msg);
        v("tiled", tiled);
        v("power", power);
        v("remove_self", remove_self);
        v("hint", hint);
        v("hint_from", hint_from);
        v("hint_to", hint_to);
        v("auto", auto_);
    }

    void on_guide_step_add(bool hand = false);
    void active_touch();
    void update_guide();
    void animation_check();

    // Tests only: forget the published tutorial.
    static void reset_instance_for_tests() { instance = nullptr; }

  private:
    void start() override;
    void on_destroy() override;
    bool on_message(std::string_view name) override;
    void remap_references(const engine::CloneMap& map) override;
    // Puts `hint` over the current step's target.
    void place_hint();
};

}  // namespace Quillon

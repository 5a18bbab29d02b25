#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"

namespace engine {
class Text;
}

namespace Quillon {

// The menu guide that introduces line mode, once per player: a cover over
// the menu, a copy of the next button to press above it (chid) with a
// pointing hand and a hint; pressing the copy does what the real button does
// and moves the guide on. Completing it records guide_line_mode.
class MainGuideHelper : public engine::ComponentOf<MainGuideHelper> {
  public:
    int step = -1;                           // current step, from 0; -1 before the first
    std::vector<engine::ObjectRef> targets;  // the real buttons, in order
    engine::ObjectRef chid;                  // the copy shown above the cover; child "level"
    std::vector<std::string> guide_tips;     // hint per step
    engine::Ref<engine::Text> tips;          // where the hint is shown
    engine::ObjectRef hand;                  // the pointing hand
    std::vector<engine::Vec3> hand_offset;   // hand position relative to the target, per step

    template <class V>
    void visit_fields(V& v) {
        v("targets", targets);
        v("chid", chid);
        v("guide_tips", guide_tips);
        v("tips", tips);
        v("hand", hand);
        v("hand_offset", hand_offset);
    }

    void next_step();
    void on_click_chid();

  private:
    void start() override;
    bool on_message(std::string_view name) override;
    void remap_references(const engine::CloneMap& map) override;
    engine::Routine show_step_later(int shown_step);
    engine::Routine remove_later();

    // The copy's own wiring (on_click_chid), kept to follow the target's.
    std::vector<engine::ButtonCall> chid_calls_;
    bool chid_calls_kept_ = false;
};

}  // namespace Quillon

#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class TextLabel;
}

namespace Quillon {

// The pop-up beside the hero that shows each change of its power ("+5",
// "X2", "-50%"): it pops in large, rises a little and is hidden after
// `shown_seconds`, long enough to be read in the middle of a walk.
class combatEffectivenessHelper : public engine::ComponentOf<combatEffectivenessHelper> {
  public:
    engine::Ref<engine::TextLabel> helper;  // a world label, normally hidden
    float shown_seconds = 1.2f;
    float rise = 0.5f;  // world units the label climbs while shown

    template <class V>
    void visit_fields(V& v) {
        v("helper", helper);
        v("shown_seconds", shown_seconds);
        v("rise", rise);
    }

    void show_helper(const std::string& text);

  private:
    void remap_references(const engine::CloneMap& map) override { map.remap(helper); }
    engine::Routine hide_later();
    engine::Routine move(int shown);
    int shown_ = 0;  // pop-ups so far: only the newest one moves the label
};

}  // namespace Quillon

#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class TextLabel;
}

namespace Quillon {

// The pop-up beside the hero that shows each change of its power for half a
// second ("+5", "X2", "-50%").
class combatEffectivenessHelper : public engine::ComponentOf<combatEffectivenessHelper> {
  public:
    engine::Ref<engine::TextLabel> helper;  // a world label, normally hidden

    template <class V>
    void visit_fields(V& v) {
        v("helper", helper);
    }

    void show_helper(const std::string& text);

  private:
    void remap_references(const engine::CloneMap& map) override { map.remap(helper); }
    engine::Routine hide_later();
};

}  // namespace Quillon

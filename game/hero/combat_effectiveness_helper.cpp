#include "game/hero/combat_effectiveness_helper.h"

#include "engine/core/scene_object.h"
#include "engine/render/text_label.h"

namespace Quillon {

void combatEffectivenessHelper::show_helper(const std::string& text) {
    engine::TextLabel* label = helper.get();
    if (label == nullptr) return;
    label->text = text;
    label->object().set_active(true);
    // Earlier pop-ups keep their own timers: a quick second pop-up is hidden
    // when the first one's half second is over.
    start_routine(hide_later());
}

engine::Routine combatEffectivenessHelper::hide_later() {
    co_await engine::wait_real_seconds(0.5);
    if (engine::TextLabel* label = helper.get()) label->object().set_active(false);
}

}  // namespace Quillon

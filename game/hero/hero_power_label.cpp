/*
 * Keeps the hero's power and its label in agreement, hides the label's plate and passes pop-up
 * texts on.
 */
#include "game/hero/hero_power_label.h"

#include "engine/core/scene_object.h"
#include "engine/render/text_label.h"
#include "game/hero/combat_effectiveness_helper.h"
#include "game/hero/player_controller.h"

namespace Quillon {

void HeroPowerLabel::update() {
    PlayerController& h = hero();
    // The field itself is corrected, not just the text, so later comparisons see 0 as well, even
    // without a label.
    if (h.combat_effectiveness < 0) h.combat_effectiveness = 0;
    if (engine::TextLabel* label = h.combat_text.get()) label->text = std::to_string(h.combat_effectiveness);
    h.update_soldier_skin();
}

void HeroPowerLabel::hide() {
    engine::TextLabel* label = hero().combat_text.get();
    if (label == nullptr) return;
    // The label's parent is switched off, which hides the text along with it.
    if (engine::SceneObject* plate = label->transform().parent()) plate->set_active(false);
}

void HeroPowerLabel::pop_up(const std::string& text) {
    if (combatEffectivenessHelper* helper = hero().combatEffectivenessHelper.get()) helper->show_helper(text);
}

}  // namespace Quillon

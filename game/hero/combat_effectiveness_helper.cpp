/*
 * Shows a short text on the hero's label and animates it with two routines that run side by side.
 * One hides the label after a delay; the other scales and lifts it frame by frame until it is
 * hidden or a newer text takes over.
 */
#include "game/hero/combat_effectiveness_helper.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/text_label.h"
#include "engine/world/world.h"

namespace Quillon {

namespace {
constexpr float kPopSeconds = 0.15f;  // the first large moment, then the label settles
constexpr float kPopScale = 1.4f;
}  // namespace

void combatEffectivenessHelper::show_helper(const std::string& text) {
    engine::TextLabel* label = helper.get();
    if (label == nullptr) return;
    label->text = text;
    label->object().set_active(true);
    // Earlier pop-ups keep their own timers: a quick second pop-up is hidden
    // when the first one's time is over.
    start_routine(hide_later());
    // Raising the counter first makes an older move() see a stale number and end, so two routines
    // never fight over the position and scale.
    start_routine(move(++shown_));
}

engine::Routine combatEffectivenessHelper::hide_later() {
    co_await engine::wait_real_seconds(shown_seconds);
    if (engine::TextLabel* label = helper.get()) label->object().set_active(false);
}

engine::Routine combatEffectivenessHelper::move(int shown) {
    const double began = world().clock().real_time();
    while (shown == shown_) {
        engine::TextLabel* label = helper.get();
        if (label == nullptr || !label->object().active_self()) co_return;
        const float t = static_cast<float>(world().clock().real_time() - began);
        const float pop = std::clamp(t / kPopSeconds, 0.0f, 1.0f);
        // Scale falls from 1.4 to 1: at 0.075 s pop is 0.5 and scale is 1.2.
        const float scale = kPopScale + (1.0f - kPopScale) * pop;
        const float climb = std::clamp(t / std::max(shown_seconds, 0.01f), 0.0f, 1.0f);
        // The climb slows towards the top: halfway through the time, the label is at 0.75 of rise.
        label->transform().set_local_position({0.0f, rise * (1.0f - (1.0f - climb) * (1.0f - climb)), 0.0f});
        label->transform().set_local_scale({scale, scale, 1.0f});
        co_await engine::next_frame();
    }
}

}  // namespace Quillon

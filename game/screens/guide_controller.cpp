/*
 * Steps the player through a tutorial whose position is guide_step. Each step can place a hint,
 * play a hint animation and set label texts, taken from lists indexed by that step. Advancing goes
 * through on_guide_step_add, which can_touch may hold back until active_touch is called. The
 * static instance marks a tutorial as running, and the HUD blocks buttons while it is set;
 * reaching all_guide clears it.
 */
#include "game/screens/guide_controller.h"

#include <cmath>
#include <numbers>

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "engine/render/text_label.h"
#include "engine/world/world.h"
#include "game/services/component_calls.h"

namespace Quillon {

engine::Ref<GuideController> GuideController::instance;

namespace {

// The step's entry of a list, or nothing when the list does not reach it.
const std::string* entry_of(const std::vector<std::string>& list, int step) {
    if (step < 0 || step >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(step)];
}

}  // namespace

void GuideController::start() {
    instance = this;
    // Must come before update_guide, which closes the gate again in the occupation mode.
    can_touch = true;
    animation_check();
    update_guide();
}

void GuideController::on_destroy() {
    if (instance == this) instance = nullptr;
}

// A step past the end of a list keeps the label's earlier text. Advancing does not call this, but
// the message of the same name does.
void GuideController::animation_check() {
    if (!tiled_msg.empty() && tiled) {
        if (const std::string* text = entry_of(tiled_msg, guide_step)) tiled->text = *text;
    }
    if (!power_msg.empty() && power) {
        if (const std::string* text = entry_of(power_msg, guide_step)) power->text = *text;
    }
}

void GuideController::place_hint() {
    engine::SceneObject* anchor = hint.get();
    if (anchor == nullptr || guide_step < 0 || guide_step >= static_cast<int>(hint_from.size())) return;
    const auto step = static_cast<std::size_t>(guide_step);
    const engine::Vec3 from = hint_from[step];
    // Without an end point the hint starts and ends in one place and is treated as a tap, not a
    // drag.
    const engine::Vec3 to = step < hint_to.size() ? hint_to[step] : from;
    const engine::Vec2 reach = to.xy() - from.xy();
    const float length = reach.length();
    // Points closer than a thousandth of a unit count as a tap: angle 0 and scale 1, which also
    // keeps the 1 / stretch below from dividing by zero.
    const bool drag = length > 1e-3f;
    // A drag from (0, 0) to (3, 4) has length 5, so the anchor turns by about 53 degrees and is
    // scaled by 5.
    const float degrees = drag ? std::atan2(reach.y, reach.x) * 180.0f / std::numbers::pi_v<float> : 0.0f;
    const float stretch = drag ? length : 1.0f;
    anchor->transform().set_position(from);
    anchor->transform().set_local_rotation(degrees);
    anchor->transform().set_local_scale({stretch, stretch, 1.0f});
    // Cancels the anchor's turn and scale, so this child stays upright and at its normal size: in
    // the same example, -53 degrees and 0.2.
    if (engine::SceneObject* upright = anchor->transform().find("slide/upright")) {
        upright->transform().set_local_rotation(-degrees);
        upright->transform().set_local_scale({1.0f / stretch, 1.0f / stretch, 1.0f});
    }
}

void GuideController::update_guide() {
    place_hint();
    if (engine::Animator* hints = animatiom_player.get()) {
        // Closing the guide disables the animator, so it is enabled again before a state is
        // played.
        hints->set_enabled(true);
        if (const std::string* state = entry_of(animation_name, guide_step)) {
            hints->play(*state);
        } else {
            world().log().error("tutorial step " + std::to_string(guide_step) + " has no hint state");
        }
    }
    // In the occupation mode the next advance waits until a caller or a hint
    // clip's event allows it; the line mode's callers advance at will.
    if (player_data().chapter_type == 0) can_touch = false;
}

void GuideController::active_touch() {
    can_touch = true;
}

void GuideController::on_guide_step_add(bool hand) {
    engine::Log& log = world().log();
    log.info("a");
    log.info(std::string("touch") + (can_touch ? "True" : "False"));
    if (!can_touch) return;
    log.info("c");
    // A guide that is not automatic moves on only when the caller passes hand as true; any other
    // call closes it.
    if (!auto_ && !hand) {
        // Closed for good; instance stays set, so the HUD stays blocked.
        if (engine::Animator* hints = animatiom_player.get()) hints->set_enabled(false);
        object().set_active(false);
        return;
    }
    guide_step += 1;
    object().set_active(true);
    // With all_guide 3, steps 0, 1 and 2 are shown and reaching 3 ends the tutorial; calls after
    // that stop here.
    if (guide_step > all_guide) return;
    if (guide_step < all_guide) {
        update_guide();
        return;
    }
    // Lifts the HUD's block even when remove_self is false and the object stays.
    if (instance == this) instance = nullptr;
    if (remove_self) world().destroy(object());
}

bool GuideController::on_message(std::string_view name) {
    static constexpr std::array<NamedHandler<GuideController>, 3> kHandlers{{
        {"active_touch", &GuideController::active_touch},
        {"update_guide", &GuideController::update_guide},
        {"animation_check", &GuideController::animation_check},
    }};
    // Kept out of the table because it takes an argument; a message always counts as not by hand.
    if (name == "on_guide_step_add") {
        on_guide_step_add(false);
        return true;
    }
    return call_named_handler(*this, name, kHandlers);
}

void GuideController::remap_references(const engine::CloneMap& map) {
    map.remap(animatiom_player);
    map.remap(tiled);
    map.remap(power);
    map.remap(hint);
}

}  // namespace Quillon

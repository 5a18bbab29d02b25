/*
 * Leads the player through a list of menu buttons, one step at a time. next_step advances the
 * counter and starts show_step_later, which dresses the copy as that step's target; past the last
 * target it records completion and starts remove_later. Pressing the copy runs the target's calls
 * and then the copy's own, which lead back to next_step through on_click_chid.
 */
#include "game/menus/main_guide_helper.h"

#include <array>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/services/component_calls.h"

namespace Quillon {

void MainGuideHelper::start() {
    next_step();
}

void MainGuideHelper::next_step() {
    // step begins at -1, so the call from start makes it 0. With two targets, steps 0 and 1 are
    // shown and the third call, at step 2, ends the guide; an empty list ends it on the first
    // call.
    ++step;
    if (step < static_cast<int>(targets.size())) {
        const auto at = static_cast<std::size_t>(step);
        if (engine::Text* hint = tips.get()) {
            if (at < guide_tips.size()) {
                hint->text = guide_tips[at];
            } else {
                world().log().error("menu guide: no hint for step " + std::to_string(step));
            }
        }
        // The number is passed by value, so the routine keeps the step it was started for even if
        // step moves on before it resumes.
        start_routine(show_step_later(step));
        return;
    }
    PlayerData& data = player_data();
    // MainMenu::start shows the guide only while this flag is false, so it is saved before the
    // object goes.
    data.guide_line_mode = true;
    data.save();
    start_routine(remove_later());
}

engine::Routine MainGuideHelper::show_step_later(int shown_step) {
    // The menu's layout has settled by the next physics step.
    co_await engine::next_physics_step();
    const auto at = static_cast<std::size_t>(shown_step);
    engine::SceneObject* target = targets[at].get();
    engine::SceneObject* copy = chid.get();
    if (target == nullptr || copy == nullptr) {
        world().log().error("menu guide: step " + std::to_string(shown_step) +
                            " lacks its target or its copy");
        co_return;
    }
    const engine::Vec3 where = target->transform().position();
    copy->transform().set_position(where);
    if (engine::SceneObject* pointer = hand.get()) {
        // A step without an entry in hand_offset puts the hand exactly on the target.
        const engine::Vec3 offset = at < hand_offset.size() ? hand_offset[at] : engine::Vec3{};
        pointer->transform().set_position(where + offset);
    }
    auto* target_image = target->get_component<engine::Image>();
    if (auto* image = copy->get_component<engine::Image>(); image != nullptr && target_image != nullptr) {
        image->sprite = target_image->sprite;
        image->set_native_size();
    }
    // The copy says what the real button says (the mode buttons carry their name as a text).
    if (engine::SceneObject* copy_label = copy->transform().find("label")) {
        const engine::SceneObject* target_label = target->transform().find("label");
        const auto* target_text = target_label ? target_label->get_component<engine::Text>() : nullptr;
        auto* copy_text = copy_label->get_component<engine::Text>();
        // A target without a label text empties the copy's label, which would otherwise keep the
        // words of the step before.
        if (copy_text != nullptr) copy_text->text = target_text ? target_text->text : std::string();
        if (target_label != nullptr)
            copy_label->transform().set_local_position(target_label->transform().local_position());
    }
    if (shown_step == 1) {
        copy->transform().set_local_scale(engine::Vec3{1.7f, 1.7f, 1.0f});
        if (engine::SceneObject* level = copy->transform().find("level")) level->set_active(true);
    }
    auto* target_button = target->get_component<engine::Button>();
    if (auto* button = copy->get_component<engine::Button>(); button != nullptr && target_button != nullptr) {
        // The copy does what the real button does, then moves the guide on
        // through its own wiring.
        if (!chid_calls_kept_) {
            chid_calls_ = button->calls;
            chid_calls_kept_ = true;
        }
        button->calls = target_button->calls;
        button->calls.insert(button->calls.end(), chid_calls_.begin(), chid_calls_.end());
    }
}

engine::Routine MainGuideHelper::remove_later() {
    co_await engine::next_physics_step();
    world().destroy_immediate(object());
}

void MainGuideHelper::on_click_chid() {
    next_step();
}

bool MainGuideHelper::on_message(std::string_view name) {
    static constexpr std::array<NamedHandler<MainGuideHelper>, 2> kHandlers{{
        {"next_step", &MainGuideHelper::next_step},
        {"on_click_chid", &MainGuideHelper::on_click_chid},
    }};
    return call_named_handler(*this, name, kHandlers);
}

void MainGuideHelper::remap_references(const engine::CloneMap& map) {
    map.remap_all(targets);
    map.remap(chid);
    map.remap(tips);
    map.remap(hand);
}

}  // namespace Quillon

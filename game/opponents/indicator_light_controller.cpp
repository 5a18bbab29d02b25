/*
 * Moves a rope in and out of a light: on_click_me gives it up, while choice_me_be_new_light and
 * no_choice_new_light both take it in through hold. The line reference and we_have_line change
 * together on these paths, and the resting picture follows the flag, so reset_meself can undo the
 * temporary drag pictures.
 */
#include "game/opponents/indicator_light_controller.h"

#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/opponents/line_controller.h"

namespace Quillon {

void IndicatorLightController::start() {
    reset_meself();
}

LineController* IndicatorLightController::on_click_me(engine::Vec3 start_location) {
    LineController* rope = line.get();
    if (rope == nullptr) return nullptr;
    // Runs while the rope still lists this light as an end, which is how change_papa finds the
    // opposite one.
    rope->change_papa(*this, start_location);
    we_have_line = false;
    line = nullptr;
    show_picture(kEmpty);
    return rope;
}

void IndicatorLightController::show_we_can_get_line(bool show_ffffff) {
    show_picture(kSelected);
    show_highlight(show_ffffff);
}

void IndicatorLightController::show_we_have_line_early() {
    show_picture(kRefused);
}

void IndicatorLightController::reset_meself() {
    show_highlight(false);
    show_picture(we_have_line ? kHeld : kEmpty);
}

bool IndicatorLightController::choice_me_be_new_light(LineController& m_line) {
    // A refusal changes nothing, so the caller still has to place the rope.
    if (we_have_line || m_line.touch_anything) return false;
    hold(m_line, true);
    return true;
}

void IndicatorLightController::no_choice_new_light(LineController& m_line) {
    hold(m_line, false);
}

void IndicatorLightController::hold(LineController& m_line, bool new_end) {
    line = &m_line;
    // Must precede reset_meself, which picks the held or empty picture from this flag.
    we_have_line = true;
    // Null when the rope is taken back, which leaves its recorded ends as they were.
    m_line.update_line(transform().position(), new_end ? this : nullptr);
    reset_meself();
}

void IndicatorLightController::show_picture(std::size_t index) {
    if (engine::SpriteRenderer* renderer = sprite.get()) renderer->sprite = frams[index];
}

void IndicatorLightController::show_highlight(bool shown) {
    if (engine::SceneObject* highlight = ffffffffffffffffffffffffffffffffffffffffffffff.get())
        highlight->set_active(shown);
}

void IndicatorLightController::remap_references(const engine::CloneMap& map) {
    map.remap(line);
    map.remap(sprite);
    map.remap(ffffffffffffffffffffffffffffffffffffffffffffff);
}

}  // namespace Quillon

#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class SpriteRenderer;
}

namespace Quillon {

class LineController;

// A light of the line mode's rope puzzle; it holds at most one rope. The
// player picks a rope up by pressing one of its end lights and lays it on an
// empty light by releasing over it.
class IndicatorLightController : public engine::ComponentOf<IndicatorLightController> {
  public:
    // The pictures by state.
    static constexpr std::size_t kHeld = 0;      // holds a rope
    static constexpr std::size_t kRefused = 1;   // holds a rope and a dragged rope is over it
    static constexpr std::size_t kEmpty = 2;     // holds no rope
    static constexpr std::size_t kSelected = 3;  // the pressed light, or an empty light under a dragged rope

    bool we_have_line = false;
    engine::Ref<LineController> line;
    std::array<std::string, 4> frams;
    engine::Ref<engine::SpriteRenderer> sprite;
    // The highlight, shown while the light is a target.
    engine::ObjectRef ffffffffffffffffffffffffffffffffffffffffffffff;

    template <class V>
    void visit_fields(V& v) {
        v("we_have_line", we_have_line);
        v("line", line);
        v("frams", frams);
        v("sprite", sprite);
        v("ffffffffffffffffffffffffffffffffffffffffffffff", ffffffffffffffffffffffffffffffffffffffffffffff);
    }

    // Hands the held rope over for dragging, its other end becoming the
    // rope's origin; the light is empty afterwards. Null when the light holds
    // no rope.
    LineController* on_click_me(engine::Vec3 start_location);
    void show_we_can_get_line(bool show_ffffff);
    void show_we_have_line_early();
    // Hides the highlight and shows whether the light holds a rope.
    void reset_meself();
    // Takes the dragged rope unless the light holds one already or the rope
    // lies across someone; returns whether it did.
    bool choice_me_be_new_light(LineController& m_line);
    // The start light takes the dragged rope back.
    void no_choice_new_light(LineController& m_line);

  private:
    void start() override;
    void remap_references(const engine::CloneMap& map) override;

    void show_picture(std::size_t index);
    void show_highlight(bool shown);
    // Lays `m_line` from its fixed end to this light.
    void hold(LineController& m_line, bool new_end);
};

}  // namespace Quillon

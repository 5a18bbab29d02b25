#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace Quillon {

// The boss-fight meter on the HUD (the HUD's `helper`): two bars and two
// numbers, the hero's and the boss's, that run down together from the
// starting powers to what each side keeps, over the hero's attack sequence.
// The values run continuously; the bars and texts show them only at the
// pulses that the meter's animator clips call for (active_update).
class bossFightHelper : public engine::ComponentOf<bossFightHelper> {
  public:
    engine::Ref<engine::Image> own_head;
    engine::Ref<engine::Slider> own_slider;
    engine::Ref<engine::Text> own_com;
    engine::Ref<engine::Image> boss_head;
    engine::Ref<engine::Slider> boss_slider;
    engine::Ref<engine::Text> boss_com;
    // Boss head pictures, indexed by the boss's use_skin.
    std::vector<std::string> boss_frame;
    // Seconds per hero swing as authored; set-up turns it into the run time.
    float time = 0.0f;
    bool is_active = false;
    std::int32_t own_com_step = 0;
    float own_com_zoom = 0.0f;
    std::int32_t boss_com_step = 0;
    float boss_com_zoom = 0.0f;
    float own_full_zoom = 1.0f;
    float boss_full_zoom = 1.0f;
    float own_full_com = 0.0f;
    float boss_full_com = 0.0f;

    // The hero's power, the boss's power and the boss's use_skin (the index
    // into boss_frame); only the first call counts.
    void init_self(int m_com, int boss_power, int boss_type);
    // Starts the run.
    void show_self();
    // The hero's attack sequence ended: the animator goes at the end of the frame.
    void fight_over();

    // Animation events of the meter's clips.
    void active_update();
    void play_animation();
    void destroy_animation_slider();

    template <class V>
    void visit_fields(V& v) {
        v("own_head", own_head);
        v("own_slider", own_slider);
        v("own_com", own_com);
        v("boss_head", boss_head);
        v("boss_slider", boss_slider);
        v("boss_com", boss_com);
        v("boss_frame", boss_frame);
        v("time", time);
    }

  private:
    void start() override;
    void update() override;
    bool on_message(std::string_view name) override;
    void remap_references(const engine::CloneMap& map) override;

    engine::Routine cancel_update();
    void show_values();

    bool is_init_self = false;
};

// On each bar of the meter: lets an animation event remove the bar's own animator.
class bossFightSliderHelper : public engine::ComponentOf<bossFightSliderHelper> {
  public:
    void destroy_animator();

  private:
    bool on_message(std::string_view name) override;
};

}  // namespace Quillon

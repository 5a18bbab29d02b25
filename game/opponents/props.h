#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/data/enums.h"

namespace engine {
class BoxCollider;
class Figure;
class SpriteRenderer;
class TextLabel;
}  // namespace engine

namespace Quillon {

// A thing the hero picks up on a checkpoint (default mode) or touches on its
// route (line mode): a boost, a trap, the weakening sword or a switch lever.
// This component shows the prop and reacts to being taken; what the prop
// does to the hero is the hero's side.
class Props : public engine::ComponentOf<Props> {
  public:
    PropType prop_type = PropType::DOUBLE;
    std::int32_t double_zoom = 0;
    std::int32_t increase_zoom = 0;
    std::int32_t trap_zoom = 0;
    std::int32_t weaken_zoom = 0;
    // Picture of a TRAPINCREASE prop; frams[0] intact, frams[1] broken.
    engine::Ref<engine::SpriteRenderer> sprite;
    std::vector<std::string> frams;
    engine::Ref<engine::Figure> animation_player;
    engine::Ref<engine::TextLabel> text;
    engine::Ref<engine::BoxCollider> m_box;

    void init_self();
    // The prop was taken in the default mode (the checkpoint's remove_prop),
    // after the hero applied its effect.
    void update_m_sflf();

    template <class V>
    void visit_fields(V& v) {
        v("prop_type", prop_type);
        v("double_zoom", double_zoom);
        v("increase_zoom", increase_zoom);
        v("trap_zoom", trap_zoom);
        v("weaken_zoom", weaken_zoom);
        v("sprite", sprite);
        v("frams", frams);
        v("animation_player", animation_player);
        v("text", text);
        v("m_box", m_box);
    }

  private:
    void start() override;
    void on_attached() override;
    void remap_references(const engine::CloneMap& map) override;
    // Line mode: the hero touched the prop on its route.
    void on_trigger_enter(const engine::Contact& contact) override;

    // What taking (or, in the line mode, touching) does to the prop itself.
    void react_to_taking();
    void on_bomb_finished();
    void on_lever_pulled();
    // Subscribes `handler` to the figure's completion; the handler unsubscribes first.
    void listen_once(void (Props::*handler)());
    void stop_listening();
    void play(const std::string& animation_name);
    void set_label(const std::string& label);
    void hide_label();
    void show_picture(std::size_t index);

    // False once a TRAPINCREASE prop has been sprung in the line mode.
    bool is_active = true;
    std::uint64_t finish_subscription_ = 0;
};

}  // namespace Quillon

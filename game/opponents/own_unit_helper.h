#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/data/enums.h"

namespace engine {
class BoxCollider;
class Figure;
class TextLabel;
}  // namespace engine

namespace Quillon {

// A captive unit: a soldier the hero frees for power and a place in the
// squad, or the princess whose rescue wins the level. The hero removes a
// freed soldier; the princess stays and celebrates.
class OwnUnitHelper : public engine::ComponentOf<OwnUnitHelper> {
  public:
    OwnUnitType own_type = OwnUnitType::SOLDIER;
    // Power that freeing a captive soldier gives the hero.
    std::int32_t own_increase_zoom = 0;
    engine::Ref<engine::Figure> animation_player;
    // The label; its parent object is the label plate.
    engine::Ref<engine::TextLabel> text;
    engine::Ref<engine::BoxCollider> m_box;
    // The princess's celebration has finished its first pass.
    bool is_save_me = false;

    void init_self();
    // The hero has reached the princess.
    void celebrate_save_my_ass();

    template <class V>
    void visit_fields(V& v) {
        v("own_type", own_type);
        v("own_increase_zoom", own_increase_zoom);
        v("animation_player", animation_player);
        v("text", text);
        v("m_box", m_box);
    }

  private:
    void start() override;
    void on_attached() override;
    void remap_references(const engine::CloneMap& map) override;
    // Line mode: the hero touched the captive on its route.
    void on_trigger_enter(const engine::Contact& contact) override;
    void on_celebration_pass();

    // True once freed by touch in the line mode.
    bool is_active = false;
    std::uint64_t celebrate_subscription_ = 0;
};

}  // namespace Quillon

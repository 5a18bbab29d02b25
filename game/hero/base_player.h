#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Figure;
}

namespace Quillon {

// What the hero and each of its soldiers share: a skeletal figure, the idle
// flag with its turning routine, and the base scale that gives the facing
// (local scale (+-scale_zoom, scale_zoom, 1)).
class BasePlayer : public engine::Component {
  public:
    BasePlayer() = default;
    // A clone gets its own idle routine when it starts idling; it must never
    // hold (and later stop) the routine of the figure it was copied from.
    BasePlayer(const BasePlayer& other)
        : engine::Component(other),
          animation_player(other.animation_player),
          standby(other.standby),
          scale_zoom(other.scale_zoom) {}

    engine::Ref<engine::Figure> animation_player;
    bool standby = true;
    engine::RoutineHandle m_line;
    float scale_zoom = 1.0f;

    // In the game's slot order; the base versions do nothing.
    virtual void play_animation_loop(const std::string& animation_name);
    virtual void play_animation(const std::string& animation_name, bool game);
    virtual void init_self();
    virtual void update_skin();

    template <class V>
    void visit_fields(V& v) {
        v("animation_player", animation_player);
        v("scale_zoom", scale_zoom);
    }

  protected:
    void remap_references(const engine::CloneMap& map) override;

    // Sets the figure's facing: +x looks towards greater world x.
    void face(bool positive_x);
    bool faces_positive_x() const;
};

}  // namespace Quillon

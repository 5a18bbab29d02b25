#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class BoxCollider;
class SpriteRenderer;
}  // namespace engine

namespace Quillon {

class IndicatorLightController;

// A rope of the line mode, stretched between two lights. Its origin (the
// object's position) is at one end; the picture and the trigger box run from
// there along the local +x axis, so the rope is its origin, its rotation
// about z and its length. Ropes are obstacles of the path-finding grid.
class LineController : public engine::ComponentOf<LineController> {
  public:
    // The two end lights; learnt from the first contacts when the level
    // starts, updated when the rope is laid on a new light.
    std::array<engine::Ref<IndicatorLightController>, 2> touch_collider;
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::BoxCollider> colliders;

  private:
    // The rope's thickness: the picture's drawn height when the rope was created.
    float m_h = 0.0f;

  public:
    // The rope lies across the hero, an enemy, a prop or a captive.
    bool touch_anything = false;
    // During a drag: the end that stays fixed.
    engine::Ref<IndicatorLightController> out_light;

    template <class V>
    void visit_fields(V& v) {
        v("sprite", sprite);
        v("colliders", colliders);
    }

    // Makes the end opposite `new_papa` the rope's origin, turned round so
    // that the rope still lies where it did until it is stretched anew.
    void change_papa(IndicatorLightController& new_papa, engine::Vec3 start_location);
    // Stretches the rope from its origin to `now_location`; a given
    // `new_papa` replaces the start light among the rope's ends.
    void update_line(engine::Vec3 now_location, IndicatorLightController* new_papa);

  private:
    void awake() override;
    void on_trigger_enter(const engine::Contact& contact) override;
    void on_trigger_exit(const engine::Contact& contact) override;
    void remap_references(const engine::CloneMap& map) override;

    // Fills the first empty end slot with a light that holds this rope.
    void learn_end(IndicatorLightController& light);
    void show_blocked();

    // What the rope lies across now (the hero, enemies, props, captives),
    // so that leaving one of two keeps it blocked.
    std::vector<engine::ObjectRef> blockers_;
};

// The rotation about z, in degrees in (0, 360], of a rope from `origin` with
// its loose end at `to`: 360 straight right, 90 up, 180 left, 270 down.
// Undefined when the two points coincide.
float rope_angle(engine::Vec3 origin, engine::Vec3 to);

}  // namespace Quillon

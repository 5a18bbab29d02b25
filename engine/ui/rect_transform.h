#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// The size of a UI element, in canvas units (1080 x 1920 reference pixels).
// Its placement is the object's ordinary Transform: local position relative
// to the parent, at the element's pivot.
class RectTransform : public ComponentOf<RectTransform> {
  public:
    Vec2 size{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};  // 0,0 lower left; 1,1 upper right

    template <class V>
    void visit_fields(V& v) {
        v("width", size.x);
        v("height", size.y);
        v("pivot_x", pivot.x);
        v("pivot_y", pivot.y);
    }
};

}  // namespace engine

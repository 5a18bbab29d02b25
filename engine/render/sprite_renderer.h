#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class SpriteDrawMode { simple, sliced, tiled };

// A picture in the world, placed on its object at its pivot (centred by
// default). Depth comes from the object's world z (smaller z is drawn in
// front), then sorting_order.
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
  public:
    std::string sprite;  // sprite name; empty draws nothing
    Color color;         // tint, multiplied with the picture
    SpriteDrawMode draw_mode = SpriteDrawMode::simple;
    // The drawn size in world units for sliced and tiled drawing (tiled
    // repeats the picture at its native size to fill it); simple drawing
    // uses the picture's own size times the object's scale.
    Vec2 size{1.0f, 1.0f};
    bool flip_x = false;
    bool flip_y = false;
    int sorting_order = 0;
    // The point of the drawn area that sits on the object: 0,0 its lower left,
    // 1,1 its upper right. A rope pivots on its left middle, so that it runs
    // from its object along +x however long it is drawn.
    Vec2 pivot{0.5f, 0.5f};

    template <class V>
    void visit_fields(V& v) {
        v("sprite", sprite);
        v("color", color);
        v("draw_mode", draw_mode);
        v("size", size);
        v("flip_x", flip_x);
        v("flip_y", flip_y);
        v("sorting_order", sorting_order);
        v("pivot", pivot);
    }
};

}  // namespace engine

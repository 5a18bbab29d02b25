#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/text.h"

namespace engine {

// A text drawn in the world at its object (power numbers over figures,
// pop-ups). UI texts on a canvas are engine::Text instead.
class TextLabel : public ComponentOf<TextLabel> {
  public:
    std::string text;
    Color color;
    float character_size = 0.25f;  // world units per line
    int sorting_order = 0;

    template <class V>
    void visit_fields(V& v) {
        v("text", text);
        v("color", color);
        v("character_size", character_size);
        v("sorting_order", sorting_order);
    }

  private:
    void on_attached() override { world().service<TextComponents>().add(*this); }
};

}  // namespace engine

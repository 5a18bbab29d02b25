#pragma once

#include "engine/core/component.h"

namespace engine {

// Fades an object and everything below it as one: renderers multiply the
// alphas of the fade groups above a widget into its own. Animators drive it
// through their alpha tracks.
class FadeGroup : public ComponentOf<FadeGroup> {
  public:
    float alpha = 1.0f;

    template <class V>
    void visit_fields(V& v) {
        v("alpha", alpha);
    }
};

}  // namespace engine

#pragma once

#include "engine/core/component.h"

namespace Quillon {

// Drew a depth guide line in the scene editor; no behaviour at run time. The
// fields are kept so that scenes that set them still load.
class IndexHelper : public engine::ComponentOf<IndexHelper> {
  public:
    float m_floorHeight = 0.0f;
    float m_spriteLowerBound = 0.0f;
    float m_spriteHalfWidth = 0.0f;
    float m_tan30 = 0.72654253f;

    template <class V>
    void visit_fields(V& v) {
        v("m_floorHeight", m_floorHeight);
        v("m_spriteLowerBound", m_spriteLowerBound);
        v("m_spriteHalfWidth", m_spriteHalfWidth);
    }
};

}  // namespace Quillon

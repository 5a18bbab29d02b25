#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace Quillon {

// Holds an object that stands in the upper half of the world at a fixed depth.
class AutoZindexHelper : public engine::ComponentOf<AutoZindexHelper> {
  public:
    std::int32_t default_index = 0;

    template <class V>
    void visit_fields(V& v) {
        v("default_index", default_index);
    }

  private:
    void update() override;
};

}  // namespace Quillon

#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace Quillon {

class DecorateHelperTree;

// A decoration spot: two physics steps after the start it either dresses
// itself from the level's season (7 chances in 10) or stays empty.
class DecorateHelper : public engine::ComponentOf<DecorateHelper> {
  public:
    engine::Ref<DecorateHelperTree> tree;

    template <class V>
    void visit_fields(V& v) {
        v("tree", tree);
    }

    engine::Routine init_self();

  private:
    void start() override;
    void remap_references(const engine::CloneMap& map) override;
};

}  // namespace Quillon

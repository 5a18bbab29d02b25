#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace Quillon {

class DecorateHelperTree;

// A decoration spot: two physics steps after the start it either dresses
// itself from the level's season (7 chances in 10) or stays empty. A
// dressed spot's depth follows its height, `depth` + y * `depth_per_height`,
// so that lower spots stand in front of higher ones.
class DecorateHelper : public engine::ComponentOf<DecorateHelper> {
  public:
    engine::Ref<DecorateHelperTree> tree;
    float depth = -7.0f;
    float depth_per_height = 1.0f;

    template <class V>
    void visit_fields(V& v) {
        v("tree", tree);
        v("depth", depth);
        v("depth_per_height", depth_per_height);
    }

    engine::Routine init_self();

  private:
    void start() override;
    void remap_references(const engine::CloneMap& map) override;
};

}  // namespace Quillon

#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class SpriteRenderer;
}

namespace Quillon {

// The pictures of one decoration spot: a tree, a tuft of grass and a stone,
// each shown or not at random and drawn from the level's season.
class DecorateHelperTree : public engine::ComponentOf<DecorateHelperTree> {
  public:
    std::vector<std::string> spring_tree, spring_grass, spring_stone;
    std::vector<std::string> summer_tree, summer_grass, summer_stone;
    std::vector<std::string> autumn_tree, autumn_grass, autumn_stone;
    std::vector<std::string> winter_tree, winter_grass, winter_stone;
    engine::Ref<engine::SpriteRenderer> tree;
    engine::Ref<engine::SpriteRenderer> grass;
    engine::Ref<engine::SpriteRenderer> stone;

    template <class V>
    void visit_fields(V& v) {
        v("spring_tree", spring_tree);
        v("spring_grass", spring_grass);
        v("spring_stone", spring_stone);
        v("summer_tree", summer_tree);
        v("summer_grass", summer_grass);
        v("summer_stone", summer_stone);
        v("autumn_tree", autumn_tree);
        v("autumn_grass", autumn_grass);
        v("autumn_stone", autumn_stone);
        v("winter_tree", winter_tree);
        v("winter_grass", winter_grass);
        v("winter_stone", winter_stone);
        v("tree", tree);
        v("grass", grass);
        v("stone", stone);
    }

    // Decides stone, grass and tree, in that order.
    void active_tree();
    // Hides the whole spot.
    void cancel_tree();

  private:
    void remap_references(const engine::CloneMap& map) override;
    // Hides the part (6 chances in 10) or gives it a picture of the season.
    void dress(engine::SpriteRenderer* renderer, const std::vector<std::string>* pictures);
};

}  // namespace Quillon

/*
 * Dresses a decoration with random pictures that suit the level's season. active_tree chooses a
 * list for each part and hands it to dress, which either hides the part or swaps its sprite, while
 * cancel_tree switches off the whole object. The season is read at the moment of the call, so the
 * level must have set it by then.
 */
#include "game/level/decorate_helper_tree.h"

#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world/world.h"
#include "game/level/game_controller.h"
#include "game/level/level_context.h"

namespace Quillon {

namespace {

// The values are column numbers in `lists`, so both orders must change together.
enum class Part { tree, grass, stone };

}  // namespace

void DecorateHelperTree::remap_references(const engine::CloneMap& map) {
    map.remap(tree);
    map.remap(grass);
    map.remap(stone);
}

void DecorateHelperTree::active_tree() {
    const GameController* level = level_context::level();
    // Without a level, -1 makes pictures_of return null for each part.
    const int season_index = level != nullptr ? to_int(level->season_type) : -1;
    // The lists of each season, in the order tree, grass, stone.
    const std::vector<std::string>* lists[4][3] = {
        {&spring_tree, &spring_grass, &spring_stone},
        {&summer_tree, &summer_grass, &summer_stone},
        {&autumn_tree, &autumn_grass, &autumn_stone},
        {&winter_tree, &winter_grass, &winter_stone},
    };
    const auto pictures_of = [&](Part part) -> const std::vector<std::string>* {
        if (season_index < 0 || season_index > 3) return nullptr;
        return lists[season_index][static_cast<int>(part)];
    };
    dress(stone.get(), pictures_of(Part::stone));
    dress(grass.get(), pictures_of(Part::grass));
    dress(tree.get(), pictures_of(Part::tree));
}

void DecorateHelperTree::dress(engine::SpriteRenderer* renderer, const std::vector<std::string>* pictures) {
    // The upper bound is exclusive, so 0 to 5 out of 0 to 9 hide the part, 6 chances in 10.
    const bool hidden = world().random().range(0, 10) < 6;
    if (renderer == nullptr) return;
    if (hidden) {
        renderer->object().set_active(false);
        return;
    }
    // A season outside 0-3, or one without pictures, leaves the part as authored.
    if (pictures == nullptr || pictures->empty()) return;
    // Three pictures give a pick of 0 to 2, which stays within the list.
    const int pick = world().random().range(0, static_cast<int>(pictures->size()));
    renderer->sprite = (*pictures)[static_cast<std::size_t>(pick)];
}

void DecorateHelperTree::cancel_tree() {
    object().set_active(false);
}

}  // namespace Quillon

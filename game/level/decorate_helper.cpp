#include "game/level/decorate_helper.h"

#include "engine/core/scene_object.h"
#include "engine/world/world.h"
#include "game/level/decorate_helper_tree.h"

namespace Quillon {

void DecorateHelper::start() {
    start_routine(init_self());
}

void DecorateHelper::remap_references(const engine::CloneMap& map) {
    map.remap(tree);
}

engine::Routine DecorateHelper::init_self() {
    // Two physics steps: the level controller has set the season up by then.
    co_await engine::next_physics_step();
    co_await engine::next_physics_step();
    DecorateHelperTree* pictures = tree.get();
    if (world().random().range(0, 10) > 2) {
        const engine::Vec3 p = transform().position();
        // Lower spots stand in front: depth follows height.
        transform().set_position({p.x, p.y, depth + p.y * depth_per_height});
        if (pictures != nullptr) pictures->active_tree();
    } else if (pictures != nullptr) {
        pictures->cancel_tree();
    }
}

}  // namespace Quillon

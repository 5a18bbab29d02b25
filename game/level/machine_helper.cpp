/*
 * Finds the road a machine belongs to, links the two, and gives derived machines the road's width
 * and a way to notify the hero. road_width reads papa, so it yields 0 until papa is set.
 */
#include "game/level/machine_helper.h"

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "game/hero/player_controller.h"
#include "game/level/land_road.h"
#include "game/level/level_context.h"

namespace Quillon {

void MachineHelper::awake() {
    // A papa that is already set is kept, and the road's `machine` is then left as it is.
    if (papa) return;
    papa = grandparent_road();
    if (LandRoad* road = papa.get()) road->machine = this;
}

void MachineHelper::remap_references(const engine::CloneMap& map) {
    map.remap(papa);
}

LandRoad* MachineHelper::grandparent_road() const {
    const engine::SceneObject* parent = object().transform().parent();
    const engine::SceneObject* grandparent = parent != nullptr ? parent->transform().parent() : nullptr;
    return grandparent != nullptr ? grandparent->get_component<LandRoad>() : nullptr;
}

float MachineHelper::road_width() const {
    const LandRoad* road = papa.get();
    return road != nullptr ? road->width() : 0.0f;
}

void MachineHelper::let_hero_occupy() const {
    if (PlayerController* hero = level_context::hero()) hero->occupy_check_point(false);
}

}  // namespace Quillon

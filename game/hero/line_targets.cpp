/*
 * Sorts the map's items by the plate they carry and narrows a planned route to the kind that goes
 * first. Both sorting functions go through target_list_of and yield child indexes, so a result
 * holds only for the child order it was taken from. Neither leaves out traps: is_trap is a
 * separate test.
 */
#include "game/hero/line_targets.h"

#include "engine/core/scene_object.h"
#include "game/opponents/props.h"
#include "game/opponents/type_indication_plate.h"

namespace Quillon {

// The hero's own plate and a value outside the enumeration both end at -1, so a caller must test
// the result before using it as an index.
int target_list_of(Indication_plate_type type) {
    switch (type) {
        case Indication_plate_type::ENEMY:
            return 0;
        case Indication_plate_type::OWN:
            return 1;
        case Indication_plate_type::PROP:
            return 2;
        case Indication_plate_type::PLAYER:
            break;
    }
    return -1;
}

bool is_trap(const engine::SceneObject& item) {
    const auto* plate = item.get_component<TypeIndicationPlate>();
    if (plate == nullptr || plate->type != Indication_plate_type::PROP) return false;
    const Props* prop = item.get_component<Props>();
    return prop != nullptr &&
           (prop->prop_type == PropType::TRAPDOUBLE || prop->prop_type == PropType::TRAPINCREASE);
}

TargetLists sort_targets(const engine::SceneObject& items) {
    TargetLists lists;
    for (int i = 0; i < items.transform().child_count(); ++i) {
        const engine::SceneObject* child = items.transform().child(i);
        const auto* plate = child != nullptr ? child->get_component<TypeIndicationPlate>() : nullptr;
        // A skipped child still uses up its index: an enemy, a bare object and a prop give [0], []
        // and [2].
        if (plate == nullptr) continue;
        if (const int list = target_list_of(plate->type); list >= 0) {
            lists[static_cast<std::size_t>(list)].push_back(i);
        }
    }
    return lists;
}

TargetLists route_targets(const std::vector<engine::ObjectRef>& children,
                          const std::vector<std::int32_t>& reachable) {
    TargetLists lists;
    for (std::size_t kind = 0; kind < lists.size(); ++kind) {
        for (std::int32_t index : reachable) {
            // An index past the end, or one whose object is gone, becomes nullptr and is skipped.
            const engine::SceneObject* item = index >= 0 && static_cast<std::size_t>(index) < children.size()
                                                  ? children[static_cast<std::size_t>(index)].get()
                                                  : nullptr;
            const auto* plate = item != nullptr ? item->get_component<TypeIndicationPlate>() : nullptr;
            if (plate != nullptr && target_list_of(plate->type) == static_cast<int>(kind)) {
                lists[kind].push_back(index);
            }
        }
        // With enemy 2 and prop 4 reachable the result is [2], [] and []; without the enemy it is
        // [], [] and [4].
        if (kind == 0 && !lists[0].empty()) break;
    }
    return lists;
}

std::string index_list(const std::vector<std::int32_t>& indexes) {
    std::string text = "[";
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(indexes[i]);
    }
    return text + "]";
}

}  // namespace Quillon

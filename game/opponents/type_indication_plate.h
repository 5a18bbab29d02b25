#pragma once

#include "engine/core/component.h"
#include "game/data/enums.h"

namespace Quillon {

// Tells the hero's route planning what a child of the line-mode "Item"
// object is: an enemy, a captive, a prop or the hero itself.
class TypeIndicationPlate : public engine::ComponentOf<TypeIndicationPlate> {
  public:
    Indication_plate_type type = Indication_plate_type::ENEMY;

    template <class V>
    void visit_fields(V& v) {
        v("type", type);
    }
};

}  // namespace Quillon

#include "game/data/mission_data.h"
#include "game/data/skin_data.h"

// The design tables are prepared by the level designers and never written by
// the game, so the record operations that would create or convert them are
// refused loudly.
namespace Quillon {

void MissionData::init_with_first_time() {
    not_implemented("init_with_first_time");
}
void MissionData::init_with_fire_base() {
    not_implemented("init_with_fire_base");
}
void MissionData::check_date_matching_degree() {
    not_implemented("check_date_matching_degree");
}

void SkinData::init_with_first_time() {
    not_implemented("init_with_first_time");
}
void SkinData::init_with_fire_base() {
    not_implemented("init_with_fire_base");
}
void SkinData::check_date_matching_degree() {
    not_implemented("check_date_matching_degree");
}

}  // namespace Quillon

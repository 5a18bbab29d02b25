#pragma once

#include <vector>

#include "game/data/data_model.h"
#include "game/data/enums.h"

namespace Quillon {

// The mission of every level, one list per mode; the lengths of the lists are
// the numbers of levels. Design data: read only, never saved.
class MissionData : public DataModelOf<MissionData> {
  public:
    std::vector<MissionType> default_mission_data;
    std::vector<MissionType> line_mission_data;

    void init_with_first_time() override;
    void init_with_fire_base() override;
    void check_date_matching_degree() override;
    std::string_view record_name() const override { return "MissionData"; }

    template <class V>
    void visit_fields(V& v) {
        v("default_mission_data", default_mission_data);
        v("line_mission_data", line_mission_data);
    }
};

}  // namespace Quillon

#pragma once

#include <memory>
#include <vector>

#include "game/data/data_model.h"
#include "game/data/records.h"

namespace Quillon {

using SkinList = std::vector<SkinMessage>;

// The skin catalogue in wardrobe order. The list is shared: on the first
// launch the player record takes this very list object as its own.
class SkinData : public DataModelOf<SkinData> {
  public:
    std::shared_ptr<SkinList> skin = std::make_shared<SkinList>();

    void init_with_first_time() override;
    void init_with_fire_base() override;
    void check_date_matching_degree() override;
    std::string_view record_name() const override { return "SkinData"; }

    template <class V>
    void visit_fields(V& v) {
        v("skin", skin);
    }
};

}  // namespace Quillon

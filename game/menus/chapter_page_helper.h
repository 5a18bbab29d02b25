#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Quillon {

// One page of the chapter list: the buttons of up to twelve levels.
class ChapterPageHelper : public engine::ComponentOf<ChapterPageHelper> {
  public:
    engine::ObjectRef item;  // one level button, with ChapterItemHelper

    template <class V>
    void visit_fields(V& v) {
        v("item", item);
    }

    // Fills the page with the buttons of levels 12 * page_id onwards.
    void init_self(int page_id);

  private:
    void remap_references(const engine::CloneMap& map) override;
};

}  // namespace Quillon

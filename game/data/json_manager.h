#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/data/records.h"

namespace Quillon {

// Loads one skin record from a text asset. The game's catalogue is
// SkinData.skin; nothing calls init_self.
class JsonManager : public engine::ComponentOf<JsonManager> {
  public:
    // The text asset, by its path in the content folder: one JSON object with
    // the members of SkinMessage.
    std::string skin_text = "tables/skin_text.json";
    SkinMessage skin_msg;

    // Parses the asset into skin_msg. An asset that cannot be read or does
    // not load is logged and leaves skin_msg as it was.
    void init_self();

    template <class V>
    void visit_fields(V& v) {
        v("skin_text", skin_text);
    }

  private:
    void start() override;
};

}  // namespace Quillon

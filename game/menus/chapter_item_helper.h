#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Text;
}

namespace Quillon {

// One level button of the chapter list; on its object also an Image, a
// Button and an Animator (the current level's animation).
class ChapterItemHelper : public engine::ComponentOf<ChapterItemHelper> {
  public:
    int _index = 0;  // the level, 0-based
    // 0 passed, 1 current, 2 locked.
    std::array<std::string, 3> frams;
    engine::Ref<engine::Text> text;  // the level number, index + 1

    template <class V>
    void visit_fields(V& v) {
        v("_index", _index);
        v("frams", frams);
        v("text", text);
    }

    void init_self(int id);
    void update_self();
    // Starts this level through the main menu.
    void on_click_me();

  private:
    bool on_message(std::string_view name) override;
    void remap_references(const engine::CloneMap& map) override;
};

}  // namespace Quillon

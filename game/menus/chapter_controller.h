#pragma once

#include <limits>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Text;
}

namespace Quillon {

// The chapter list of the main menu: every level of the current mode as a
// numbered button, twelve to a page, with page arrows and a page counter.
class ChapterController : public engine::ComponentOf<ChapterController> {
  public:
    static constexpr int kLevelsPerPage = 12;
    static constexpr int kNoPageChosen = std::numeric_limits<int>::max();

    // The panel of the current main menu; set when it is created.
    static engine::Ref<ChapterController> instance;

    int page_count = 0;
    int choice_page_count = kNoPageChosen;
    engine::ObjectRef page_papa;  // parent of the pages
    engine::Ref<engine::Text> page_count_text;
    engine::ObjectRef page_fab;            // a page, with ChapterPageHelper
    engine::Ref<engine::Text> title_text;  // the ribbon: which mode's levels are listed

    template <class V>
    void visit_fields(V& v) {
        v("page_papa", page_papa);
        v("page_count_text", page_count_text);
        v("page_fab", page_fab);
        v("title_text", title_text);
    }

    // Rebuilds every page for the current mode.
    void update_chapter();
    // Shows the page of the current level.
    void open_chapter();
    void choice_page(int page_id);
    void update_page_count();
    // Names the mode the list shows on its ribbon.
    void update_title();
    void on_click_left();
    void on_click_right();
    void on_click_close();

    static void reset_instance_for_tests() { instance = nullptr; }

  private:
    void awake() override;
    void on_destroy() override;
    bool on_message(std::string_view name) override;
    void remap_references(const engine::CloneMap& map) override;
};

}  // namespace Quillon

#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Quillon {

class SkinLayerHelper;

// One cell of the wardrobe grid: the skin's portrait, its price or unlock
// way, and the action button that buys, unlocks or equips it.
class SkinItem : public engine::ComponentOf<SkinItem> {
  public:
    engine::Ref<SkinLayerHelper> papa;   // the panel
    int index = 0;                       // the skin's index in skinMessage
    engine::ObjectRef check_prompt_box;  // highlight: selected or equipped
    engine::Ref<engine::Text> selling;   // the price in coins
    engine::Ref<engine::Text> title;     // the skin's name
    engine::Ref<engine::Image> head;     // the portrait
    engine::Ref<engine::Image> get_btn;  // the action button
    engine::Ref<engine::Image> back;     // background
    engine::Ref<engine::Image> box;      // frame
    // Action button: 0 equipped, 1 owned (equip), 2 buy with coins, 3 unlock by video.
    std::array<std::string, 4> get_fram;
    // Background: 0 equipped, 1 not owned, 2 owned.
    std::array<std::string, 3> back_fram;
    // Frame: 0 owned, 1 not owned.
    std::array<std::string, 2> box_fram;

    template <class V>
    void visit_fields(V& v) {
        v("papa", papa);
        v("index", index);
        v("check_prompt_box", check_prompt_box);
        v("selling", selling);
        v("title", title);
        v("head", head);
        v("get_btn", get_btn);
        v("back", back);
        v("box", box);
        v("get_fram", get_fram);
        v("back_fram", back_fram);
        v("box_fram", box_fram);
    }

    // Draws the cell. `index` 2147483647 keeps the stored index; a null
    // `papa` keeps the stored panel. Returns whether this is the equipped skin.
    bool init_self(int index, SkinLayerHelper* papa);
    void active_choice();
    void cancel_choice();
    void on_click_me();
    void on_click_get();
    void unlock_skin_success();

  private:
    bool on_message(std::string_view name) override;
    void remap_references(const engine::CloneMap& map) override;
    void show_equipped_look();
};

}  // namespace Quillon

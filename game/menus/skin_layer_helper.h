#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Figure;
class Text;
struct FigureCompletion;
}  // namespace engine

namespace Quillon {

class SkinItem;

// The wardrobe panel of the main menu: every skin of the player's list in a
// grid of three per row, each with its name, a large preview of the hero and
// the player's coins, which pay for the skins sold for coins. Its animator brings
// it in ("skinLayerIn", whose end calls on_layer_in_stage) and takes it out
// ("skinLayerOut").
class SkinLayerHelper : public engine::ComponentOf<SkinLayerHelper> {
  public:
    // "Preview the equipped skin and leave the highlight where it is."
    static constexpr int kEquippedSkin = 2147483647;
    // Height of one grid row, in reference pixels.
    static constexpr float kRowHeight = 340.0f;

    engine::ObjectRef skin_item;           // template of one cell, carrying SkinItem
    engine::ObjectRef skin_count;          // the grid; its children are the cells in list order
    engine::Ref<engine::Figure> player;    // the preview hero (a UI figure)
    engine::Ref<engine::Text> coin_text;   // the coin total
    std::vector<std::string> skin_titles;  // the name shown under each skin, in list order
    int choice_item = 0;                   // index of the highlighted cell

    template <class V>
    void visit_fields(V& v) {
        v("skin_item", skin_item);
        v("skin_count", skin_count);
        v("player", player);
        v("coin_text", coin_text);
        v("skin_titles", skin_titles);
    }

    void update_layer();
    void update_coin();
    // The name of skin `index`; empty when the panel names none.
    std::string title_of(int index) const;
    void update_model(int index);
    void on_layer_in_stage();
    void on_show_skin_finished(const engine::FigureCompletion& track);
    void on_click_close();

    // The cell of skin `index` in the grid, if there is one.
    SkinItem* cell(int index) const;

  private:
    void start() override;
    bool on_message(std::string_view name) override;
    void remap_references(const engine::CloneMap& map) override;
};

}  // namespace Quillon

/*
 * Builds the wardrobe grid, keeps one cell highlighted and shows the chosen skin on a preview
 * figure. update_layer fills the grid with one clone per skin, and child order then serves as the
 * skin index for cell(). Cells call back into update_model, which moves the highlight held in
 * choice_item, dresses the figure and plays an attack animation. When that ends, the completion
 * callback returns the figure to standby.
 */
#include "game/menus/skin_layer_helper.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/data/quillon.h"
#include "game/menus/skin_item.h"
#include "game/screens/hero_preview.h"
#include "game/services/component_calls.h"

namespace Quillon {

void SkinLayerHelper::start() {
    const PlayerData& data = player_data();
    dress_figure(player.get(), data, data.use_skin);
    if (engine::SceneObject* grid = skin_count.get()) {
        auto* rect = grid->get_component<engine::RectTransform>();
        if (rect == nullptr) rect = &grid->add_component<engine::RectTransform>();
        // A partly filled row counts as a whole one: 7 skins give 3 rows, so a height of 1020.
        const auto rows = std::ceil(static_cast<float>(data.skinMessage->size()) / 3.0f);
        rect->size.y = rows * kRowHeight;
    }
    update_coin();
}

void SkinLayerHelper::update_coin() {
    if (engine::Text* coins = coin_text.get()) coins->text = std::to_string(player_data().coin);
}

std::string SkinLayerHelper::title_of(int index) const {
    if (index < 0 || index >= static_cast<int>(skin_titles.size())) return {};
    return skin_titles[static_cast<std::size_t>(index)];
}

// Old cells must be gone at once, not at the end of the frame: the loop ends on the child count,
// and leftovers would shift every index used by cell().
void SkinLayerHelper::update_layer() {
    engine::SceneObject* grid = skin_count.get();
    engine::SceneObject* cell_template = skin_item.get();
    if (grid == nullptr || cell_template == nullptr) {
        world().log().error("the wardrobe needs its grid and its cell template");
        return;
    }
    // A redraw replaces the cells: the grid's children stay one per skin, in
    // list order, which is how cells are found again by index.
    while (grid->transform().child_count() > 0) world().destroy_immediate(*grid->transform().child(0));
    update_coin();

    const int skins = static_cast<int>(player_data().skinMessage->size());
    for (int i = 0; i < skins; ++i) {
        engine::SceneObject& clone = world().instantiate(*cell_template, grid);
        clone.set_active(true);
        SkinItem* item = clone.get_component<SkinItem>();
        if (item == nullptr) {
            world().log().error("the wardrobe's cell template has no SkinItem");
            // The clone stays in the grid, so later cells keep their index; cell() returns null
            // for this one.
            continue;
        }
        // Only the cell of the equipped skin returns true, so a rebuild puts the highlight back on
        // it, whatever was being previewed.
        if (item->init_self(i, this)) {
            choice_item = i;
            item->active_choice();
        }
    }
}

// Null covers a missing grid, an index outside the children and a child without SkinItem, so
// callers must test the result.
SkinItem* SkinLayerHelper::cell(int index) const {
    engine::SceneObject* grid = skin_count.get();
    if (grid == nullptr || index < 0 || index >= grid->transform().child_count()) return nullptr;
    engine::SceneObject* child = grid->transform().child(index);
    return child != nullptr ? child->get_component<SkinItem>() : nullptr;
}

void SkinLayerHelper::update_model(int index) {
    if (index != kEquippedSkin) {
        // The old highlight goes off before the new one comes on. With the same index twice, the
        // reverse order would leave the cell dark.
        if (SkinItem* old = cell(choice_item)) old->cancel_choice();
        if (SkinItem* chosen = cell(index)) chosen->active_choice();
        choice_item = index;
    }
    const PlayerData& data = player_data();
    engine::Figure* preview = player.get();
    // The highlight has already moved by now, so the grid works without a preview figure.
    if (preview == nullptr) return;
    dress_figure(preview, data, index == kEquippedSkin ? data.use_skin : index);
    play_random(preview, Holder::instance->base_helper.player_attack_animation_name, false);
    preview->subscribe_complete(
        [self = engine::Ref<SkinLayerHelper>(this)](const engine::FigureCompletion& track) {
            if (SkinLayerHelper* panel = self.get()) panel->on_show_skin_finished(track);
        });
}

void SkinLayerHelper::on_layer_in_stage() {
    update_model(kEquippedSkin);
}

void SkinLayerHelper::on_show_skin_finished(const engine::FigureCompletion& track) {
    engine::Figure* preview = player.get();
    if (preview == nullptr) return;
    // Each preview subscribes anew, so the callback removes its own subscription by token;
    // otherwise it would remain for the standby animation started next.
    preview->unsubscribe(track.token);
    play_random(preview, Holder::instance->base_helper.player_standby_animation_name, true);
}

void SkinLayerHelper::on_click_close() {
    play_sound(Quillon::backmain);
}

// on_show_skin_finished is not in the table because it needs the completion's token; it is reached
// through the subscription.
bool SkinLayerHelper::on_message(std::string_view name) {
    static constexpr std::array<NamedHandler<SkinLayerHelper>, 3> kHandlers{{
        {"update_layer", &SkinLayerHelper::update_layer},
        {"on_layer_in_stage", &SkinLayerHelper::on_layer_in_stage},
        {"on_click_close", &SkinLayerHelper::on_click_close},
    }};
    return call_named_handler(*this, name, kHandlers);
}

void SkinLayerHelper::remap_references(const engine::CloneMap& map) {
    map.remap(skin_item);
    map.remap(skin_count);
    map.remap(player);
    map.remap(coin_text);
}

}  // namespace Quillon

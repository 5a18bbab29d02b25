/*
 * Draws one wardrobe cell from the player's skin list and handles the taps on it. Drawing depends
 * on two facts read afresh from the player data: whether the skin is unlocked and whether its
 * index equals use_skin. A tap on the cell only asks the panel for a preview, while the action
 * button equips, buys or starts a video. Both ways of unlocking meet in unlock_skin_success, which
 * runs the button's handler again so that a new skin is equipped at once.
 */
#include "game/menus/skin_item.h"

#include <exception>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/data/quillon.h"
#include "game/menus/dialog_controller.h"
#include "game/menus/main_menu.h"
#include "game/menus/skin_layer_helper.h"
#include "game/services/component_calls.h"

namespace Quillon {
namespace {

void set_sprite(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    if (engine::Image* i = image.get()) i->sprite = sprite;
}

bool bought_with_coins(const SkinMessage& skin) {
    return skin.skin_unlock_type.has_value() && *skin.skin_unlock_type == "coin";
}

}  // namespace

// Safe to call again on a drawn cell, because sprites, price and highlight are all set from the
// current data. The sentinel index and a null panel let a caller redraw without knowing what the
// cell holds.
bool SkinItem::init_self(int new_index, SkinLayerHelper* new_papa) {
    if (new_papa != nullptr) papa = engine::Ref<SkinLayerHelper>(new_papa);
    if (new_index != SkinLayerHelper::kEquippedSkin) index = new_index;
    const PlayerData& data = player_data();
    const SkinList& skins = *data.skinMessage;
    // The stored index may also be out of range, so the check comes after the sentinel is
    // resolved. A failed check leaves the cell's look untouched and returns false.
    if (index < 0 || index >= static_cast<int>(skins.size())) {
        world().log().error("wardrobe cell for skin " + std::to_string(index) + ", but the player has " +
                            std::to_string(skins.size()) + " skins");
        return false;
    }
    const SkinMessage& skin = skins[static_cast<std::size_t>(index)];
    // Highlight and price are switched off first, since only some of the branches below switch
    // them on again.
    if (check_prompt_box) check_prompt_box->set_active(false);
    if (engine::Text* price = selling.get()) price->object().set_active(false);
    if (engine::Text* name = title.get(); name != nullptr && papa.get() != nullptr)
        name->text = papa->title_of(index);

    // The name carries index and ownership: skin 3 gives "head/3_1" when owned and "head/3_0" when
    // not.
    std::string portrait = "head/" + std::to_string(index);
    if (skin.skin_unlock) {
        set_sprite(back, back_fram[2]);
        set_sprite(box, box_fram[0]);
        set_sprite(get_btn, get_fram[1]);
        portrait += "_1";
        // The equipped skin is also an owned one, so this overrides the background and button just
        // set; the frame stays the owned one.
        if (index == data.use_skin) {
            if (check_prompt_box) check_prompt_box->set_active(true);
            set_sprite(back, back_fram[0]);
            set_sprite(get_btn, get_fram[0]);
        }
    } else {
        portrait += "_0";
        set_sprite(back, back_fram[1]);
        set_sprite(box, box_fram[1]);
        if (bought_with_coins(skin)) {
            set_sprite(get_btn, get_fram[2]);
            if (engine::Text* price = selling.get()) {
                price->text = std::to_string(skin.skin_unlock_need);
                price->object().set_active(true);
            }
        } else {
            set_sprite(get_btn, get_fram[3]);
        }
    }
    // The portrait keeps the rectangle of the picture it replaces.
    set_sprite(head, portrait);
    return index == data.use_skin;
}

void SkinItem::active_choice() {
    if (check_prompt_box) check_prompt_box->set_active(true);
}

void SkinItem::cancel_choice() {
    if (check_prompt_box) check_prompt_box->set_active(false);
}

// Looking at a skin needs no ownership: the panel moves the highlight and dresses the preview, and
// use_skin stays as it is.
void SkinItem::on_click_me() {
    play_sound(Quillon::main_click);
    if (SkinLayerHelper* panel = papa.get()) panel->update_model(index);
}

// Sets what init_self would show for an equipped skin, apart from the portrait, price and title.
void SkinItem::show_equipped_look() {
    set_sprite(box, box_fram[0]);
    active_choice();
    set_sprite(back, back_fram[0]);
    set_sprite(get_btn, get_fram[0]);
}

void SkinItem::on_click_get() {
    play_sound(Quillon::main_click);
    PlayerData& data = player_data();
    const SkinList& skins = *data.skinMessage;
    if (index < 0 || index >= static_cast<int>(skins.size())) {
        world().log().error("wardrobe: no skin " + std::to_string(index) + " to get");
        return;
    }
    const SkinMessage& skin = skins[static_cast<std::size_t>(index)];
    if (skin.skin_unlock) {
        if (index == data.use_skin) {
            show_dialog_if_any(world(), "已装备");
            return;
        }
        // The old index must be read before use_skin_now, as the previous cell can't be found
        // afterwards.
        const int old_skin = data.use_skin;
        data.use_skin_now(index);
        try {
            SkinLayerHelper* panel = papa.get();
            SkinItem* old_cell = panel != nullptr ? panel->cell(old_skin) : nullptr;
            if (old_cell == nullptr) throw std::runtime_error("no cell for skin " + std::to_string(old_skin));
            // By now use_skin names the new skin, so this redraw shows the old cell as owned,
            // without highlight.
            old_cell->init_self(SkinLayerHelper::kEquippedSkin, nullptr);
        } catch (const std::exception& e) {
            // A missing old cell is only logged: the skin has already been changed, and this cell,
            // the preview and the menu must still follow.
            world().log().error(std::string("wardrobe: redrawing the cells failed: ") + e.what());
        }
        show_equipped_look();
        if (SkinLayerHelper* panel = papa.get()) panel->update_model(index);
        if (MainController* menu = MainController::instance.get()) menu->update_skin();
        show_dialog_if_any(world(), "装备成功");
        return;
    }
    if (!bought_with_coins(skin)) {
        // Nothing is unlocked at this point; unlock_skin_success is handed over as the reward.
        ads_and_analytics(world()).showVideo(reward_for(*this, &SkinItem::unlock_skin_success));
        return;
    }
    // A price equal to the balance is accepted: 300 coins buy a skin for 300 and leave 0.
    if (data.coin < skin.skin_unlock_need) {
        show_dialog_if_any(world(), "金币不足");
        return;
    }
    // The payment is saved and both coin displays are refreshed before the unlock, whose handler
    // goes on to equip the skin.
    data.coin -= skin.skin_unlock_need;
    data.save();
    if (MainController* menu = MainController::instance.get()) menu->update_coin();
    if (SkinLayerHelper* panel = papa.get()) panel->update_coin();
    unlock_skin_success();
}

// The second pass through on_click_get relies on unlock_skin having set skin_unlock. If the flag
// were still false, a coin skin would be charged again.
void SkinItem::unlock_skin_success() {
    player_data().unlock_skin(index);
    on_click_get();
}

bool SkinItem::on_message(std::string_view name) {
    static constexpr std::array<NamedHandler<SkinItem>, 5> kHandlers{{
        {"active_choice", &SkinItem::active_choice},
        {"cancel_choice", &SkinItem::cancel_choice},
        {"on_click_me", &SkinItem::on_click_me},
        {"on_click_get", &SkinItem::on_click_get},
        {"unlock_skin_success", &SkinItem::unlock_skin_success},
    }};
    return call_named_handler(*this, name, kHandlers);
}

// Each reference field needs a line here, or a cloned cell could keep pointing at the template's
// parts; index and sprite names are plain values.
void SkinItem::remap_references(const engine::CloneMap& map) {
    map.remap(papa);
    map.remap(check_prompt_box);
    map.remap(selling);
    map.remap(title);
    map.remap(head);
    map.remap(get_btn);
    map.remap(back);
    map.remap(box);
}

}  // namespace Quillon

/*
 * Implements the menu once as a template for two concrete classes. start restores the player's
 * record, fills the widgets from it, publishes the instance and subscribes to the hero. From then
 * on button messages change the record or load a level, and each hero completion picks the next
 * animation. The widgets do not follow the record by themselves: code that changes it must call
 * the matching update method. A widget reference that is null is skipped.
 */
#include "game/menus/main_menu.h"

#include <array>
#include <charconv>
#include <string>

#include "engine/core/clone_map.h"
#include "engine/figures/ui_figure.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/data/custom_level.h"
#include "game/data/level_progress.h"
#include "game/data/quillon.h"
#include "game/menus/chapter_controller.h"
#include "game/menus/dialog_controller.h"
#include "game/menus/skin_layer_helper.h"
#include "game/services/ad_manager.h"
#include "game/services/component_calls.h"

namespace Quillon {

engine::Ref<MainController> MainController::instance;
engine::Ref<Main> Main::instance;

namespace {

// Line mode opens once this many occupation-mode levels are passed.
constexpr int kLevelsBeforeLineMode = 10;
// Every fifth completed hero animation is a special move.
constexpr int kSpecialMoveEvery = 5;

void show(const engine::ObjectRef& object, bool shown) {
    if (engine::SceneObject* o = object.get()) o->set_active(shown);
}

}  // namespace

template <class Derived>
void MainMenu<Derived>::start() {
    PlayerData& data = player_data();
    // Back from a custom level: the record as it was before it.
    end_custom_level(data);
    // The updates from here on read the record, so they must come after end_custom_level has put
    // it back.
    update_chapter_btn();
    update_skin();
    if (SkinLayerHelper* wardrobe = skin_layer.get()) wardrobe->update_layer();
    // True from a counter of 10 on, the same bound as in on_click_line_mode; at 9 the guide stays
    // as the scene has it. MainGuideHelper sets guide_line_mode when its last step is done.
    if (!data.guide_line_mode && data.default_chapter_level > kLevelsBeforeLineMode - 1) {
        show(line_mode_guide, true);
    }
    Quillon::instance().restart_num = 0;
    if (!data.remove_ads) {
        AdManager& ads = AdManager::Instance(this->world());
        ads.showBanner(AdManager::Banner_BOTTOM);
        ads.bannerVisible(true);
    }
    if (Holder* holder = Holder::instance.get(); holder != nullptr && holder->m_clip) {
        // Music that is already playing is left alone, so entering the menu does not start the
        // track over.
        if (!holder->m_clip->is_playing()) holder->m_clip->play_music(Quillon::bgm);
    }
    // The cast relies on each menu class passing itself as Derived, as MainController and Main do.
    Derived::instance = static_cast<Derived*>(this);
    // Must stay after update_skin: there hero_token_ is still 0, so that call does not subscribe
    // and the hero ends up with one handler. With the order swapped, update_skin would have to
    // subscribe a second time.
    subscribe_hero();
    update_chapter();
    update_remove_ad_btn();
    update_coin();
}

template <class Derived>
void MainMenu<Derived>::on_destroy() {
    // If another menu of the same class has already started, instance points to it and must be
    // left alone.
    if (Derived::instance.get() == this) Derived::instance = nullptr;
}

template <class Derived>
void MainMenu<Derived>::subscribe_hero() {
    engine::UiFigure* hero = animation_player.get();
    if (hero == nullptr) return;
    // The token also marks that a subscription was made: update_skin compares it with 0 to decide
    // whether to subscribe again.
    hero_token_ = hero->subscribe_complete(
        [self = engine::Ref<Derived>(static_cast<Derived*>(this))](const engine::FigureCompletion& done) {
            if (Derived* menu = self.get()) menu->change_animation(done.track);
        });
}

template <class Derived>
void MainMenu<Derived>::update_skin() {
    engine::UiFigure* hero = animation_player.get();
    if (hero == nullptr) return;
    const PlayerData& data = player_data();
    const SkinList& skins = *data.skinMessage;
    // use_skin comes from the record and is checked before it is used as an index. With five skins
    // 0 to 4 pass, while -1 or 5 leaves the hero's look unchanged.
    if (data.use_skin < 0 || static_cast<std::size_t>(data.use_skin) >= skins.size()) {
        this->world().log().warning("main menu: no skin " + std::to_string(data.use_skin) + " in the record");
        return;
    }
    // Set before reinitialise, which sets the figure up again with this skin.
    hero->set_initial_skin(skins[static_cast<std::size_t>(data.use_skin)].skin_name.value_or(""));
    // Re-initialising drops the figure's subscriptions; without its
    // completion handler the hero would stop after one more animation.
    const bool was_subscribed = hero_token_ != 0;
    hero->reinitialise();
    if (was_subscribed) subscribe_hero();
}

template <class Derived>
void MainMenu<Derived>::update_skin_layer() {
    if (SkinLayerHelper* wardrobe = skin_layer.get()) wardrobe->update_layer();
}

template <class Derived>
void MainMenu<Derived>::update_chapter_btn() {
    const PlayerData& data = player_data();
    if (engine::Image* button = line_btn.get()) {
        // A counter of 9 gives entry 0, a counter of 10 gives entry 1.
        button->sprite = line_btn_fram[data.default_chapter_level < kLevelsBeforeLineMode ? 0 : 1];
    }
    // The two outlines exclude each other; a chapter_type other than 0 or 1 leaves both as they
    // were.
    if (data.chapter_type == 0) {
        show(defaut_btn_outline, true);
        show(line_btn_outline, false);
    } else if (data.chapter_type == 1) {
        show(defaut_btn_outline, false);
        show(line_btn_outline, true);
    }
}

template <class Derived>
void MainMenu<Derived>::update_chapter() {
    PlayerData& data = player_data();
    if (engine::Text* line = chapter_text.get()) {
        // The counter is zero-based, so one is added for display: a counter of 4 in a mode with 30
        // levels reads "5 / 30" after the class's own first word.
        line->text = std::string(Derived::level_line_start) + std::to_string(mode_level_counter(data) + 1) +
                     " / " + std::to_string(mode_progress(data).size());
    }
    // Refreshed together with the level line, so a mode switch needs one call for both.
    if (ChapterController* chapters = ChapterController::instance.get()) chapters->update_chapter();
}

template <class Derived>
void MainMenu<Derived>::update_remove_ad_btn() {
    const Holder* holder = Holder::instance.get();
    const bool offered = holder != nullptr && holder->google;
    // Without a Holder the button is hidden, whatever the record says.
    show(btn_remove_ad, offered && !player_data().remove_ads);
}

template <class Derived>
void MainMenu<Derived>::update_coin() {
    if (engine::Text* coins = coin_text.get()) coins->text = std::to_string(player_data().coin);
}

template <class Derived>
void MainMenu<Derived>::change_animation(int /*track*/) {
    engine::UiFigure* hero = animation_player.get();
    const Holder* holder = Holder::instance.get();
    // Counted before the null checks, so a completion counts even when no animation can be chosen
    // for it.
    ++enter_num;
    if (hero == nullptr || holder == nullptr) return;
    const BaseHelper& names = holder->base_helper;
    engine::Random& random = this->world().random();
    // Completions 1 to 4 lead to a standby animation and the 5th to a special move, then the 10th,
    // the 15th and so on. The animations are played without looping, since it is their completion
    // that brings control back here.
    if (enter_num % kSpecialMoveEvery != 0) {
        hero->play(0, random_name(names.player_standby_animation_name, random), false);
        return;
    }
    const std::array<const std::vector<std::string>*, 3> special_moves{
        &names.player_attack_animation_name,
        &names.player_celebrate_animation_name,
        &names.player_war_success_or_get_item_celebrate_animation_name,
    };
    // The upper bound is exclusive, so r is 0, 1 or 2. The list is drawn first and the name
    // second, so a longer list is not picked more often.
    const int r = random.range(0, 3);
    hero->play(0, random_name(*special_moves[static_cast<std::size_t>(r)], random), false);
}

template <class Derived>
void MainMenu<Derived>::on_click_start() {
    play_sound(Quillon::start);
    const int level = mode_level_counter(player_data());
    // Stored outside the menu before load_level asks for another scene. Here the current mode's
    // counter gives the level, while choice_chapter takes it from its caller.
    Quillon::instance().choice_chapter_id = level;
    load_level(level);
}

template <class Derived>
void MainMenu<Derived>::choice_chapter(int chapter) {
    play_sound(Quillon::start);
    Quillon::instance().choice_chapter_id = chapter;
    load_level(chapter);
}

template <class Derived>
void MainMenu<Derived>::load_level(int level_index) {
    this->world().load_scene(level_scene_name(player_data(), level_index));
}

template <class Derived>
void MainMenu<Derived>::on_click_line_mode() {
    play_sound(Quillon::main_click);
    PlayerData& data = player_data();
    // A counter of 9 is refused with a toast and 10 is let through. The early return leaves
    // chapter_type and the saved record untouched.
    if (data.default_chapter_level < kLevelsBeforeLineMode) {
        show_dialog_if_any(this->world(), "请先完成占领模式第10关");
        return;
    }
    data.chapter_type = 1;
    data.save();
    // Both updates read chapter_type, so they follow the assignment: the first redraws the level
    // line, the second the outlines.
    update_chapter();
    update_chapter_btn();
}

template <class Derived>
void MainMenu<Derived>::on_click_default_mode() {
    play_sound(Quillon::main_click);
    PlayerData& data = player_data();
    // Chapter type 0 has no level condition, so it can be chosen at any counter.
    data.chapter_type = 0;
    data.save();
    update_chapter();
    update_chapter_btn();
}

template <class Derived>
void MainMenu<Derived>::on_click_remove_ads() {
    play_sound(Quillon::main_click);
}

template <class Derived>
void MainMenu<Derived>::on_click_skin() {
    play_sound(Quillon::main_click);
}

template <class Derived>
void MainMenu<Derived>::on_click_set() {
    play_sound(Quillon::main_click);
}

template <class Derived>
bool MainMenu<Derived>::on_message(std::string_view name) {
    // These handlers take no argument; choice_chapter needs one and therefore arrives through
    // on_message_with.
    static constexpr std::array<NamedHandler<MainMenu>, 7> handlers{{
        {"on_click_start", &MainMenu::on_click_start},
        {"on_click_line_mode", &MainMenu::on_click_line_mode},
        {"on_click_default_mode", &MainMenu::on_click_default_mode},
        {"on_click_remove_ads", &MainMenu::on_click_remove_ads},
        {"on_click_skin", &MainMenu::on_click_skin},
        {"on_click_set", &MainMenu::on_click_set},
        {"update_skin_layer", &MainMenu::update_skin_layer},
    }};
    return call_named_handler(*this, name, handlers);
}

template <class Derived>
bool MainMenu<Derived>::on_message_with(std::string_view name, std::string_view argument) {
    if (name != "choice_chapter") return false;
    int chapter = 0;
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), chapter);
    // from_chars stops at the first character it cannot use, so "12a" parses as 12 without an
    // error and only the end check rejects it. An empty argument fails with an error.
    if (error != std::errc() || end != argument.data() + argument.size()) {
        this->world().log().warning("main menu: choice_chapter needs a level number, not \"" +
                                    std::string(argument) + "\"");
        // The name was recognised even though its argument was not usable, so the message counts
        // as handled.
        return true;
    }
    choice_chapter(chapter);
    return true;
}

template <class Derived>
void MainMenu<Derived>::remap_references(const engine::CloneMap& map) {
    map.remap(mission_controller);
    map.remap(animation_player);
    map.remap(chapter_text);
    map.remap(coin_text);
    map.remap(btn_remove_ad);
    map.remap(line_btn);
    map.remap(defaut_btn_outline);
    map.remap(line_btn_outline);
    map.remap(skin_layer);
    map.remap(line_mode_guide);
}

// The method bodies are in this source file, so these lines supply the code that the header's
// extern template declarations refer to. Another menu class would need a line in both places.
template class MainMenu<MainController>;
template class MainMenu<Main>;

}  // namespace Quillon

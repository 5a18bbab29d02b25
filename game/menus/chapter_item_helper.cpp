/*
 * Shows one level's number and state, and starts that level on a click. update_self compares
 * _index with the mode's level counter and derives the sprite, the animation and whether the
 * button works from that one result, so the three agree. Nothing here watches the counter, so
 * update_self has to be called again after it changes.
 */
#include "game/menus/chapter_item_helper.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/clone_map.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/data/level_progress.h"
#include "game/menus/main_menu.h"
#include "game/services/component_calls.h"

namespace Quillon {

void ChapterItemHelper::init_self(int id) {
    _index = id;
    update_self();
}

void ChapterItemHelper::update_self() {
    if (engine::Text* label = text.get()) label->text = std::to_string(_index + 1);
    const int current = mode_level_counter(player_data());
    // With the counter at 5, index 4 gives 0, 5 gives 1 and 6 gives 2, so the result always fits
    // the three entries of frams.
    const int look = _index < current ? 0 : _index == current ? 1 : 2;
    if (auto* image = object().get_component<engine::Image>())
        image->sprite = frams[static_cast<std::size_t>(look)];
    if (auto* animator = object().get_component<engine::Animator>()) animator->set_enabled(look == 1);
    // Passed levels stay clickable and can be played again.
    if (auto* button = object().get_component<engine::Button>()) button->set_enabled(look != 2);
}

void ChapterItemHelper::on_click_me() {
    // The chapter list starts levels through the menu of its scene, which
    // may carry either of the two menu components.
    if (MainController* menu = MainController::instance.get()) {
        menu->choice_chapter(_index);
    } else if (Main* other = Main::instance.get()) {
        // Tried only when there is no MainController; both menus get the 0-based index.
        other->choice_chapter(_index);
    } else {
        world().log().warning("chapter list: no main menu to start level " + std::to_string(_index));
    }
}

bool ChapterItemHelper::on_message(std::string_view name) {
    if (name != "on_click_me") return false;
    on_click_me();
    return true;
}

void ChapterItemHelper::remap_references(const engine::CloneMap& map) {
    map.remap(text);
}

}  // namespace Quillon

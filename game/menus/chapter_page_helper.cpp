/*
 * Fills a page by cloning the button template for each level that falls on it. Buttons are only
 * added, never cleared, so init_self is meant to run once on a fresh page, as
 * ChapterController::update_chapter does.
 */
#include "game/menus/chapter_page_helper.h"

#include <algorithm>

#include "engine/core/clone_map.h"
#include "engine/world/world.h"
#include "game/data/level_progress.h"
#include "game/menus/chapter_controller.h"
#include "game/menus/chapter_item_helper.h"
#include "game/services/component_calls.h"

namespace Quillon {

void ChapterPageHelper::init_self(int page_id) {
    transform().set_local_position({0.0f, 0.0f, 0.0f});
    const engine::SceneObject* button_template = item.get();
    if (button_template == nullptr) return;
    const int levels = static_cast<int>(mode_progress(player_data()).size());
    const int first = ChapterController::kLevelsPerPage * page_id;
    // With 30 levels, page 1 runs from 12 up to 24, while page 2 runs from 24 up to 30 and gets
    // only 6 buttons.
    const int end = std::min(first + ChapterController::kLevelsPerPage, levels);
    for (int i = first; i < end; ++i) {
        engine::SceneObject& button = world().instantiate(*button_template, &object());
        // The template waits hidden inside the page; its copies are shown.
        button.set_active(true);
        if (auto* helper = button.get_component<ChapterItemHelper>()) {
            // Set before update_self, which derives the label and the look from it.
            helper->_index = i;
            helper->update_self();
        }
    }
}

void ChapterPageHelper::remap_references(const engine::CloneMap& map) {
    map.remap(item);
}

}  // namespace Quillon

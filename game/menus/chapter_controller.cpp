/*
 * Builds the level pages as hidden children of one parent and shows one at a time. update_chapter
 * creates them under names such as page_0; choice_page, which open_chapter and both arrows go
 * through, finds them by that name, swaps the visible page and refreshes the counter.
 * update_chapter has to run first, since page_count starts at 0 and choice_page turns down a page
 * outside the count. on_message maps message names to the click handlers and open_chapter.
 */
#include "game/menus/chapter_controller.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/clone_map.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/data/level_progress.h"
#include "game/data/quillon.h"
#include "game/menus/chapter_page_helper.h"
#include "game/services/component_calls.h"

namespace Quillon {

engine::Ref<ChapterController> ChapterController::instance;

namespace {
std::string page_name(int page_id) {
    return "page_" + std::to_string(page_id);
}
}  // namespace

void ChapterController::awake() {
    instance = this;
}

void ChapterController::on_destroy() {
    // A newer panel may already have taken over `instance`, and the old one must not clear it.
    if (instance.get() == this) instance = nullptr;
}

void ChapterController::update_chapter() {
    const int levels = static_cast<int>(mode_progress(player_data()).size());
    // Rounds up: 25 levels give 2 full pages and 1 more, 24 give exactly 2, and none give 0.
    page_count = levels / kLevelsPerPage + (levels % kLevelsPerPage != 0 ? 1 : 0);
    engine::SceneObject* papa = page_papa.get();
    const engine::SceneObject* page_template = page_fab.get();
    if (papa == nullptr || page_template == nullptr) {
        world().log().warning("chapter list: no page parent or page template");
        return;
    }
    // At once, so that the new pages can take the old names.
    const std::vector<engine::ObjectRef> old_pages = papa->transform().children();
    // Walks a copy, because destroying a page changes the parent's own child list. Every child is
    // destroyed, so the parent should hold nothing but pages.
    for (const engine::ObjectRef& page : old_pages) {
        if (engine::SceneObject* o = page.get()) world().destroy_immediate(*o);
    }
    for (int id = 0; id < page_count; ++id) {
        engine::SceneObject& page = world().instantiate(*page_template, papa);
        page.set_name(page_name(id));
        page.set_active(false);
        if (auto* helper = page.get_component<ChapterPageHelper>()) helper->init_self(id);
    }
}

void ChapterController::open_chapter() {
    play_sound(Quillon::main_click);
    update_title();
    // Integer division turns the 0-based level into its page: level 14 is on page 1.
    choice_page(mode_level_counter(player_data()) / kLevelsPerPage);
}

void ChapterController::choice_page(int page_id) {
    engine::SceneObject* papa = page_papa.get();
    if (papa == nullptr) return;
    // A page that does not exist (a mode without levels) is not chosen, so
    // the arrows and the counter keep to real pages.
    engine::SceneObject* page = papa->transform().find(page_name(page_id));
    if (page_id < 0 || page_id >= page_count || page == nullptr) {
        world().log().info("chapter list: no page " + std::to_string(page_id));
        return;
    }
    // kNoPageChosen is the largest int, so it is ruled out before a name is looked up. Hiding
    // comes before showing: when the same page is chosen again, the other order would leave it
    // hidden.
    if (choice_page_count != kNoPageChosen && choice_page_count < papa->transform().child_count()) {
        if (engine::SceneObject* shown = papa->transform().find(page_name(choice_page_count))) {
            shown->set_active(false);
        }
    }
    choice_page_count = page_id;
    page->set_active(true);
    update_page_count();
}

void ChapterController::update_page_count() {
    if (engine::Text* counter = page_count_text.get()) {
        // choice_page_count is 0-based, so the first of three pages reads 1/3.
        counter->text = std::to_string(choice_page_count + 1) + "/" + std::to_string(page_count);
    }
}

// The arrows wrap around. A page number outside the pages (none chosen yet,
// or left from the other mode's longer list) counts as past the last page.
void ChapterController::update_title() {
    if (engine::Text* title = title_text.get()) {
        // Any nonzero chapter_type gets the first title; 0 gets the second.
        title->text = player_data().chapter_type != 0 ? "连线模式 · 关卡" : "占领模式 · 关卡";
    }
}

void ChapterController::on_click_left() {
    play_sound(Quillon::main_click);
    if (page_count <= 0) return;
    const bool inside = choice_page_count >= 0 && choice_page_count < page_count;
    // With 3 pages, page 1 leads to 0, while page 0 or no choice yet leads to 2.
    choice_page(inside && choice_page_count > 0 ? choice_page_count - 1 : page_count - 1);
}

void ChapterController::on_click_right() {
    play_sound(Quillon::main_click);
    if (page_count <= 0) return;
    const bool inside = choice_page_count >= 0 && choice_page_count < page_count;
    // `inside` is tested first, so the + 1 is not evaluated for kNoPageChosen, where it would
    // overflow. With 3 pages, page 2 or no choice yet leads to 0.
    choice_page(inside && choice_page_count + 1 < page_count ? choice_page_count + 1 : 0);
}

void ChapterController::on_click_close() {
    play_sound(Quillon::main_click);
}

bool ChapterController::on_message(std::string_view name) {
    // Messages are matched on these strings, not on the method names, so renaming a method must
    // leave its string as the senders know it.
    static constexpr std::array<NamedHandler<ChapterController>, 4> handlers{{
        {"open_chapter", &ChapterController::open_chapter},
        {"on_click_left", &ChapterController::on_click_left},
        {"on_click_right", &ChapterController::on_click_right},
        {"on_click_close", &ChapterController::on_click_close},
    }};
    return call_named_handler(*this, name, handlers);
}

void ChapterController::remap_references(const engine::CloneMap& map) {
    map.remap(page_papa);
    map.remap(page_count_text);
    map.remap(title_text);
    map.remap(page_fab);
}

}  // namespace Quillon

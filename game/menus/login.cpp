/*
 * Runs the start screen as a chain of completions. Login::start plays the title's intro and
 * subscribes to its end; the handler then swaps in the loop and plays the button's "In" state.
 * LoginStartAnimationHelper enables the button once it receives in_finished, and on_click_start
 * loads the next scene.
 */
#include "game/menus/login.h"

#include <array>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/clone_map.h"
#include "engine/figures/ui_figure.h"
#include "engine/ui/button.h"
#include "engine/world/world.h"
#include "game/menus/dialog_controller.h"
#include "game/services/ad_manager.h"
#include "game/services/component_calls.h"

namespace Quillon {

namespace {
constexpr std::string_view kIntro = "主界面";
constexpr std::string_view kTitleLoop = "主界面循环";
}  // namespace

void Login::start() {
    // Comes before the title check, so the ads are initialised even when the scene has no title.
    AdManager::Instance(world()).Init();
    engine::UiFigure* title = animation_player.get();
    if (title == nullptr) {
        world().log().warning("start screen: no title animation");
        return;
    }
    title->play(0, kIntro, false);
    // The handler captures a Ref instead of a raw this and does nothing when it yields null. The
    // token is kept so that play_first_finished can end the subscription.
    intro_token_ =
        title->subscribe_complete([self = engine::Ref<Login>(this)](const engine::FigureCompletion& done) {
            if (Login* login = self.get()) login->play_first_finished(done.track);
        });
}

void Login::play_first_finished(int /*track*/) {
    engine::UiFigure* title = animation_player.get();
    if (title != nullptr) {
        // Unsubscribing before the loop starts keeps a completion of the loop from running this
        // handler again and replaying "In".
        title->unsubscribe(intro_token_);
        title->play(0, kTitleLoop, true);
    }
    if (engine::Animator* button = btn_start.get()) button->play("In");
}

void Login::on_click_start() {
    world().load_scene("Main");
}

void Login::test_dialog() {
    show_dialog_if_any(world(), std::to_string(world().random().range(10, 100000)));
}

bool Login::on_message(std::string_view name) {
    static constexpr std::array<NamedHandler<Login>, 2> handlers{{
        {"on_click_start", &Login::on_click_start},
        {"test_dialog", &Login::test_dialog},
    }};
    return call_named_handler(*this, name, handlers);
}

void Login::remap_references(const engine::CloneMap& map) {
    map.remap(animation_player);
    map.remap(btn_start);
}

void LoginStartAnimationHelper::in_finished() {
    if (auto* animator = object().get_component<engine::Animator>()) animator->play("standby");
    if (auto* button = object().get_component<engine::Button>()) {
        button->set_enabled(true);
        button->interactable = true;
    }
}

bool LoginStartAnimationHelper::on_message(std::string_view name) {
    if (name != "in_finished") return false;
    in_finished();
    return true;
}

}  // namespace Quillon

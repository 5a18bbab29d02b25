/*
 * Offers one random unowned skin and turns a rewarded video into that skin. update_skin picks the
 * skin, dresses the preview and starts a timed chain: attack animation after one second, standby
 * once it ends, skip button two seconds later. The button handlers arrive by name through
 * on_message. Both the reward and the close button end in "VideoSkinOut", and the end of that
 * animation hands control back to the level-won screen.
 */
#include "game/screens/video_skin_helper.h"

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/world/world.h"
#include "game/screens/game_ui_controller.h"
#include "game/screens/hero_preview.h"
#include "game/screens/mission_success.h"
#include "game/services/component_calls.h"

namespace Quillon {
namespace {

// Gives null when there is no controller, no success object or no MissionSuccess on it, so callers
// test the result before using it.
MissionSuccess* won_screen() {
    GameUIController* hud = GameUIController::instance.get();
    if (hud == nullptr || !hud->success) return nullptr;
    return hud->success->get_component<MissionSuccess>();
}

}  // namespace

engine::Animator* VideoSkinHelper::animator() const {
    return object().get_component<engine::Animator>();
}

void VideoSkinHelper::update_skin() {
    PlayerData& data = player_data();
    std::vector<int> not_owned;
    for (std::size_t i = 0; i < data.skinMessage->size(); ++i) {
        if (!(*data.skinMessage)[i].skin_unlock) not_owned.push_back(static_cast<int>(i));
    }
    // With every skin owned nothing starts: choice keeps its old value and neither the routine nor
    // the slide-in runs.
    if (not_owned.empty()) return;
    // The draw selects a slot of not_owned, and that slot holds the index in skinMessage. With
    // skins 0 and 2 of four owned, not_owned is {1, 3}, so a draw of 1 makes choice 3.
    choice =
        not_owned[static_cast<std::size_t>(world().random().range(0, static_cast<int>(not_owned.size())))];
    dress_figure(player.get(), data, choice);
    start_routine(attack_later());
    if (engine::Animator* panel = animator()) panel->play("VideoSkinIn");
}

engine::Routine VideoSkinHelper::attack_later() {
    co_await engine::wait_real_seconds(1);
    // player is read after the wait, not before it, because the preview may have gone during that
    // second.
    if (engine::Figure* preview = player.get()) {
        play_random(preview, Holder::instance->base_helper.player_attack_animation_name, false);
        preview->subscribe_complete(
            [self = engine::Ref<VideoSkinHelper>(this)](const engine::FigureCompletion& track) {
                if (VideoSkinHelper* offer = self.get()) offer->show_skin_finished(track);
            });
    }
}

void VideoSkinHelper::show_skin_finished(const engine::FigureCompletion& track) {
    if (engine::Figure* preview = player.get()) {
        // Unsubscribing before the looping standby starts keeps its completions from calling this
        // again and starting another skip-button routine.
        preview->unsubscribe(track.token);
        play_random(preview, Holder::instance->base_helper.player_standby_animation_name, true);
    }
    start_routine(show_skip_later());
}

engine::Routine VideoSkinHelper::show_skip_later() {
    co_await engine::wait_real_seconds(2);
    if (skip_button) skip_button->set_active(true);
}

void VideoSkinHelper::on_click_get() {
    ads_and_analytics(world()).showVideo(reward_for(*this, &VideoSkinHelper::video_to_get_new_skin_success));
}

void VideoSkinHelper::video_to_get_new_skin_success() {
    PlayerData& data = player_data();
    // choice still holds the index update_skin drew, so the skin unlocked and put on is the one
    // previewed.
    data.unlock_skin(choice);
    data.use_skin_now(choice);
    if (MissionSuccess* screen = won_screen()) screen->update_model();
    if (engine::Animator* panel = animator()) panel->play("VideoSkinOut");
}

void VideoSkinHelper::on_click_close() {
    if (engine::Animator* panel = animator()) panel->play("VideoSkinOut");
}

void VideoSkinHelper::video_skin_out_stage_finished() {
    if (MissionSuccess* screen = won_screen()) screen->video_skin_step_backoff();
}

bool VideoSkinHelper::on_message(std::string_view name) {
    // The size is written by hand; a sixth entry does not compile until the 5 is raised.
    static constexpr std::array<NamedHandler<VideoSkinHelper>, 5> kHandlers{{
        {"update_skin", &VideoSkinHelper::update_skin},
        {"on_click_get", &VideoSkinHelper::on_click_get},
        {"video_to_get_new_skin_success", &VideoSkinHelper::video_to_get_new_skin_success},
        {"on_click_close", &VideoSkinHelper::on_click_close},
        {"video_skin_out_stage_finished", &VideoSkinHelper::video_skin_out_stage_finished},
    }};
    return call_named_handler(*this, name, kHandlers);
}

void VideoSkinHelper::remap_references(const engine::CloneMap& map) {
    map.remap(player);
    map.remap(skip_button);
}

}  // namespace Quillon

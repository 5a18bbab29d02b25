/*
 * Runs the level-failed screen: init_self sets up the figures, then a press either replays the
 * level or asks for a video that lets the player skip it. Both exits work in two stages: the click
 * or reward method points the end of the closing clip at a handler by name, and on_message calls
 * that handler once the clip gets there. Scene changes and the switch to the success screen
 * therefore wait for the clip.
 */
#include "game/screens/mission_filed.h"

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/world/world.h"
#include "game/data/custom_level.h"
#include "game/data/level_progress.h"
#include "game/data/quillon.h"
#include "game/screens/game_ui_controller.h"
#include "game/screens/hero_preview.h"
#include "game/screens/out_animation.h"
#include "game/services/component_calls.h"

namespace Quillon {

engine::Animator* MissionFiled::animator() const {
    return object().get_component<engine::Animator>();
}

void MissionFiled::init_self() {
    const PlayerData& data = player_data();
    // Skipping leads on in the campaign; a custom level is only replayed or left.
    if (playing_custom_level()) {
        if (engine::SceneObject* skip = object().transform().find("panel/skip")) skip->set_active(false);
    }
    // Dressing rebuilds the figure, so it comes before the failed animation is started.
    dress_figure(player_animation_player.get(), data, data.use_skin);
    play_random(player_animation_player.get(), Holder::instance->base_helper.player_failed_animation_name,
                true);
    if (engine::Figure* banner = animation_player.get()) {
        // The banner may report its completion after this screen is gone, so the callback holds a
        // Ref and does nothing once that is empty.
        banner->subscribe_complete(
            [self = engine::Ref<MissionFiled>(this)](const engine::FigureCompletion& track) {
                if (MissionFiled* screen = self.get()) screen->play_finished(track);
            });
    }
}

void MissionFiled::play_finished(const engine::FigureCompletion& track) {
    if (engine::Figure* banner = animation_player.get()) {
        // The subscription is dropped before the loop starts, so that later completions on the
        // banner don't come back here and restart it.
        banner->unsubscribe(track.token);
        banner->play(0, "shibai xunhuan", true);
    }
}

void MissionFiled::on_click_replay() {
    // The same sound as the HUD's restart: every accepted press is heard.
    play_sound(Quillon::restart);
    if (engine::Animator* screen = animator()) {
        route_out_animation(*screen, "missionFailedOut", "success_and_failed_out_finished_on_restart");
    }
    // Counted at the press, before the clip's end handler tests it: a press that takes the count
    // from 3 to 4 brings an interstitial, the next one, to 5, does not.
    Quillon::instance().failed_restart_num += 1;
}

void MissionFiled::on_click_skip() {
    play_sound(Quillon::main_click);
    ads_and_analytics(world()).showVideo(reward_for(*this, &MissionFiled::on_show_video_with_skip));
}

void MissionFiled::on_show_video_with_skip() {
    if (engine::Animator* screen = animator()) {
        route_out_animation(*screen, "missionFailedOut", "success_and_failed_out_finished_on_skip");
    }
}

void MissionFiled::success_and_failed_out_finished_on_skip() {
    // The failed screen goes first, then the HUD brings up the success screen in the same scene;
    // no level is loaded here.
    object().set_active(false);
    if (GameUIController* hud = GameUIController::instance.get()) hud->show_success();
}

void MissionFiled::success_and_failed_out_finished_on_restart() {
    const PlayerData& data = player_data();
    world().load_scene(replay_scene_name(data, Quillon::instance().choice_chapter_id));
    if (Quillon::instance().failed_restart_num % 2 == 0 && !data.remove_ads)
        ads_and_analytics(world()).showChaping();
}

void MissionFiled::success_and_failed_out_finished_on_next() {
    world().load_scene(level_scene_name(player_data(), Quillon::instance().choice_chapter_id));
}

void MissionFiled::success_and_failed_out_finished_on_main() {
    world().load_scene("Main");
}

bool MissionFiled::on_message(std::string_view name) {
    // The names must match the strings given to route_out_animation. The array size is written
    // out, so adding a handler means raising it too; a size larger than the list would leave empty
    // entries.
    static constexpr std::array<NamedHandler<MissionFiled>, 8> kHandlers{{
        {"init_self", &MissionFiled::init_self},
        {"on_click_replay", &MissionFiled::on_click_replay},
        {"on_click_skip", &MissionFiled::on_click_skip},
        {"on_show_video_with_skip", &MissionFiled::on_show_video_with_skip},
        {"success_and_failed_out_finished_on_next", &MissionFiled::success_and_failed_out_finished_on_next},
        {"success_and_failed_out_finished_on_restart",
         &MissionFiled::success_and_failed_out_finished_on_restart},
        {"success_and_failed_out_finished_on_main", &MissionFiled::success_and_failed_out_finished_on_main},
        {"success_and_failed_out_finished_on_skip", &MissionFiled::success_and_failed_out_finished_on_skip},
    }};
    return call_named_handler(*this, name, kHandlers);
}

void MissionFiled::remap_references(const engine::CloneMap& map) {
    // Points a cloned screen at its own copies of the figures; a new reference field has to be
    // added here as well as in visit_fields.
    map.remap(animation_player);
    map.remap(player_animation_player);
}

}  // namespace Quillon

/*
 * Runs the level-won screen. init_self shows it and, for a campaign level, pays the coins, records
 * progress and, on a first win, moves the video-skin bar on; a custom level skips all three. The
 * order matters: pay_coins decides new_chapter from the level's passed flag, which record_progress
 * then sets, and the bar depends on new_chapter. The buttons work later: doubling adds coins
 * through a video reward, and next picks the level and plays the closing clip, whose end event
 * reaches the scene-loading handler through on_message.
 */
#include "game/screens/mission_success.h"

#include <charconv>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/data/custom_level.h"
#include "game/data/level_progress.h"
#include "game/data/quillon.h"
#include "game/screens/guide_controller.h"
#include "game/screens/hero_preview.h"
#include "game/screens/out_animation.h"
#include "game/screens/video_skin_helper.h"
#include "game/services/component_calls.h"
#include "game/services/tools.h"

namespace Quillon {
namespace {

// Paid for the first win of a level; later wins of the same level pay kReplayCoins.
constexpr int kFirstWinCoins = 30;
constexpr int kReplayCoins = 2;
// A fixed bonus for the video, added whatever the win itself paid.
constexpr int kDoubleCoins = 60;

// The shown number of coins; a text that is not a number counts as 0.
int shown_number(const engine::Text* text) {
    if (text == nullptr) return 0;
    // from_chars leaves the value untouched when it finds no number or one too large for an int,
    // so this 0 is the fallback. It stops at the first character that is not a digit: "30 x" reads
    // as 30.
    int value = 0;
    const std::string& shown = text->text;
    std::from_chars(shown.data(), shown.data() + shown.size(), value);
    return value;
}

void set_text(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

}  // namespace

engine::Animator* MissionSuccess::animator() const {
    return object().get_component<engine::Animator>();
}

void MissionSuccess::awake() {
    update_model();
}

void MissionSuccess::update() {
    Tools::Instance().UpdateText();
}

void MissionSuccess::update_model() {
    const PlayerData& data = player_data();
    dress_figure(player_animation_player.get(), data, data.use_skin);
}

void MissionSuccess::init_self() {
    PlayerData& data = player_data();
    engine::Log& log = world().log();
    // The screen waits hidden, like the failed one, so that "the won screen
    // is up" and "its object is active" are the same thing for the HUD's
    // buttons; its own clip then slides the panel in.
    object().set_active(true);
    if (engine::Animator* screen = animator()) screen->play("missionSuccessIn");
    // The step is a percentage and the fill runs from 0 to 1, so 40 gives 0.4. This is the value
    // before the win's gain, from which the bar then moves.
    if (step_fram) step_fram->set_fill_amount(static_cast<float>(data.video_skin_step) / 100.0f);
    set_text(step_text, std::to_string(data.video_skin_step) + "%");
    log.info("A");
    if (GuideController* tutorial = world().find_component<GuideController>())
        tutorial->object().set_active(false);
    play_random(player_animation_player.get(), Holder::instance->base_helper.player_celebrate_animation_name,
                true);
    log.info("B");
    if (playing_custom_level()) {
        // A custom level pays nothing, records nothing and leads nowhere
        // but back to the menu or into itself again.
        new_chapter = false;
        set_text(get_text, "0");
        set_text(coin_text, std::to_string(data.coin));
        if (next_btn) next_btn->set_active(false);
        if (double_btn) double_btn->set_active(false);
    } else {
        // Has to run before record_progress, which marks the level passed; the other way round a
        // first win would look like a replay, pay 2 coins instead of 30 and leave the bar where it
        // was.
        pay_coins();
        log.info("C");
        record_progress();
    }
    log.info("D");
    if (new_chapter) {
        // The gain is added first because update_video_skin_step works out the old value by
        // subtracting it again. The save comes last so that it also stores the reset to 0 made
        // when the bar is full.
        data.video_skin_step += kVideoSkinStepGain;
        update_video_skin_step(true);
        data.save();
    }
    log.info("E");
    start_routine(loop_banner_later());
    Quillon& run = Quillon::instance();
    run.success_next_num += 1;
    // Every second win shows an interstitial, custom levels and replays included: a count going
    // from 3 to 4 shows one, from 4 to 5 does not.
    if (run.success_next_num % 2 == 0 && !data.remove_ads) ads_and_analytics(world()).showChaping();
}

void MissionSuccess::pay_coins() {
    PlayerData& data = player_data();
    const int level = Quillon::instance().choice_chapter_id;
    ChapterList& progress = mode_progress(data);
    if (level < 0 || level >= static_cast<int>(progress.size())) {
        // A level scene that the progress list does not cover: a broken
        // installation. Paying for it would index outside the list.
        world().log().error("level " + std::to_string(level) + " has no progress entry (" +
                            std::to_string(progress.size()) + " levels in this mode); no coins paid");
        new_chapter = false;
        return;
    }
    // Set on each campaign win, since init_self reads it afterwards to decide whether the bar
    // moves.
    new_chapter = !progress[static_cast<std::size_t>(level)].passed;
    const int earned = new_chapter ? kFirstWinCoins : kReplayCoins;
    data.get_coin(earned);
    set_text(get_text, std::to_string(earned));
    set_text(coin_text, std::to_string(data.coin));
}

void MissionSuccess::record_progress() {
    PlayerData& data = player_data();
    int& counter = mode_level_counter(data);
    // The counter is the level the player has reached in this mode. Winning an earlier level again
    // leaves the counter and the flags alone.
    if (counter != Quillon::instance().choice_chapter_id) return;
    ChapterList& progress = mode_progress(data);
    if (counter < 0 || counter >= static_cast<int>(progress.size())) return;  // logged by pay_coins
    progress[static_cast<std::size_t>(counter)].passed = true;
    // With 10 levels, winning index 4 marks it passed, moves the counter to 5 and unlocks 5.
    // Winning index 9 leaves the counter at 9, so the unlock below touches that same level and no
    // index past the end is used.
    if (counter < static_cast<int>(progress.size()) - 1) {
        counter += 1;
    } else if (next_btn) {
        next_btn->set_active(false);  // the last level of the mode has been won
    }
    progress[static_cast<std::size_t>(counter)].locked = false;
    data.save();
}

engine::Routine MissionSuccess::loop_banner_later() {
    co_await engine::wait_real_seconds(2.5);
    world().log().info("finished");
    if (engine::Figure* banner = animation_player.get()) {
        if (banner_subscription_) banner->unsubscribe(*banner_subscription_);
        // Forgets the token along with the subscription, so that it is not used to unsubscribe a
        // second time.
        banner_subscription_.reset();
        banner->play(0, "slxh", true);
    }
}

void MissionSuccess::play_finished(const engine::FigureCompletion& track) {
    if (engine::Figure* banner = animation_player.get()) {
        banner->unsubscribe(track.token);
        banner_subscription_.reset();
        banner->play(0, "slxh", true);
    }
}

void MissionSuccess::update_video_skin_step(bool added) {
    if (!added) return;
    PlayerData& data = player_data();
    // Expects the gain to be in video_skin_step already: with a gain g and a new value s, the bar
    // runs from s - g to s. It must be called before the reset below, which would lose both ends.
    Tools::Instance().ChangeTo(data.video_skin_step - kVideoSkinStepGain, data.video_skin_step, 1.0f,
                               kVideoSkinStepFull, step_text.get(), step_fram.get());
    // An exact comparison: the gains have to add up to kVideoSkinStepFull precisely for the skin
    // offer to open and the bar to start again.
    if (data.video_skin_step == kVideoSkinStepFull) {
        data.video_skin_step = 0;  // the caller saves
        start_routine(open_video_skin_later());
    }
}

engine::Routine MissionSuccess::open_video_skin_later() {
    // Leaves the bar a second to be seen moving before the skin offer is updated.
    co_await engine::wait_real_seconds(1);
    if (video_skin) video_skin->update_skin();
}

void MissionSuccess::video_skin_step_backoff() {
    // Runs the bar from full back to empty on screen only; the stored step was already set to 0
    // when it filled up.
    Tools::Instance().ChangeTo(kVideoSkinStepFull, 0, 1.0f, kVideoSkinStepFull, step_text.get(),
                               step_fram.get());
    const PlayerData& data = player_data();
    // The hint is shown only after the tenth level (index 9) of chapter type 0, and only while
    // guide_line_mode is off.
    if (!data.guide_line_mode && data.chapter_type == 0 && Quillon::instance().choice_chapter_id == 9 &&
        guide) {
        guide->set_active(true);
    }
}

void MissionSuccess::on_click_next() {
    play_sound(Quillon::main_click);
    if (next_btn) {
        // A second press during the closing clip would raise choice_chapter_id again and skip a
        // level.
        if (auto* button = next_btn->get_component<engine::Button>()) button->interactable = false;
    }
    Quillon& run = Quillon::instance();
    const int levels = static_cast<int>(mode_progress(player_data()).size());
    run.choice_chapter_id += 1;
    // Stays on the last level: with 10 levels, 9 becomes 10 and is brought back to 9. The clip's
    // end handler reads this value to choose the scene, so it is settled before the clip is
    // started.
    if (run.choice_chapter_id >= levels) run.choice_chapter_id = levels - 1;
    if (engine::Animator* screen = animator()) {
        route_out_animation(*screen, "missionSuccessOut", "success_and_failed_out_finished_on_next");
    }
}

void MissionSuccess::on_click_double() {
    play_sound(Quillon::main_click);
    ads_and_analytics(world()).showVideo(
        reward_for(*this, &MissionSuccess::on_show_video_success_with_double_coin));
}

void MissionSuccess::on_show_video_success_with_double_coin() {
    // The earned amount is kept only in the label, so it is read back from there: 30 becomes 90,
    // and a replay's 2 becomes 62.
    set_text(get_text, std::to_string(shown_number(get_text.get()) + kDoubleCoins));
    PlayerData& data = player_data();
    data.get_coin(kDoubleCoins);
    set_text(coin_text, std::to_string(data.coin));
    // Greyed out and switched off, so that the bonus is offered once per win.
    if (double_btn) {
        if (auto* image = double_btn->get_component<engine::Image>()) image->color = {0.5f, 0.5f, 0.5f, 1.0f};
        if (auto* button = double_btn->get_component<engine::Button>()) button->interactable = false;
    }
}

void MissionSuccess::success_and_failed_out_finished_on_next() {
    world().load_scene(level_scene_name(player_data(), Quillon::instance().choice_chapter_id));
}

void MissionSuccess::success_and_failed_out_finished_on_restart() {
    world().load_scene(replay_scene_name(player_data(), Quillon::instance().choice_chapter_id));
}

void MissionSuccess::success_and_failed_out_finished_on_main() {
    world().load_scene("Main");
}

bool MissionSuccess::on_message(std::string_view name) {
    // The closing clip and the buttons' messages find their methods by these names, so renaming
    // one means changing the string that calls it; the array size must match the list.
    static constexpr std::array<NamedHandler<MissionSuccess>, 7> kHandlers{{
        {"init_self", &MissionSuccess::init_self},
        {"on_click_next", &MissionSuccess::on_click_next},
        {"on_click_double", &MissionSuccess::on_click_double},
        {"on_show_video_success_with_double_coin", &MissionSuccess::on_show_video_success_with_double_coin},
        {"success_and_failed_out_finished_on_next", &MissionSuccess::success_and_failed_out_finished_on_next},
        {"success_and_failed_out_finished_on_restart",
         &MissionSuccess::success_and_failed_out_finished_on_restart},
        {"success_and_failed_out_finished_on_main", &MissionSuccess::success_and_failed_out_finished_on_main},
    }};
    return call_named_handler(*this, name, kHandlers);
}

void MissionSuccess::remap_references(const engine::CloneMap& map) {
    // Covers the reference fields listed in visit_fields; one left out would not be redirected
    // when the screen is cloned.
    map.remap(animation_player);
    map.remap(player_animation_player);
    map.remap(coin_text);
    map.remap(get_text);
    map.remap(double_btn);
    map.remap(next_btn);
    map.remap(btnMoreGame);
    map.remap(btnAppraise);
    map.remap(step_text);
    map.remap(step_fram);
    map.remap(video_skin);
    map.remap(guide);
}

}  // namespace Quillon

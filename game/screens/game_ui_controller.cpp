/*
 * Drives the level's HUD and the way out of a level. Button presses and animation events can
 * arrive as names through on_message, which looks them up in a table of handlers. Rewarded actions
 * take two steps: the click asks for a video, and the reward callback does the work. Winning,
 * skipping and losing share the same closing work, which hides the tutorial, marks the
 * GameController as over, hides the fight meter and sets up a result screen. While a tutorial
 * runs, most buttons are blocked, but restart and main menu open again once a result screen is up.
 */
#include "game/screens/game_ui_controller.h"

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/data/custom_level.h"
#include "game/data/level_progress.h"
#include "game/data/quillon.h"
#include "game/level/game_controller.h"
#include "game/opponents/boss_fight_helper.h"
#include "game/screens/guide_controller.h"
#include "game/screens/mission_filed.h"
#include "game/screens/mission_success.h"
#include "game/screens/out_animation.h"
#include "game/services/component_calls.h"

namespace Quillon {

engine::Ref<GameUIController> GameUIController::instance;

namespace {

// The title's mission suffix; rich text that the title renders in colour.
const char* mission_suffix(MissionType mission) {
    switch (mission) {
        case MissionType::BOSS:
            return " - <color=yellow>击败巨人</color> ";
        case MissionType::FIGHT:
            return " - <color=yellow>击败所有敌人</color> ";
        case MissionType::SAVE:
            return " - <color=yellow>拯救公主</color> ";
    }
    // Reached for a mission value outside the cases; start then leaves the title text as it was.
    return nullptr;
}

// Asks about the hierarchy, so a screen under a hidden parent counts as not showing.
bool is_active(const engine::ObjectRef& object) {
    return object && object->active_in_hierarchy();
}

}  // namespace

// Hiding the tutorial object does not end it here: the instance stays set until the last step is
// passed or the guide is destroyed.
bool tutorial_running() {
    return static_cast<bool>(GuideController::instance);
}

void GameUIController::awake() {
    // effHelper::start finds the boss-fight meter through this reference, so it must be set by
    // then.
    instance = this;
    update_remove_ad();
}

void GameUIController::start() {
    update_tips();
    // The canvas draws in screen space over the reference resolution, so it
    // needs no camera of its own.
    PlayerData& data = player_data();
    // Counted from zero: 4 picks the fifth entry of the mission table, while title() shows it as
    // level 5.
    const int level = Quillon::instance().choice_chapter_id;
    const auto& missions = data.chapter_type != 0 ? Holder::instance->mission_data.line_mission_data
                                                  : Holder::instance->mission_data.default_mission_data;
    // A custom level has no entry of the campaign's mission table.
    if (!playing_custom_level() && level >= 0 && level < static_cast<int>(missions.size()) && chapter) {
        if (const char* suffix = mission_suffix(missions[static_cast<std::size_t>(level)])) {
            chapter->text = title() + suffix;
        }
    } else if (playing_custom_level() && chapter) {
        chapter->text = title();
    }
    if (GameController::instance != nullptr && GameController::instance->game_type == GameType::LINE) {
        // Line mode offers no tips. The parent is hidden, so whatever surrounds the button goes
        // with it.
        if (btn_tips) {
            if (engine::SceneObject* parent = btn_tips->transform().parent()) parent->set_active(false);
        }
    } else {
        // Asked again because the call in awake does nothing if the Holder is not there yet.
        update_remove_ad();
    }
}

void GameUIController::on_destroy() {
    // If another HUD has already published itself, the old one must not clear that reference.
    if (instance == this) instance = nullptr;
}

// Can hide the button but never shows it again, so repeated calls are harmless.
void GameUIController::update_remove_ad() {
    if (!btn_remove_ad) return;
    Holder* holder = Holder::instance.get();
    if (holder == nullptr) return;
    // A purchase made in a custom level would be put back with the rest of the record.
    if (!holder->google || holder->player_data.remove_ads || playing_custom_level()) {
        if (engine::SceneObject* parent = btn_remove_ad->transform().parent()) parent->set_active(false);
    }
}

void GameUIController::update_tips() {
    if (!btn_tips) return;
    engine::SceneObject* badge = btn_tips->transform().find("tips");
    engine::Image* image = badge != nullptr ? badge->get_component<engine::Image>() : nullptr;
    if (image == nullptr) return;
    const bool none_held = player_data().tips_count <= 0;
    image->sprite = tips_fram[none_held ? 1 : 0];
    // Has to follow the sprite change, since the size is taken from the new picture.
    image->set_native_size();
    badge->transform().set_local_position(none_held ? engine::Vec3{32, 65, 0} : engine::Vec3{51, 51, 0});
    badge->transform().set_local_scale(none_held ? engine::Vec3{1, 1, 0} : engine::Vec3{1.3f, 1.3f, 0});
}

void GameUIController::show_tips() {
    if (tutorial_running()) return;
    if (player_data().tips_count > 0) {
        if (GameController::instance != nullptr) GameController::instance->show_tips();
        // Refreshed after the level has shown its tip, so a count changed there is visible at
        // once.
        update_tips();
    } else {
        // The reward adds to the player's tips but does not show one; the player presses the
        // button again for that.
        ads_and_analytics(world()).showVideo(
            reward_for(*this, &GameUIController::on_show_video_success_with_tips));
    }
}

void GameUIController::on_show_video_success_with_tips() {
    ads_and_analytics(world()).event_custom("看广告获得关卡提示",
                                            level_number_key(Quillon::instance().choice_chapter_id), "1");
    player_data().add_tips();
    update_tips();
}

void GameUIController::on_click_skip() {
    if (tutorial_running()) return;
    play_sound(Quillon::main_click);
    ads_and_analytics(world()).showVideo(
        reward_for(*this, &GameUIController::on_show_video_success_with_skip));
}

// Reports the skip and then the same completion event as a real win, so completions include
// skipped levels. Unlike show_success, it leaves the mission suffix in the title.
void GameUIController::on_show_video_success_with_skip() {
    const int level = Quillon::instance().choice_chapter_id;
    AdsAndAnalytics& services = ads_and_analytics(world());
    services.event_custom("跳过关卡", level_number_key(level), "1");
    services.event_lv(AdsAndAnalytics::kLevelComplete, level_tag(player_data(), level), "");
    hide_tutorial();
    play_sound(Quillon::win);
    mark_level_over();
    hide_fight_meter();
    if (success) {
        if (auto* screen = success->get_component<MissionSuccess>()) screen->init_self();
    }
}

void GameUIController::show_success() {
    hide_tutorial();
    ads_and_analytics(world()).event_lv(AdsAndAnalytics::kLevelComplete,
                                        level_tag(player_data(), Quillon::instance().choice_chapter_id), "");
    hide_tutorial();
    play_sound(Quillon::win);
    // Drops the mission suffix that start added, leaving just the level's name.
    if (chapter) chapter->text = title();
    mark_level_over();
    hide_fight_meter();
    // The won screen is not shown here: its own "missionSuccessIn" brings it in.
    if (success) {
        if (auto* screen = success->get_component<MissionSuccess>()) screen->init_self();
    }
}

void GameUIController::show_failed() {
    hide_tutorial();
    ads_and_analytics(world()).event_lv(AdsAndAnalytics::kLevelFailed,
                                        level_tag(player_data(), Quillon::instance().choice_chapter_id), "");
    play_sound(Quillon::lose);
    if (chapter) chapter->text = title();
    mark_level_over();
    if (failed) {
        // The won screen is not switched on in this way. Being active also makes
        // result_screen_active true, which frees restart and main menu during a tutorial.
        failed->set_active(true);
        if (auto* screen = failed->get_component<MissionFiled>()) screen->init_self();
    }
    hide_fight_meter();
}

void GameUIController::show_no_way() {
    if (no_way) no_way->set_active(true);
}

void GameUIController::on_click_restart() {
    // A tutorial hidden at the end of a level still counts as running, so without the second test
    // the player could not leave the result screen.
    if (tutorial_running() && !result_screen_active()) return;
    Quillon& run = Quillon::instance();
    // Raised before the cadence test below, so the first restart is tested as 1, not 0.
    run.restart_num += 1;
    play_sound(Quillon::restart);
    if (success_player && success_player->object().active_in_hierarchy()) {
        // No scene is loaded on this path; the out animation plays first and the named message
        // carries on from there. A restart from the failed screen takes the other branch and
        // reloads directly.
        route_out_animation(*success_player, "missionSuccessOut",
                            "success_and_failed_out_finished_on_restart");
    } else {
        world().load_scene(replay_scene_name(player_data(), run.choice_chapter_id));
    }
    if (player_data().remove_ads) return;
    if (restart_shows_interstitial(run.choice_chapter_id, run.restart_num))
        ads_and_analytics(world()).showChaping();
}

// Level indexes count from zero. Indexes 0, 1, 3, 4, 9 and 14 ask on each second restart, others
// above 9 on each fifth, and the rest not at all. For example, index 12 asks at counts 5 and 10,
// index 3 at 2 and 4, and index 6 never.
bool GameUIController::restart_shows_interstitial(int level_index, int restart_count) {
    if (level_index > 9) return level_index == 14 ? restart_count % 2 == 0 : restart_count % 5 == 0;
    switch (level_index) {
        case 0:
        case 1:
        case 3:
        case 4:
        case 9:
            return restart_count % 2 == 0;
        default:
            return false;
    }
}

void GameUIController::on_click_main() {
    if (tutorial_running() && !result_screen_active()) return;
    play_sound(Quillon::backmain);
    if (success_player && success_player->object().active_in_hierarchy()) {
        // Both result screens leave through their own out animation with the same follow-up
        // message; with neither showing, the scene is changed at once.
        route_out_animation(*success_player, "missionSuccessOut", "success_and_failed_out_finished_on_main");
    } else if (!failed_player || !failed_player->object().active_in_hierarchy()) {
        world().load_scene(1);
    } else {
        route_out_animation(*failed_player, "missionFailedOut", "success_and_failed_out_finished_on_main");
    }
}

void GameUIController::on_click_remove_ad() {
    if (tutorial_running()) return;
    // The panel is found by its object name, so renaming it in the scene would leave the button
    // with nothing but its click sound.
    if (engine::SceneObject* panel = world().find("removeADTips")) {
        if (auto* panel_animator = panel->get_component<engine::Animator>())
            panel_animator->play("removeAdTipsIn");
    }
    play_sound(Quillon::main_click);
}

// Saves at once so the purchase outlives the session. The button is left as it is;
// update_remove_ad does the hiding.
void GameUIController::remove_ad_success() {
    PlayerData& data = player_data();
    data.remove_ads = true;
    data.save();
}

void GameUIController::cancel_fight() {
    if (helper) helper->fight_over();
}

std::string GameUIController::title() const {
    if (playing_custom_level()) return "自制关卡";
    return "关卡 " + std::to_string(Quillon::instance().choice_chapter_id + 1);
}

void GameUIController::hide_tutorial() const {
    if (GuideController* guide = GuideController::instance.get()) guide->object().set_active(false);
}

void GameUIController::mark_level_over() const {
    if (GameController::instance != nullptr) GameController::instance->over_ = true;
}

void GameUIController::hide_fight_meter() const {
    if (helper) helper->object().set_active(false);
}

bool GameUIController::result_screen_active() const {
    return is_active(failed) || is_active(success);
}

bool GameUIController::on_message(std::string_view name) {
    // The names must match the strings that callers send. The size is written out, so a new
    // handler needs the count raised as well, and a count above the entries would add blank ones.
    static constexpr std::array<NamedHandler<GameUIController>, 14> kHandlers{{
        {"update_remove_ad", &GameUIController::update_remove_ad},
        {"update_tips", &GameUIController::update_tips},
        {"show_tips", &GameUIController::show_tips},
        {"on_show_video_success_with_tips", &GameUIController::on_show_video_success_with_tips},
        {"on_click_skip", &GameUIController::on_click_skip},
        {"on_show_video_success_with_skip", &GameUIController::on_show_video_success_with_skip},
        {"show_success", &GameUIController::show_success},
        {"show_failed", &GameUIController::show_failed},
        {"show_no_way", &GameUIController::show_no_way},
        {"on_click_restart", &GameUIController::on_click_restart},
        {"on_click_main", &GameUIController::on_click_main},
        {"on_click_remove_ad", &GameUIController::on_click_remove_ad},
        {"remove_ad_success", &GameUIController::remove_ad_success},
        {"cancel_fight", &GameUIController::cancel_fight},
    }};
    return call_named_handler(*this, name, kHandlers);
}

// Points a cloned HUD at the copies of its own parts. A new reference field has to be added here
// too, or the clone would keep using the original's object.
void GameUIController::remap_references(const engine::CloneMap& map) {
    for (engine::ObjectRef* ref : {&success, &failed, &no_way, &btn_remove_ad, &btn_tips, &btn_skip})
        map.remap(*ref);
    map.remap(success_player);
    map.remap(failed_player);
    map.remap(helper);
    map.remap(chapter);
}

}  // namespace Quillon

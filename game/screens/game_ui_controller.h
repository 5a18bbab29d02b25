#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace Quillon {

class bossFightHelper;

// The overlay of a level scene: title and mission, the tips, skip, restart,
// main-menu and remove-ads buttons, and the one door through which the level
// ends (show_success, show_failed), handing over to the result screens.
// Tips and skips are paid for with rewarded videos; the restart button
// spaces interstitials out by a fixed cadence.
class GameUIController : public engine::ComponentOf<GameUIController> {
  public:
    // The HUD of the current level; set when it is created, empty once it is gone.
    static engine::Ref<GameUIController> instance;

    engine::ObjectRef success;  // the level-won screen (MissionSuccess)
    engine::ObjectRef failed;   // the level-failed screen (MissionFiled), hidden until the level is lost
    engine::ObjectRef no_way;   // the notice that no road leads on
    engine::ObjectRef btn_remove_ad;  // its parent is what is hidden
    engine::ObjectRef btn_tips;       // with a child "tips" carrying the badge image
    engine::ObjectRef btn_skip;
    engine::Ref<engine::Animator> success_player;  // "missionSuccessIn", "missionSuccessOut"
    engine::Ref<engine::Animator> failed_player;   // "missionFailedIn" (its default), "missionFailedOut"
    engine::Ref<bossFightHelper> helper;           // the boss-fight meter
    engine::Ref<engine::Text> chapter;             // the title line
    // The tips badge: 0 while the player holds tips, 1 when none.
    std::array<std::string, 2> tips_fram;

    template <class V>
    void visit_fields(V& v) {
        v("success", success);
        v("failed", failed);
        v("no_way", no_way);
        v("btn_remove_ad", btn_remove_ad);
        v("btn_tips", btn_tips);
        v("btn_skip", btn_skip);
        v("success_player", success_player);
        v("failed_player", failed_player);
        v("helper", helper);
        v("chapter", chapter);
        v("tips_fram", tips_fram);
    }

    void update_remove_ad();
    void update_tips();
    void show_tips();
    void on_show_video_success_with_tips();
    void on_click_skip();
    void on_show_video_success_with_skip();
    void show_success();
    void show_failed();
    void show_no_way();
    void on_click_restart();
    void on_click_main();
    void on_click_remove_ad();
    void remove_ad_success();
    void cancel_fight();

    // Tests only: forget the published HUD.
    static void reset_instance_for_tests() { instance = nullptr; }

  private:
    void awake() override;
    void start() override;
    void on_destroy() override;
    bool on_message(std::string_view name) override;
    void remap_references(const engine::CloneMap& map) override;

    // "关卡 " followed by the level number.
    std::string title() const;
    // The level ends: the tutorial hides, the level is over and the meter goes.
    void hide_tutorial() const;
    void mark_level_over() const;
    void hide_fight_meter() const;
    bool result_screen_active() const;
    // Whether the restart cadence asks for an interstitial after this restart.
    static bool restart_shows_interstitial(int level_index, int restart_count);
};

// A tutorial is running: GuideController::instance refers to a live object.
bool tutorial_running();

}  // namespace Quillon

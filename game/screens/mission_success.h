#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
class Button;
class Figure;
class Image;
class Text;
struct FigureCompletion;
}  // namespace engine

namespace Quillon {

class VideoSkinHelper;

// The level-won screen: pays the coins, records progress, fills the
// video-skin bar, offers doubling the coins for a video, decides the
// interstitial after a win and leads on. It leaves through its closing clip
// "missionSuccessOut", whose end calls one of the success_and_failed_out_finished_on_* handlers.
class MissionSuccess : public engine::ComponentOf<MissionSuccess> {
  public:
    engine::Ref<engine::Figure> animation_player;         // the banner; loops "slxh" once set up
    engine::Ref<engine::Figure> player_animation_player;  // the hero, celebrating in the skin in use
    engine::Ref<engine::Text> coin_text;
    engine::Ref<engine::Text> get_text;
    engine::ObjectRef double_btn;  // an image and a button
    engine::ObjectRef next_btn;
    engine::Ref<engine::Button> btnMoreGame;
    engine::Ref<engine::Button> btnAppraise;
    bool new_chapter = false;  // this win passed the level for the first time
    engine::Ref<engine::Text> step_text;
    engine::Ref<engine::Image> step_fram;
    engine::Ref<VideoSkinHelper> video_skin;
    engine::ObjectRef guide;  // the line-mode hint of occupation-mode level index 9

    template <class V>
    void visit_fields(V& v) {
        v("animation_player", animation_player);
        v("player_animation_player", player_animation_player);
        v("coin_text", coin_text);
        v("get_text", get_text);
        v("double_btn", double_btn);
        v("next_btn", next_btn);
        v("btnMoreGame", btnMoreGame);
        v("btnAppraise", btnAppraise);
        v("step_text", step_text);
        v("step_fram", step_fram);
        v("video_skin", video_skin);
        v("guide", guide);
    }

    void init_self();
    // Shows the hero in the skin now in use.
    void update_model();
    void video_skin_step_backoff();
    void update_video_skin_step(bool added);
    void on_click_next();
    void on_click_double();
    void on_show_video_success_with_double_coin();
    void success_and_failed_out_finished_on_next();
    void success_and_failed_out_finished_on_restart();
    void success_and_failed_out_finished_on_main();
    void play_finished(const engine::FigureCompletion& track);

  private:
    void awake() override;
    void update() override;
    bool on_message(std::string_view name) override;
    void remap_references(const engine::CloneMap& map) override;

    engine::Animator* animator() const;
    void pay_coins();
    void record_progress();
    engine::Routine loop_banner_later();
    engine::Routine open_video_skin_later();

    // play_finished's subscription on the banner, if it has one.
    std::optional<std::uint64_t> banner_subscription_;
};

}  // namespace Quillon

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Animator;
class Figure;
struct FigureCompletion;
}  // namespace engine

namespace Quillon {

// The level-failed screen: a replay (with the interstitial cadence of
// replays) or a skip for a rewarded video. It leaves through its closing clip
// "missionFailedOut", whose end calls one of the success_and_failed_out_finished_on_* handlers.
class MissionFiled : public engine::ComponentOf<MissionFiled> {
  public:
    engine::Ref<engine::Figure> animation_player;  // the banner; loops "shibai xunhuan" after its first run
    engine::Ref<engine::Figure> player_animation_player;  // the hero in the skin in use

    template <class V>
    void visit_fields(V& v) {
        v("animation_player", animation_player);
        v("player_animation_player", player_animation_player);
    }

    void init_self();
    void on_click_replay();
    void on_click_skip();
    void on_show_video_with_skip();
    void success_and_failed_out_finished_on_next();
    void success_and_failed_out_finished_on_restart();
    void success_and_failed_out_finished_on_main();
    void success_and_failed_out_finished_on_skip();
    void play_finished(const engine::FigureCompletion& track);

  private:
    bool on_message(std::string_view name) override;
    void remap_references(const engine::CloneMap& map) override;

    engine::Animator* animator() const;
};

}  // namespace Quillon

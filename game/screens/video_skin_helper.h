#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
class Figure;
struct FigureCompletion;
}  // namespace engine

namespace Quillon {

// The offer, over the level-won screen, of one random skin the player does
// not own, for a rewarded video. Its animator slides it in ("VideoSkinIn")
// and out ("VideoSkinOut", whose end calls video_skin_out_stage_finished).
class VideoSkinHelper : public engine::ComponentOf<VideoSkinHelper> {
  public:
    engine::Ref<engine::Figure> player;  // preview of the offered skin
    int choice = 0;                      // index in skinMessage of the offered skin
    engine::ObjectRef skip_button;       // the decline button, hidden until shown by code

    template <class V>
    void visit_fields(V& v) {
        v("player", player);
        v("skip_button", skip_button);
    }

    void update_skin();
    void on_click_get();
    void video_to_get_new_skin_success();
    void on_click_close();
    void video_skin_out_stage_finished();
    void show_skin_finished(const engine::FigureCompletion& track);

  private:
    bool on_message(std::string_view name) override;
    void remap_references(const engine::CloneMap& map) override;

    engine::Animator* animator() const;
    engine::Routine attack_later();
    engine::Routine show_skip_later();
};

}  // namespace Quillon

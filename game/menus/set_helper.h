#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Image;
}

namespace Quillon {

// The settings panel: the sound-effect and music switches. Its animator
// brings it in ("setLayerIn") and takes it out ("setLayerOut").
class SetHelper : public engine::ComponentOf<SetHelper> {
  public:
    std::array<std::string, 2> frams;      // switch look: 0 on, 1 off
    engine::Ref<engine::Image> btn_sound;  // the sound-effect switch
    engine::Ref<engine::Image> btn_music;  // the music switch

    template <class V>
    void visit_fields(V& v) {
        v("frams", frams);
        v("btn_sound", btn_sound);
        v("btn_music", btn_music);
    }

    void update_sound_state();
    void update_music_state();
    void on_click_sound();
    void on_click_music();
    void on_click_close();

  private:
    void start() override;
    bool on_message(std::string_view name) override;
    void remap_references(const engine::CloneMap& map) override;
};

}  // namespace Quillon

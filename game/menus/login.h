#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Animator;
class UiFigure;
}  // namespace engine

namespace Quillon {

// The start screen: plays the title's intro once, then loops it and brings
// the start button in; it also starts the advertising service.
class Login : public engine::ComponentOf<Login> {
  public:
    engine::Ref<engine::UiFigure> animation_player;  // the title
    engine::Ref<engine::Animator> btn_start;         // states "In", "standby"

    template <class V>
    void visit_fields(V& v) {
        v("animation_player", animation_player);
        v("btn_start", btn_start);
    }

    // Completion of the title's intro: loop the title and bring the button in.
    void play_first_finished(int track);
    // The start button: the main menu.
    void on_click_start();
    // Shows a dialog with a random number from 10 to 99999.
    void test_dialog();

  private:
    void start() override;
    bool on_message(std::string_view name) override;
    void remap_references(const engine::CloneMap& map) override;

    std::uint64_t intro_token_ = 0;
};

// On the start button: the end event of its "In" clip calls in_finished,
// which switches the button to "standby" and lets it be pressed.
class LoginStartAnimationHelper : public engine::ComponentOf<LoginStartAnimationHelper> {
  public:
    void in_finished();

  private:
    bool on_message(std::string_view name) override;
};

}  // namespace Quillon

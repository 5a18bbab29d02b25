#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Image;
class Text;
class UiFigure;
}  // namespace engine

namespace Quillon {

class SkinLayerHelper;

// The main menu: the hero in the skin in use, the level line, the coins, the
// mode buttons, the start button and the buttons of the panels. Two
// components carry it, MainController and Main, which differ only in the
// first word of the level line; each keeps its own static instance.
template <class Derived>
class MainMenu : public engine::ComponentOf<Derived> {
  public:
    engine::ObjectRef mission_controller;
    engine::Ref<engine::UiFigure> animation_player;  // the menu hero
    // Hero animations completed since the menu started.
    int enter_num = 0;
    engine::Ref<engine::Text> chapter_text;
    engine::Ref<engine::Text> coin_text;
    engine::ObjectRef btn_remove_ad;
    // The line-mode button's look: 0 locked, 1 unlocked.
    std::array<std::string, 2> line_btn_fram;
    engine::Ref<engine::Image> line_btn;
    engine::ObjectRef defaut_btn_outline;
    engine::ObjectRef line_btn_outline;
    engine::Ref<SkinLayerHelper> skin_layer;
    engine::ObjectRef line_mode_guide;

    template <class V>
    void visit_fields(V& v) {
        v("mission_controller", mission_controller);
        v("animation_player", animation_player);
        v("chapter_text", chapter_text);
        v("coin_text", coin_text);
        v("btn_remove_ad", btn_remove_ad);
        v("line_btn_fram", line_btn_fram);
        v("line_btn", line_btn);
        v("defaut_btn_outline", defaut_btn_outline);
        v("line_btn_outline", line_btn_outline);
        v("skin_layer", skin_layer);
        v("line_mode_guide", line_mode_guide);
    }

    void update_skin();
    void update_skin_layer();
    void update_chapter_btn();
    void update_chapter();
    void update_remove_ad_btn();
    void update_coin();
    // Completion of the hero's animation: picks the next one.
    void change_animation(int track);
    void on_click_start();
    // Starts the given level of the current mode.
    void choice_chapter(int chapter);
    void on_click_line_mode();
    void on_click_default_mode();
    void on_click_remove_ads();
    void on_click_skin();
    void on_click_set();

  private:
    void start() override;
    void on_destroy() override;
    bool on_message(std::string_view name) override;
    // "choice_chapter" with the level index.
    bool on_message_with(std::string_view name, std::string_view argument) override;
    void remap_references(const engine::CloneMap& map) override;

    void load_level(int level_index);
    void subscribe_hero();

    std::uint64_t hero_token_ = 0;  // 0: not subscribed
};

class MainController : public MainMenu<MainController> {
  public:
    // The main menu of the current scene; set when it starts.
    static engine::Ref<MainController> instance;
    static constexpr std::string_view level_line_start = "关卡 ";

    static void reset_instance_for_tests() { instance = nullptr; }
};

class Main : public MainMenu<Main> {
  public:
    static engine::Ref<Main> instance;
    static constexpr std::string_view level_line_start = "LEVEL ";

    static void reset_instance_for_tests() { instance = nullptr; }
};

extern template class MainMenu<MainController>;
extern template class MainMenu<Main>;

}  // namespace Quillon

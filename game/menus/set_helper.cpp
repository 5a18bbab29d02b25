/*
 * Drives the sound and music switches of the settings panel. The state lives in the player's
 * record: a click has the record change it, and the update method then redraws the switch from
 * there, so the images hold no state of their own.
 */
#include "game/menus/set_helper.h"

#include "engine/ui/image.h"
#include "game/data/quillon.h"
#include "game/services/component_calls.h"

namespace Quillon {
namespace {

void show_switch(const engine::Ref<engine::Image>& image, const std::array<std::string, 2>& frams, bool on) {
    // Entry 0 is the picture for on and entry 1 the one for off, for both switches.
    if (engine::Image* i = image.get()) i->sprite = frams[on ? 0 : 1];
}

}  // namespace

void SetHelper::start() {
    // Both switches from the record: a relaunch with the music off must not
    // show it on.
    update_sound_state();
    update_music_state();
}

void SetHelper::update_sound_state() {
    show_switch(btn_sound, frams, player_data().sound_state);
}

void SetHelper::update_music_state() {
    show_switch(btn_music, frams, player_data().music_state);
}

void SetHelper::on_click_sound() {
    // The click is played with the old setting, so switching sounds off
    // still clicks.
    play_sound(Quillon::main_click);
    player_data().on_sound_state();
    update_sound_state();
}

void SetHelper::on_click_music() {
    play_sound(Quillon::main_click);
    player_data().on_music_state();
    update_music_state();
    // Runs after the record has changed, whether the music was just switched on or off; the new
    // state is not tested here.
    if (Holder* holder = Holder::instance.get(); holder != nullptr && holder->m_clip) {
        holder->m_clip->play_music(Quillon::bgm);
    }
}

void SetHelper::on_click_close() {
    play_sound(Quillon::main_click);
}

bool SetHelper::on_message(std::string_view name) {
    // The update methods are listed beside the clicks so that a message can also redraw a switch
    // without changing the setting.
    static constexpr std::array<NamedHandler<SetHelper>, 5> kHandlers{{
        {"update_sound_state", &SetHelper::update_sound_state},
        {"update_music_state", &SetHelper::update_music_state},
        {"on_click_sound", &SetHelper::on_click_sound},
        {"on_click_music", &SetHelper::on_click_music},
        {"on_click_close", &SetHelper::on_click_close},
    }};
    return call_named_handler(*this, name, kHandlers);
}

void SetHelper::remap_references(const engine::CloneMap& map) {
    map.remap(btn_sound);
    map.remap(btn_music);
}

}  // namespace Quillon

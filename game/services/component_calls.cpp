/*
 * Reaches the holder's data and sound player through its static instance; a missing holder is an
 * error for the data but only silence for a sound.
 */
#include "game/services/component_calls.h"

#include <stdexcept>

namespace Quillon {

PlayerData& player_data() {
    Holder* holder = Holder::instance.get();
    if (holder == nullptr) throw std::logic_error("the level screens need the holder of the start scene");
    return holder->player_data;
}

void play_sound(std::string_view name) {
    if (Holder* holder = Holder::instance.get(); holder != nullptr && holder->m_clip) {
        holder->m_clip->play_sound(name);
    }
}

}  // namespace Quillon

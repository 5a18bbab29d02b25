/*
 * Looks up the level controller, its hero and the holder's shared data anew on each call, so
 * nothing found here outlives a change of scene. hero and season_picture go through level, while
 * names and play_sound go through the holder.
 */
#include "game/level/level_context.h"

#include "game/data/holder.h"
#include "game/hero/player_controller.h"
#include "game/level/game_controller.h"
#include "game/services/audio_clips.h"

namespace Quillon::level_context {

GameController* level() {
    return GameController::instance.get();
}

PlayerController* hero() {
    GameController* controller = level();
    return controller != nullptr ? controller->player.get() : nullptr;
}

const BaseHelper& names() {
    // Static because the function returns a reference, which a plain local would leave dangling.
    static const BaseHelper empty;
    const Holder* holder = Holder::instance.get();
    return holder != nullptr ? holder->base_helper : empty;
}

void play_sound(std::string_view name) {
    const Holder* holder = Holder::instance.get();
    if (holder == nullptr) return;
    if (audioClips* clips = holder->m_clip.get()) clips->play_sound(name);
}

const std::string* season_picture(const std::array<std::string, 4>& pictures) {
    const GameController* controller = level();
    if (controller == nullptr) return nullptr;
    const int index = to_int(controller->season_type);
    if (index < 0 || index >= static_cast<int>(pictures.size())) return nullptr;
    // Points into the caller's array, so it is valid only while that array lives.
    return &pictures[static_cast<std::size_t>(index)];
}

}  // namespace Quillon::level_context

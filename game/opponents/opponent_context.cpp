/*
 * Looks up the holder or level controller anew on each call, falling back to an empty table, null,
 * false or silence when it is absent. Both hero and default_mode go through level, so without a
 * level controller there is neither a hero nor a default mode.
 */
#include "game/opponents/opponent_context.h"

#include <algorithm>

#include "game/data/holder.h"
#include "game/hero/player_controller.h"
#include "game/level/game_controller.h"
#include "game/services/audio_clips.h"

namespace Quillon::opponent_context {

const BaseHelper& names() {
    // Static because it is returned by reference and must outlive the call.
    static const BaseHelper empty_table;
    if (const Holder* holder = Holder::instance.get()) return holder->base_helper;
    return empty_table;
}

GameController* level() {
    return GameController::instance.get();
}

PlayerController* hero() {
    GameController* controller = level();
    return controller != nullptr ? controller->player.get() : nullptr;
}

bool default_mode() {
    const GameController* controller = level();
    return controller != nullptr && controller->game_type == GameType::DEFAULT;
}

void play_sound(std::string_view name) {
    if (const Holder* holder = Holder::instance.get()) {
        if (audioClips* clips = holder->m_clip.get()) clips->play_sound(name);
    }
}

}  // namespace Quillon::opponent_context

namespace Quillon {

bool is_one_of(const std::string& name, const std::vector<std::string>& names) {
    // Exact, case-sensitive match; an empty list gives false.
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace Quillon

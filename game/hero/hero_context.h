#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"
#include "game/level/check_point.h"
#include "game/level/level_context.h"

namespace Quillon {

class GameUIController;
class GuideController;
class bossFightHelper;

// What the hero's parts reach through the game's static entry points, beyond
// the level's own (level_context: the level controller, the animation-name
// table, the sound player). Each tolerates a missing entry point, so a
// half-built scene plays on instead of crashing.
namespace hero_context {

using level_context::level;
using level_context::names;
using level_context::play_sound;

GameUIController* hud();
// The HUD's boss-fight meter.
bossFightHelper* boss_meter();
// The running in-level tutorial, if any.
GuideController* tutorial();

// Whether `name` is one of the names of an animation list.
inline bool in_list(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// What stands on a checkpoint: child 0 of its kind container ("Enemy",
// "Prop", "Soldier", "Machine"), as a T; null when there is none.
template <class T>
T* thing_on(const CheckPoint& point, std::string_view kind) {
    engine::SceneObject* thing = point.thing(kind);
    return thing != nullptr ? thing->get_component<T>() : nullptr;
}

}  // namespace hero_context
}  // namespace Quillon

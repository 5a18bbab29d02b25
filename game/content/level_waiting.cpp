/*
 * Tells from the live game state whether play has come to rest until the player acts, asking about
 * the advert first, then the level's end, then the rule of the game mode.
 */
#include "game/content/level_waiting.h"

#include "engine/ads/ad_mediation.h"
#include "engine/core/scene_object.h"
#include "engine/pathfinding/path_follower.h"
#include "engine/pathfinding/pathfinding_system.h"
#include "game/hero/player_controller.h"
#include "game/level/game_controller.h"

namespace Quillon {

namespace {

// A hero without a follower, with no speed, with no path or at its path's end counts as standing.
bool hero_stands(const PlayerController& hero) {
    const auto* follower = hero.object().get_component<engine::PathFollower>();
    return follower == nullptr || follower->max_speed() == 0.0f || !follower->has_path() ||
           follower->reached_end();
}

}  // namespace

bool level_waits_for_player(engine::World& world) {
    if (world.service<engine::AdMediation>().full_screen_advert()) return false;
    const GameController* level = GameController::instance.get();
    const PlayerController* hero = level != nullptr ? level->player.get() : nullptr;
    // The order matters: a hero that is not null implies a level that is not null, so `level` can
    // be read from here on.
    if (hero == nullptr || level->over_) return true;
    if (level->game_type == GameType::DEFAULT) return !hero->on_my_way;
    return level->can_touch && world.service<engine::PathfindingSystem>().scan_finished() &&
           hero_stands(*hero);
}

}  // namespace Quillon

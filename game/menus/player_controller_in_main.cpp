/*
 * Gives the figure on the same object a randomly chosen starting animation.
 */
#include "game/menus/player_controller_in_main.h"

#include "engine/figures/figure.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"

namespace Quillon {

void PlayerControllerInMain::rand_animation(int /*track*/) {
    // An empty list offers no name to draw, so the figure keeps its animation.
    if (animation_name.empty()) return;
    if (auto* figure = object().get_component<engine::Figure>()) {
        figure->set_animation_name(random_name(animation_name, world().random()));
    }
}

}  // namespace Quillon

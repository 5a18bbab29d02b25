/*
 * Dresses and animates a preview figure; both functions ignore a null figure, so callers can pass
 * a reference's get() unchecked.
 */
#include "game/screens/hero_preview.h"

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/world/world.h"
#include "game/data/base_helper.h"

namespace Quillon {

void dress_figure(engine::Figure* figure, const PlayerData& data, int skin_index) {
    if (figure == nullptr) return;
    const SkinList& skins = *data.skinMessage;
    // With 3 skins, index 2 is the last accepted; 3 and -1 are logged and the figure keeps its
    // look.
    if (skin_index < 0 || skin_index >= static_cast<int>(skins.size())) {
        figure->world().log().error("skin " + std::to_string(skin_index) + " is not among the player's " +
                                    std::to_string(skins.size()) + " skins");
        return;
    }
    // Set before the rebuild, which is what makes the new skin show.
    figure->set_initial_skin(skins[static_cast<std::size_t>(skin_index)].skin_name.value_or(""));
    figure->reinitialise();
}

void play_random(engine::Figure* figure, const std::vector<std::string>& names, bool loop) {
    if (figure == nullptr) return;
    figure->play(0, random_name(names, figure->world().random()), loop);
}

}  // namespace Quillon

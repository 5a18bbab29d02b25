/*
 * Gives the hero and its soldiers empty animation hooks to override, and turns their figure by the
 * sign of its local x scale.
 */
#include "game/hero/base_player.h"

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"

namespace Quillon {

void BasePlayer::play_animation_loop(const std::string&) {}
void BasePlayer::play_animation(const std::string&, bool) {}
void BasePlayer::init_self() {}
void BasePlayer::update_skin() {}

void BasePlayer::remap_references(const engine::CloneMap& map) {
    map.remap(animation_player);
}

void BasePlayer::face(bool positive_x) {
    engine::Figure* figure = animation_player.get();
    if (figure == nullptr) return;
    // With scale_zoom 0.5, facing -x gives (-0.5, 0.5, 1).
    figure->transform().set_local_scale({positive_x ? scale_zoom : -scale_zoom, scale_zoom, 1.0f});
}

bool BasePlayer::faces_positive_x() const {
    // Without a figure the answer is false, the same as facing -x.
    const engine::Figure* figure = animation_player.get();
    return figure != nullptr && figure->transform().local_scale().x > 0.0f;
}

}  // namespace Quillon

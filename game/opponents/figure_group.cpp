/*
 * Holds the figure handling that the opponents share: facing through the sign of the x scale,
 * cloning, placement and starting clips. The functions that take a list skip empty references, so
 * a gap does not stop the other figures. clone_figure only hands back a parented figure; the
 * caller adds it to its list and then calls place_in_formation.
 */
#include "game/opponents/figure_group.h"

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/world/world.h"
#include "game/opponents/group_formation.h"

namespace Quillon {

void set_facing(engine::Figure& figure, bool positive_x, float scale_zoom) {
    // Only x changes sign, which mirrors the figure without altering its size: a zoom of 0.8 gives
    // (0.8, 0.8, 1) or (-0.8, 0.8, 1).
    figure.transform().set_local_scale({positive_x ? scale_zoom : -scale_zoom, scale_zoom, 1.0f});
}

void set_facing(const FigureList& figures, bool positive_x, float scale_zoom) {
    for (const auto& figure : figures) {
        if (engine::Figure* f = figure.get()) set_facing(*f, positive_x, scale_zoom);
    }
}

void turn_at_random(engine::Random& random, const FigureList& figures, float scale_zoom) {
    for (const auto& figure : figures) {
        // Each figure gets its own draw, so members of one group can face different ways.
        if (engine::Figure* f = figure.get()) set_facing(*f, random.range(0, 10) < 6, scale_zoom);
    }
}

engine::Ref<engine::Figure> clone_figure(const engine::SceneObject& original, engine::SceneObject& parent) {
    engine::World& world = parent.world();
    engine::SceneObject& clone = world.instantiate(original, &parent);
    // A template kept hidden in the scene must not give the group invisible figures.
    clone.set_active(true);
    engine::Figure* figure = clone.get_component_in_children<engine::Figure>(true);
    if (figure == nullptr) {
        world.log().error("opponent: the figure template '" + original.name() + "' carries no figure");
        world.destroy_immediate(clone);
        return {};
    }
    if (&figure->object() != &clone) {
        // Only the figure joins the group; the rest of the template goes.
        figure->transform().set_parent(&parent, false);
        // The figure has already moved to the new parent; destroyed any earlier, the clone would
        // take it along.
        world.destroy_immediate(clone);
    }
    return figure;
}

void place_in_formation(const FigureList& figures) {
    const auto layout = group_formation(static_cast<int>(figures.size()));
    // Slot i belongs to figure i, so the layout must not hold more positions than the list has
    // figures.
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (engine::Figure* f = figures[i].get()) f->transform().set_local_position(layout[i]);
    }
}

void play_from_rest(engine::Figure& figure, const std::string& name, bool loop) {
    // The reset comes first and the clip last, so that the new clip starts on a fresh figure with
    // its loop flag already set.
    figure.clear_track(0);
    figure.reinitialise();
    figure.set_loop(loop);
    figure.set_animation_name(name);
}

// Unlike play_from_rest, this changes the clip without resetting the figures.
void play_on_all(const FigureList& figures, const std::string& name, bool loop) {
    for (const auto& figure : figures) {
        if (engine::Figure* f = figure.get()) {
            f->set_loop(loop);
            f->set_animation_name(name);
        }
    }
}

}  // namespace Quillon

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/figures/figure.h"

namespace engine {
class Random;
class SceneObject;
}  // namespace engine

namespace Quillon {

// The small set of moves shared by every opponent made of one or more
// skeletal figures (enemy groups, archer towers, the boss, the dragon).
using FigureList = std::vector<engine::Ref<engine::Figure>>;

// A figure's facing: x scale +scale_zoom or -scale_zoom, y scale_zoom, z 1.
void set_facing(engine::Figure& figure, bool positive_x, float scale_zoom);
void set_facing(const FigureList& figures, bool positive_x, float scale_zoom);

// The idle turn: each figure independently faces -x on a draw of 6 or more
// from [0, 10), else +x.
void turn_at_random(engine::Random& random, const FigureList& figures, float scale_zoom);

// Clones `original` under `parent` (keeping the original's local placement)
// and returns the clone's figure, now a child of `parent`; empty when the
// clone carries no figure, which is a broken level.
engine::Ref<engine::Figure> clone_figure(const engine::SceneObject& original, engine::SceneObject& parent);

// Puts the figures at the group layout for their count (2 to 4); any other
// count leaves them where they are.
void place_in_formation(const FigureList& figures);

// Clears track 0, re-initialises the figure (fresh pose and state, no
// completion handlers) and plays `name` on track 0, once or looping.
void play_from_rest(engine::Figure& figure, const std::string& name, bool loop);

// Plays `name` on track 0 of every figure, once or looping, in list order.
void play_on_all(const FigureList& figures, const std::string& name, bool loop);

// Subscribes `handler` of `component` to the figure's completions. The
// handler runs only while the component exists, so a figure that outlives
// its opponent never calls into freed memory. Returns the token.
template <class T>
std::uint64_t when_complete(engine::Figure& figure, T& component, void (T::*handler)()) {
    return figure.subscribe_complete(
        [ref = engine::Ref<T>(&component), handler](const engine::FigureCompletion&) {
            if (T* target = ref.get()) (target->*handler)();
        });
}

}  // namespace Quillon

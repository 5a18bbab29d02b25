/*
 * Hooks into the world's figure plays and its random generator, and writes each animation start
 * and each random pick to the trace with the clock's time. Both callbacks keep references to the
 * world and the trace, so these must live as long as the callbacks can be called.
 */
#include "game/content/sim_random_trace.h"

#include "engine/core/scene_object.h"
#include "engine/figures/figure.h"
#include "engine/figures/figure_plays.h"

namespace Quillon {

using engine::json::Json;

void trace_random_happenings(engine::World& world, TraceWriter& trace) {
    world.service<engine::FigurePlays>().set_sink([&world, &trace](const engine::FigurePlay& play) {
        trace.write(world.clock().time(), Json{{"type", "animation"},
                                               {"path", object_path(play.figure.object())},
                                               {"track", play.track},
                                               {"name", play.animation},
                                               {"loop", play.loop}});
    });
    world.random().set_observer([&world, &trace](const engine::RandomPick& pick) {
        Json range;
        Json value;
        if (pick.kind == engine::RandomPick::Kind::integer) {
            // The casts keep an integer pick whole in the trace, so that 3 is not written as 3.0.
            range = Json::array({static_cast<int>(pick.min), static_cast<int>(pick.max)});
            value = static_cast<int>(pick.value);
        } else {
            range = Json::array({pick.min, pick.max});
            value = pick.value;
        }
        trace.write(world.clock().time(), Json{{"type", "random"}, {"range", range}, {"value", value}});
    });
}

}  // namespace Quillon

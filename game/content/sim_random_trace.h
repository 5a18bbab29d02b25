#pragma once

#include "engine/world/world.h"
#include "game/content/sim_trace.h"

namespace Quillon {

// Traces, as they happen, every animation a figure of `world` starts
// ("animation": the figure's object path, track, name, loop) and every
// integer or float the world's random generator picks ("random": the range
// and the value), so that runs of different seeds give different traces.
// The trace must outlive the world, or the world be told to stop first.
void trace_random_happenings(engine::World& world, TraceWriter& trace);

}  // namespace Quillon

#pragma once

#include <span>
#include <string_view>

namespace Quillon {

// One of the game's static entry points: state that lives for the whole
// launch, outside every world, and the function that gives it back its
// state at launch.
struct StaticEntryPoint {
    std::string_view owner;  // the class that keeps it, as the code spells it
    void (*reset)();
};

// Every static entry point of the game, in the order they are reset. The
// list is written out in one file (docs/decisions.md says why); a test reads
// the game's sources for statics and fails on one it does not name.
std::span<const StaticEntryPoint> static_entry_points();

// Puts every static entry point back to its state at launch, so that a new
// run in the same process (the headless runner, a test) starts as a fresh
// launch of the app and meets nothing of an earlier one.
void reset_static_entry_points();

}  // namespace Quillon

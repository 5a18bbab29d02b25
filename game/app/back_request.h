#pragma once

namespace engine {
class UiPointer;
class World;
}  // namespace engine

namespace Quillon {

// A player's "back" (Esc or Backspace on the desktop, the browser's back on
// the web), answered as a phone game does: it presses, through the pointer
// as a finger would, the close of the top open panel or dialog, or else, in
// a level, the way home. The button must be what is on top at its centre,
// so a panel never closes one that lies under it. True when it pressed one;
// with nothing to close (the main menu at rest) it does nothing.
bool press_back(engine::World& world, engine::UiPointer& pointer);

}  // namespace Quillon

#!/bin/sh
# Starts the game. The desktop window is not built yet; until it is, say so
# plainly and show how to play a level in the headless runner instead.
set -eu
cd "$(dirname "$0")/.."
if [ -x build/debug/apps/quillon ]; then
  exec build/debug/apps/quillon "$@"
fi
echo "The game has no window yet: the menus and the desktop window come next."
echo "A level can already be played headless, from a script of taps:"
echo "  make test"
echo "  build/debug/apps/quillon-sim --script SCRIPT.json map_0_0"
echo "(see docs/runner.md for scripts and the trace it prints)."

#!/bin/sh
# Starts the game. The desktop window is not built yet; until it is, say so
# plainly instead of failing obscurely.
set -eu
cd "$(dirname "$0")/.."
if [ -x build/debug/apps/quillon ]; then
  exec build/debug/apps/quillon "$@"
fi
echo "The game is not playable in a window yet: the engine core and the game data are in place,"
echo "the levels, menus and the desktop window come next. Run 'make test' to see what works."

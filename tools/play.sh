#!/bin/sh
# Builds the game and opens its window at the start screen. Arguments go to
# the app (see `quillon --help`: --level map_0_3, --ads no-fill, ...).
# Without a display it says how to play anyway and exits successfully.
set -eu
cd "$(dirname "$0")/.."
cmake --preset debug >/dev/null
app=build/debug/apps/quillon
if ! cmake --build --preset debug --target quillon || [ ! -x "$app" ]; then
  echo "The window was not built: are SDL2, SDL2_ttf and librsvg there? (tools/setup.sh play)" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here, so no window can open. Ways to play anyway:"
  echo "  xvfb-run -s '-screen 0 1080x1920x24' $app        # a virtual display (package xvfb)"
  echo "  $app --level map_0_0 --screenshot shot.png --after 3   # one frame as a picture"
  echo "  build/debug/apps/quillon-sim --script SCRIPT.json map_0_0   # headless (cmake --build --preset debug), see docs/runner.md"
  exit 0
fi
exec "$app" "$@"

#!/bin/sh
# Builds the game and opens its window at the start screen. Arguments go to
# the app (see `quillon --help`: --level map_0_3, --ads no-fill, ...).
# Without a display it says how to play anyway and exits successfully.
set -eu
cd "$(dirname "$0")/.."
cmake --preset debug >/dev/null
app=build/debug/apps/quillon
sim=build/debug/apps/quillon-sim
if ! cmake --build --preset debug --target quillon quillon-sim || [ ! -x "$app" ]; then
  echo "The window was not built: are SDL2, SDL2_ttf and librsvg there? (tools/setup.sh play)" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo
  echo "No display here (DISPLAY and WAYLAND_DISPLAY are unset), so no window can open. Ways to run the game anyway:"
  echo "  $sim --script SCRIPT.json map_0_0   # play headless: taps from a script, what happens as JSON (README, docs/runner.md)"
  echo "  $app --level map_0_0 --screenshot shot.png --after 3   # one frame as a picture"
  echo "  xvfb-run -a $app --report-frames 5   # the window on a virtual display, timed (apt-get install xvfb xauth)"
  echo "Or run make play where there is a desktop."
  exit 0
fi
exec "$app" "$@"

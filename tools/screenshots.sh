#!/bin/sh
# Draws the pictures in docs/pictures (the README's "Pictures"): the start
# screen, the main menu, a level and a won screen, 360 x 640, with the
# app's off-screen screenshots (no display needed), then shrinks them to a
# palette with pngquant so that each stays small enough to commit.
#
#   tools/screenshots.sh [BUILD_FOLDER]    (default: build/debug, configured if missing)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/debug}
size=360x640
level=map_0_24    # a spring level with towers
won_level=map_0_9 # the first boss level, won along its tip path
out=docs/pictures

if ! command -v pngquant >/dev/null 2>&1; then
  echo "pngquant is missing: apt-get install pngquant (the pictures would be too large to commit)" >&2
  exit 1
fi
[ -f "$build/build.ninja" ] || [ "$build" != build/debug ] || cmake --preset debug >/dev/null
cmake --build "$build" --target quillon
app=$build/apps/quillon

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$out"

# shot NAME [app options]: a first launch each time, then the picture made small.
shot() {
  name=$1
  shift
  "$app" --size "$size" --prefs "$scratch/prefs-$name" --screenshot "$scratch/$name.png" "$@"
  pngquant --quality 70-95 --speed 1 --strip --force --output "$out/$name.png" "$scratch/$name.png"
  echo "$out/$name.png: $(wc -c <"$out/$name.png") bytes"
}

# The level's tip path, a tap at a time with room for each encounter, then the won screen.
tips=$(sed -n 's/.*"tips": *\[\([^]]*\)\].*/\1/p' "content/levels/$won_level.json" | tr -d ' "' | tr ',' ' ')
[ -n "$tips" ] || { echo "content/levels/$won_level.json has no tips" >&2; exit 1; }
script='[{"wait_until": "idle"}'
for tip in $tips; do
  script="$script, {\"tap\": \"map/$tip\"}, {\"wait_until\": \"idle\"}, {\"wait\": 6}, {\"wait_until\": \"idle\"}"
done
# The last tip wins the level: cut its waits, wait for the won screen instead.
script="${script%, \{\"wait_until\": \"idle\"\}, \{\"wait\": 6\}, \{\"wait_until\": \"idle\"\}}"
echo "$script, {\"wait_until\": \"won\"}, {\"wait\": 2}]" >"$scratch/won.json"
echo '[{"wait": 2.5}, {"press": "Canvas/start screen/btnStart"}, {"wait": 2}]' >"$scratch/menu.json"

shot start --after 3
shot menu --after 0 --script "$scratch/menu.json"
shot level --level "$level" --after 1.5
shot won --level "$won_level" --after 0 --script "$scratch/won.json"

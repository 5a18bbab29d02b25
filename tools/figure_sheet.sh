#!/bin/sh
# Renders a figure sheet (a rig at a few moments of each animation) to PNG.
#   tools/figure_sheet.sh hero --skin knight            -> build/figure_sheets/hero.png
#   tools/figure_sheet.sh hero --all-skins --animation idle --frames 1
# Every option after the rig name goes to figure-sheet (figure-sheet --help lists them).
# FIGURE_SHEET_BUILD picks the build folder holding the tool (default build/debug, the debug preset's);
# FIGURE_SHEET_OUT the PNG to write.
set -eu
[ $# -ge 1 ] || { echo "usage: $0 RIG [figure-sheet options]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FIGURE_SHEET_BUILD:-$root/build/debug}
rig=$1
shift
if [ ! -d "$build" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" --target figure-sheet >/dev/null
command -v rsvg-convert >/dev/null || { echo "$0: rsvg-convert missing (apt-get install librsvg2-bin)" >&2; exit 1; }
out=${FIGURE_SHEET_OUT:-$root/build/figure_sheets/$rig.png}
mkdir -p "$(dirname "$out")"
svg="${out%.png}.svg"
"$build/tools/figure_sheet/figure-sheet" --content "$root/content" --rig "$rig" --out "$svg" "$@"
rsvg-convert "$svg" -o "$out"
echo "$out"

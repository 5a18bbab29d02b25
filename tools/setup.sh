#!/bin/sh
# Installs the Debian packages a task needs, and only those that are missing,
# so that a fresh machine is ready with one command and a ready one is not slowed.
# Usage: tools/setup.sh test|play|bench|web|fuzz
set -eu

base="cmake ninja-build g++ make pkg-config libgtest-dev libgmock-dev nlohmann-json3-dev libcli11-dev clang-format"
# The desktop window: SDL2 with its text library, the SVG rasteriser (cairo
# comes with it), fontconfig and a font with Chinese glyphs. Tests build and
# run the window's code too, so CI needs them as well.
window="libsdl2-dev libsdl2-ttf-dev librsvg2-dev libcairo2-dev libfontconfig-dev fonts-wqy-microhei pkg-config"
# A virtual display (xvfb-run needs xauth too): a test opens the real window on it.
display="xvfb xauth"
# The web page: Debian's Emscripten (with node), the JSON headers it borrows;
# brotli and the SVG rasteriser's command for staging the page (docs/web.md);
# Chromium, the Chinese font and nginx with its brotli module for the browser
# and server tests.
web="emscripten nodejs nlohmann-json3-dev libcli11-dev chromium fonts-wqy-microhei python3 cmake ninja-build make \
  brotli librsvg2-bin nginx libnginx-mod-http-brotli-static"
# Debian's nodejs comes without npm (the tests fetch playwright-core with it);
# another node build may bring its own, which Debian's package would conflict with.
command -v npm >/dev/null 2>&1 || web="$web npm"
# The clang build with its sanitizers and libFuzzer (docs/fuzzing.md).
clang="clang libclang-rt-14-dev"
case "${1:-test}" in
  test)  wanted="$base $window $display libbenchmark-dev libbox2d-dev" ;;
  bench) wanted="$base $window libbenchmark-dev libbox2d-dev" ;;
  play)  wanted="$base $window" ;;
  web)   wanted="$web" ;;
  fuzz)  wanted="$base $window $display $clang" ;;
  *) echo "usage: $0 test|play|bench|web|fuzz" >&2; exit 2 ;;
esac

missing=""
for package in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing:$missing"
$sudo apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing

#!/bin/sh
# Prints the page's download: each file raw, gzipped and brotli-compressed,
# the content packs (content/*.pack) summed by kind, and the total.
set -eu
cd "$1"
total=0
ztotal=0
btotal=0
row() {
  name=$1
  shift
  raw=$(cat "$@" | wc -c)
  zipped=0
  squeezed=0
  for file in "$@"; do
    zipped=$((zipped + $(gzip -9 -c "$file" | wc -c)))
    if command -v brotli > /dev/null; then squeezed=$((squeezed + $(brotli -q 11 -c "$file" | wc -c))); fi
  done
  total=$((total + raw))
  ztotal=$((ztotal + zipped))
  btotal=$((btotal + squeezed))
  printf '%-22s %9d bytes  %9d gzipped  %9d brotli\n' "$name" "$raw" "$zipped" "$squeezed"
}
for file in index.html quillon.js quillon.wasm content/start.pack content/menu.pack content/levels.pack; do
  row "$file" "$file"
done
row "content/seasons (4)" content/spring.pack content/summer.pack content/autumn.pack content/winter.pack
row "content/level/ ($(ls content/level/*.pack | wc -l))" content/level/*.pack
printf '%-22s %9d bytes  %9d gzipped  %9d brotli\n' "total" "$total" "$ztotal" "$btotal"

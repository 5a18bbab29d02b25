#!/bin/sh
# Prints the page's download: each file raw and gzipped, and the total.
set -eu
cd "$1"
total=0
ztotal=0
for file in index.html quillon.js quillon.wasm quillon.data; do
  raw=$(wc -c < "$file")
  zipped=$(gzip -9 -c "$file" | wc -c)
  total=$((total + raw))
  ztotal=$((ztotal + zipped))
  printf '%-14s %9d bytes  %9d gzipped\n' "$file" "$raw" "$zipped"
done
printf '%-14s %9d bytes  %9d gzipped\n' "total" "$total" "$ztotal"

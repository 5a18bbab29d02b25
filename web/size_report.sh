#!/bin/sh
# Prints the page's download: each file raw and as the server sends it
# (gzip, brotli: the copies web/stage_page.py wrote beside it, or made here
# for an unstaged build), and the total.
set -eu
cd "$1"
total=0
ztotal=0
btotal=0
size() { wc -c < "$1" | tr -d ' '; }
printf '%-36s %9s %9s %9s\n' file raw gzip brotli
for file in $(find . -type f ! -name '*.br' ! -name '*.gz' | sed 's|^\./||' | LC_ALL=C sort); do
  raw=$(size "$file")
  if [ -f "$file.gz" ]; then zipped=$(size "$file.gz"); else zipped=$(gzip -9 -c "$file" | wc -c | tr -d ' '); fi
  if [ -f "$file.br" ]; then brotli=$(size "$file.br"); else brotli=$(brotli -q 11 -c "$file" | wc -c | tr -d ' '); fi
  total=$((total + raw))
  ztotal=$((ztotal + zipped))
  btotal=$((btotal + brotli))
  printf '%-36s %9d %9d %9d\n' "$file" "$raw" "$zipped" "$brotli"
done
printf '%-36s %9d %9d %9d\n' "total (bytes)" "$total" "$ztotal" "$btotal"

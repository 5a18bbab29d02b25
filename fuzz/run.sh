#!/bin/bash
# Runs every fuzz harness for SECONDS on its seeds, its regression files and
# the corpus of earlier runs (docs/fuzzing.md).
#
#   fuzz/run.sh BUILD_DIR SECONDS [JOBS] [HARNESS...]
#
# JOBS harnesses run at once (default 1). Each leaves its log in
# BUILD_DIR/fuzz/logs/, what it found in BUILD_DIR/fuzz/findings/<harness>/,
# and the inputs that reached new code in BUILD_DIR/fuzz/corpus/<harness>/.
# Prints one line a harness (runs, coverage, what it found); exits 1 when
# any harness found a fault.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
seconds="$2"
jobs="${3:-1}"
shift 2
[ $# -gt 0 ] && shift
out="$build/fuzz"
python3 "$root/fuzz/make_seeds.py" "$out"
if [ $# -gt 0 ]; then harnesses="$*"; else harnesses="$(cat "$out/harnesses.txt")"; fi
mkdir -p "$out/logs"

run_one() {
  harness="$1"
  mkdir -p "$out/corpus/$harness" "$out/findings/$harness"
  regressions="$root/fuzz/regressions/$harness"
  [ -d "$regressions" ] || regressions=""
  status=0
  # shellcheck disable=SC2086
  "$out/fuzz_$harness" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2560 -print_final_stats=1 \
    -dict="$out/dictionaries/$harness.dict" -artifact_prefix="$out/findings/$harness/" \
    "$out/corpus/$harness" "$out/seeds/$harness" $regressions >"$out/logs/$harness.log" 2>&1 || status=$?
  echo "$status" >"$out/logs/$harness.status"
}

for harness in $harnesses; do echo "$harness"; done | {
  running=0
  while read -r harness; do
    run_one "$harness" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n
      running=$((running - 1))
    fi
  done
  wait
}

failed=0
for harness in $harnesses; do
  log="$out/logs/$harness.log"
  status="$(cat "$out/logs/$harness.status" 2>/dev/null || echo 1)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  coverage="$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)"
  if [ "$status" -eq 0 ]; then
    verdict="ok"
  else
    verdict="FOUND A FAULT: $(ls -t "$out/findings/$harness" | head -1) (log: $log)"
    failed=1
  fi
  printf '%-20s %8s runs  %-22s %s\n' "$harness" "${runs:-?}" "${coverage:-}" "$verdict"
done
exit "$failed"

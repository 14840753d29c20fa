#!/usr/bin/env bash
# Long offline fuzzing of chosen targets of the fuzz build (see README), at the lowest priority.
# Usage: scripts/fuzz_long.sh SECONDS PARALLEL target...
# Each target runs for SECONDS from its seed corpus and a work corpus of its own (kept between
# runs in build-fuzz/long/<target>); crashes, leaks, timeouts and out-of-memory inputs are written
# there too. One summary line per target goes to build-fuzz/long/summary.txt.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?seconds}
parallel=${2:?parallel}
shift 2
build=${FUZZ_BUILD:-build-fuzz}
out=$PWD/$build/long
mkdir -p "$out"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize/lsan.supp"

run_one() {
  local target=$1
  local bin
  bin=$(find "$build" -type f -name "$target" -perm -u+x | head -1)
  if [ -z "$bin" ]; then
    echo "$target: not built" >>"$out/summary.txt"
    return
  fi
  local dir=$out/$target
  mkdir -p "$dir/corpus" "$dir/findings"
  local seeds
  seeds=$(find fuzz -type d -path "*/corpus/$target" | head -1)
  local max_len
  max_len=$(grep -rho "NAME $target[^)]*MAX_LEN [0-9]*" fuzz | grep -o "[0-9]*$" | head -1)
  nice -n 19 "$bin" -max_total_time="$seconds" -max_len="${max_len:-4096}" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$dir/findings/" "$dir/corpus" ${seeds:+"$seeds"} >"$dir/log.txt" 2>&1
  local status=$?
  local runs
  runs=$(grep -o "stat::number_of_executed_units: *[0-9]*" "$dir/log.txt" | grep -o "[0-9]*$" | tail -1)
  local found
  found=$(find "$dir/findings" -type f | wc -l)
  echo "$target: status $status, ${runs:-0} executions in $seconds s, $found findings" >>"$out/summary.txt"
}

for target in "$@"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 5; done
  run_one "$target" &
done
wait
cat "$out/summary.txt"

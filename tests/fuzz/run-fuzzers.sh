#!/bin/sh
# Runs every fuzz target for a bounded time, starting from its seed corpus,
# and prints libFuzzer's final figures for each: executions, executions per
# second, coverage (cov: edges, ft: features).
#
#   sh tests/fuzz/run-fuzzers.sh BUILD_DIR [SECONDS]
#
# SECONDS per target defaults to FUZZ_SECONDS, else 60. The committed corpus
# is only read: each run works on a copy under BUILD_DIR/fuzz-run/, where a
# target's log and any input it found (crash, sanitizer report, timeout,
# failed check) stay afterwards. Exits 1 when any target found something.
set -eu

build=${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS]}
seconds=${2:-${FUZZ_SECONDS:-60}}
here=$(cd "$(dirname "$0")" && pwd)
work="$build/fuzz-run"
rm -rf "$work"

# The value of a "name: value" figure of libFuzzer's final line or stats.
figure() {
  sed -n "s/.*$2 *\([0-9][0-9]*\).*/\1/p" "$1" | tail -n 1
}

status=0
printf '%-16s %8s %10s %8s %6s %6s  %s\n' target seconds execs exec/s cov ft result
for target in free_form_read text_field graph_block graph_block_ones; do
  run="$work/$target"
  mkdir -p "$run/corpus" "$run/findings"
  cp "$here/corpus/$target/"* "$run/corpus/"
  result=clean
  if ! "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" \
      -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -artifact_prefix="$run/findings/" "$run/corpus" > "$run/log" 2>&1; then
    result="FINDING: see $run"
    status=1
  fi
  last="$run/last-status"
  grep -E '^#[0-9]+' "$run/log" | tail -n 1 > "$last" || true
  printf '%-16s %8s %10s %8s %6s %6s  %s\n' "$target" "$seconds" \
    "$(figure "$run/log" 'stat::number_of_executed_units:')" \
    "$(figure "$run/log" 'stat::average_exec_per_sec:')" \
    "$(figure "$last" 'cov:')" "$(figure "$last" 'ft:')" "$result"
  if [ "$result" != clean ]; then tail -n 40 "$run/log"; fi
done
exit "$status"

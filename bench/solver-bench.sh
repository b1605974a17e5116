#!/bin/sh
# The solver libraries against each other, on the same matrices in one run:
# the system's LAPACK (put in front of the tuned library through
# LD_LIBRARY_PATH), the tuned baseline x86-64 build (the dynamic loader told
# to skip the x86-64-v3 folder) and the tuned x86-64-v3 build (the loader's
# own choice, where the processor has it). For each: the bare DSYEV loop and
# the compute branch (which computes the spectra with the program's own
# kernel whichever library is loaded, so its figures are there to show
# that), on one core and on all usable cores, over the whole
# graph file, in wall-clock and processor seconds; ROUNDS rounds (2 unless
# set) in turn, the fastest counts. Then the ratios to the system's LAPACK
# and the targets.
#
# Usage: solver-bench.sh BUILD_FOLDER [GRAPH_FILE]
#
# GRAPH_FILE defaults to the C80 set of bench/data, unpacked into
# BUILD_FOLDER/bench-work. Exit status 1 when a target is missed.
set -eu

[ $# -ge 1 ] || { sed -n '2,14s/^# \{0,1\}//p' "$0" >&2; exit 2; }
build=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
bench="$build/bench/kavenor_bench"
work="$build/bench-work"
rounds=${ROUNDS:-2}
loader=/lib64/ld-linux-x86-64.so.2
[ -x "$bench" ] || { echo "solver-bench.sh: no $bench; build the bench preset" >&2; exit 2; }
if [ ! -f "$build/lib/kavenor/libkavenor-lapack.so" ]; then
  echo "solver-bench.sh: this build links the system's LAPACK (no tuned solver library); nothing to compare"
  exit 0
fi
mkdir -p "$work"
graph=${2:-$work/C80.w0d}
. "$repo/bench/bench-data.sh"
[ $# -ge 2 ] || unpack_c80 "$graph"
system_solver_folder "$work/system-solver" solver-bench.sh

variants="system baseline"
if "$loader" --help | grep -q 'x86-64-v3 (supported'; then
  variants="$variants v3"
else
  echo "This processor has no x86-64-v3: the v3 build is not measured."
fi

# One pass of one variant: its solver-seconds line.
pass() {
  case "$1" in
    system) LD_LIBRARY_PATH="$work/system-solver" "$bench" "$graph" "$work" solver ;;
    baseline) "$loader" --glibc-hwcaps-mask x86-64-v2 "$bench" "$graph" "$work" solver ;;
    v3) "$bench" "$graph" "$work" solver ;;
  esac | grep '^solver-seconds '
}

echo "== The solver libraries on $graph, $rounds rounds, fastest counts (system: $system) =="
echo "(load average at start: $(cut -d' ' -f1-3 /proc/loadavg))"
results="$work/solver-seconds.txt"
: > "$results"
round=1
while [ "$round" -le "$rounds" ]; do
  for variant in $variants; do
    line=$(pass "$variant")
    echo "round $round $variant: ${line#solver-seconds }"
    echo "$variant ${line#solver-seconds }" >> "$results"
  done
  round=$((round + 1))
done
echo "(load average at end: $(cut -d' ' -f1-3 /proc/loadavg))"

# The table: the fastest of each figure per variant and its ratio to the
# system's. One-core figures compare processor seconds, which a machine
# with more runnable threads than cores does not stretch; all-core figures
# compare wall-clock seconds.
awk -v variants="$variants" '
  { v = $1; file[v] = $2; cores = $3
    for (c = 4; c <= 11; ++c) if (!((v, c) in best) || $c < best[v, c]) best[v, c] = $c }
  END {
    n = split(variants, names, " ")
    split("bare 1 wall|bare 1 cpu|compute 1 wall|compute 1 cpu|bare " cores " wall|bare " cores " cpu|compute " cores " wall|compute " cores " cpu", heads, "|")
    printf "\nseconds (x = speed-up over the system library)\n%-22s", "figure"
    for (k = 1; k <= n; ++k) printf " %18s", names[k]
    printf "\n"
    for (c = 4; c <= 11; ++c) {
      printf "%-22s", heads[c - 3]
      for (k = 1; k <= n; ++k) printf " %9.3f (%5.2fx)", best[names[k], c], best["system", c] / best[names[k], c]
      printf "\n"
    }
    for (k = 1; k <= n; ++k) printf "%s: %s\n", names[k], file[names[k]]
    fail = 0
    printf "\n"
    goal("baseline", 5, 1.4, "one core, bare DSYEV loop (cpu), baseline build")
    goal("v3", 5, 2.0, "one core, bare DSYEV loop (cpu), x86-64-v3 build")
    goal("v3", 8, 1.8, "all cores, bare DSYEV loop (wall), x86-64-v3")
    exit fail
  }
  function goal(v, c, target, what,   ratio) {
    if (!((v, c) in best)) return
    ratio = best["system", c] / best[v, c]
    printf "%-4s %-50s %5.2fx (target >= %.1fx)\n", (ratio >= target ? "PASS" : "FAIL"), what, ratio, target
    if (ratio < target) fail = 1
  }' "$results"

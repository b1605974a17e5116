#!/bin/sh
# The whole compute branch of the program against the same program built to
# call DSYEV of the system's LAPACK (kavenor_by_dsyev of tests/solver, with
# Debian's liblapack3 put in front of the solver library through
# LD_LIBRARY_PATH: the Debian-linked DSYEV build), on the same graph file,
# run in turn ROUNDS times (3 unless set): on one core (taskset -c CPU, CPU
# 0 unless set) and on all usable cores. Each run answers the dialogue with
# the listing off and no pairing; /usr/bin/time gives its wall-clock and
# processor (user + system) seconds; the fastest of each counts. Prints the
# machine's load before and after, each run and the ratios.
#
# Usage: spectra-bench.sh BUILD_FOLDER [GRAPH_FILE ATOMS ISOMERS]
#
# GRAPH_FILE defaults to the C80 set of bench/data (80 atoms, 31,924
# isomers), unpacked into BUILD_FOLDER/bench-work.
set -eu

[ $# -ge 1 ] || { sed -n '2,16s/^# \{0,1\}//p' "$0" >&2; exit 2; }
build=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
work="$build/bench-work"
rounds=${ROUNDS:-3}
cpu=${CPU:-0}
program="$build/src/app/kavenor"
reference="$build/tests/solver/kavenor_by_dsyev"
for binary in "$program" "$reference"; do
  [ -x "$binary" ] || { echo "spectra-bench.sh: no $binary; build the tests too" >&2; exit 2; }
done
mkdir -p "$work"
. "$repo/bench/bench-data.sh"
if [ $# -ge 4 ]; then
  graph=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
  atoms=$3
  isomers=$4
else
  graph="$work/C80.w0d"
  atoms=80
  isomers=31924
  unpack_c80 "$graph"
fi
system_solver_folder "$work/system-solver" spectra-bench.sh
run="$work/spectra-run"

# One run: WALL CPU of WHICH (program or reference) on CORES (one or all).
pass() {
  rm -rf "$run"
  mkdir -p "$run"
  ln -s "$graph" "$run/graph.w0d"
  binary=$program
  [ "$1" = reference ] && binary=$reference
  pin=""
  [ "$2" = one ] && pin="taskset -c $cpu"
  (cd "$run" && printf 'graph.w0d\n%s\n%s\n0\nresult.txt\n\n' "$atoms" "$isomers" |
    LD_LIBRARY_PATH="$work/system-solver" $pin /usr/bin/time -f '%e %U %S' -o "$run/time" \
      "$binary" > /dev/null)
  awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' "$run/time"
}

echo "== The compute branch on $graph ($isomers isomers of $atoms atoms), $rounds rounds in turn =="
echo "(load average at start: $(cut -d' ' -f1-3 /proc/loadavg); one core is CPU $cpu)"
results="$work/spectra-seconds.txt"
: > "$results"
round=1
while [ "$round" -le "$rounds" ]; do
  for cores in one all; do
    for which in reference program; do
      line=$(pass "$which" "$cores")
      echo "round $round $cores $which: wall $line cpu" | awk '{ print $1, $2, $3, $4 ":", "wall", $6, "s, cpu", $7, "s" }'
      echo "$which $cores $line" >> "$results"
    done
  done
  round=$((round + 1))
done
echo "(load average at end: $(cut -d' ' -f1-3 /proc/loadavg))"
rm -rf "$run"
awk '
  { key = $1 " " $2
    if (!(key in wall) || $3 < wall[key]) wall[key] = $3
    if (!(key in cpu) || $4 < cpu[key]) cpu[key] = $4 }
  END {
    printf "\nfastest (reference = DSYEV of the system LAPACK)\n"
    printf "one core:  reference cpu %.3f s, program cpu %.3f s: %.2fx (target >= 10x)\n",
      cpu["reference one"], cpu["program one"], cpu["reference one"] / cpu["program one"]
    printf "all cores: reference wall %.3f s, program wall %.3f s: %.2fx (target >= 8x)\n",
      wall["reference all"], wall["program all"], wall["reference all"] / wall["program all"]
  }' "$results"

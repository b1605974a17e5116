#!/bin/sh
# Runs the benchmarks of a build configured with -DKAVENOR_BUILD_BENCH=ON.
#
# Usage: run-benchmarks.sh BUILD_FOLDER [GRAPH_FILE] [PART ...]
#
# GRAPH_FILE is the graph file the compute branch and the real runs work on,
# plain (.w0d) or compressed with xz (.w0d.xz, unpacked with `xz -dkc` into
# BUILD_FOLDER/bench-work). Without the argument the environment variable
# KAVENOR_BENCH_DATA names it. Without either, the benchmarks make their own:
# examples/C60.w0d with its 1812 isomers repeated 18 times (32,616 isomers
# of 60 atoms, about as many as the 31,924 of C80, each isomer's solver call
# somewhat cheaper). The figures the targets were set for come from the C80
# file of the fullerene data set, kept in bench/data:
#   KAVENOR_BENCH_DATA=bench/data/C80.w0d.xz make bench
# PART limits the run to some of: memory scale compute records matching margin
# conversion reading scaling exact names solver.
#
# The reading benchmark (the main flow's rate of reading graph blocks, listing
# off) always works on the C80 file of bench/data, unpacked into
# BUILD_FOLDER/bench-work, the largest real isomer set at hand.
#
# The matching and margin benchmarks make their own random tables of
# 285,914 Fingerprints. The exact benchmark compares kavenor-exact with the
# compute branch on the same C80 file (a set of different isomers, the
# largest at hand), then pairs two graph files of 53 renumbered
# copies of the C80 file (1,691,972 isomers each, about 2.2 GB each, written
# into BUILD_FOLDER/bench-work and removed after).
# The names benchmark runs kavenor-names beside kavenor-exact (the file paired
# with itself) on that C80 file and, when KAVENOR_NAMES_DATA names it, on a
# planar code file such as the complete C100 set (.pc, or .pc.xz unpacked
# into BUILD_FOLDER/bench-work).
# The conversion benchmark (kavenor-w0d's rate) repeats the C60 planar code
# of tests/data/planar 300 times.
# Everything the benchmarks write goes to BUILD_FOLDER/bench-work and is
# removed again, except the unpacked or generated graph file.
set -eu

usage() {
  sed -n '2,30s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

[ $# -ge 1 ] || usage
case "$1" in -h|--help) usage ;; esac
build=$1
shift
graph=${KAVENOR_BENCH_DATA:-}
if [ $# -ge 1 ]; then
  case "$1" in
    memory|scale|compute|records|matching|margin|conversion|reading|scaling|exact|names|solver) ;;
    *) graph=$1; shift ;;
  esac
fi

repo=$(cd "$(dirname "$0")/.." && pwd)
bench="$build/bench/kavenor_bench"
[ -x "$bench" ] || { echo "run-benchmarks.sh: no $bench; configure with -DKAVENOR_BUILD_BENCH=ON and build" >&2; exit 2; }
work="$build/bench-work"
mkdir -p "$work"

if [ -z "$graph" ]; then
  data="$work/C60x18.w0d"
  if [ ! -s "$data" ]; then
    echo "No graph file given: making $data from examples/C60.w0d repeated 18 times."
    {
      head -n 1 "$repo/examples/C60.w0d"
      copy=0
      while [ $copy -lt 18 ]; do
        tail -n +2 "$repo/examples/C60.w0d"
        copy=$((copy + 1))
      done
    } > "$data.part"
    mv "$data.part" "$data"
  fi
else
  [ -r "$graph" ] || { echo "run-benchmarks.sh: cannot read $graph" >&2; exit 2; }
  case "$graph" in
    *.xz)
      data="$work/$(basename "$graph" .xz)"
      echo "Unpacking $graph into $data."
      xz -dkc "$graph" > "$data.part"
      mv "$data.part" "$data"
      ;;
    *) data=$graph ;;
  esac
fi

reading="$work/C80.w0d"
if [ ! -s "$reading" ]; then
  echo "Unpacking bench/data/C80.w0d.xz into $reading."
  xz -dkc "$repo/bench/data/C80.w0d.xz" > "$reading.part"
  mv "$reading.part" "$reading"
fi

if [ -n "${KAVENOR_NAMES_DATA:-}" ]; then
  case "$KAVENOR_NAMES_DATA" in
    *.xz)
      names_data="$work/$(basename "$KAVENOR_NAMES_DATA" .xz)"
      if [ ! -s "$names_data" ]; then
        echo "Unpacking $KAVENOR_NAMES_DATA into $names_data."
        xz -dkc "$KAVENOR_NAMES_DATA" > "$names_data.part"
        mv "$names_data.part" "$names_data"
      fi
      KAVENOR_NAMES_DATA=$names_data
      ;;
  esac
  export KAVENOR_NAMES_DATA
fi

echo "Benchmarks on $(nproc) cores, graph file $data, reading benchmark on $reading."
KAVENOR_READING_DATA=$reading "$bench" "$data" "$work" "$@"

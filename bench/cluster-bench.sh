#!/bin/sh
# The same compute branch as one process and as an MPI job on one machine:
# 1 process on all C cores against 3 ranks of C/3 cores each (every rank's
# cores fixed with taskset), on the C80 set three times over (95,772
# isomers), listing off. Prints both times, the ratio (one process's time
# over the job's: 1.0 means the job loses nothing), PASS when it is at least
# 0.9, and checks that console and result.txt are the same bytes.
#
#   sh bench/cluster-bench.sh MPI_BUILD_FOLDER [ROUNDS]
#
# The job's time includes mpirun's start (about 0.4 s here). Exit status 1
# when the output differs or the ratio misses the target.
set -eu

build=${1:?usage: cluster-bench.sh MPI_BUILD_FOLDER [ROUNDS]}
rounds=${2:-2}
repo=$(cd "$(dirname "$0")/.." && pwd)
kavenor=$(cd "$build" && pwd)/src/app/kavenor
work=$(cd "$build" && pwd)/cluster-bench
mkdir -p "$work"
cd "$work"
# Open MPI refuses to start as root unless told.
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1

cores=$(nproc)
per_rank=$((cores / 3))
if [ "$per_rank" -lt 1 ]; then
  echo "cluster-bench: needs at least 3 cores, has $cores"
  exit 0
fi
if [ ! -s C80x3.w0d ]; then
  xz -dkc "$repo/bench/data/C80.w0d.xz" > C80.w0d
  { cat C80.w0d; tail -n +2 C80.w0d; tail -n +2 C80.w0d; } > C80x3.w0d
fi
cat > rank.sh <<WRAP
#!/bin/sh
first=\$((\${OMPI_COMM_WORLD_RANK:-0} * $per_rank))
exec taskset -c \$first-\$((first + $per_rank - 1)) "$kavenor"
WRAP
chmod +x rank.sh
answers='C80x3.w0d\n80\n95772\n0\nresult.txt\n\n'

# Seconds of the fastest of $rounds runs of "$@", answers on standard input.
fastest() {
  best=""
  for round in $(seq "$rounds"); do
    start=$(date +%s.%N)
    printf "$answers" | "$@" > console.txt
    end=$(date +%s.%N)
    seconds=$(echo "$end - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$seconds < $best" | bc)" = 1 ]; then best=$seconds; fi
  done
  echo "$best"
}

one=$(fastest taskset -c 0-$((3 * per_rank - 1)) "$kavenor")
mv console.txt one-console.txt
mv result.txt one-result.txt
job=$(fastest mpirun -q -n 3 --bind-to none ./rank.sh)
same=same
cmp -s console.txt one-console.txt && cmp -s result.txt one-result.txt || same=DIFFERENT
ratio=$(echo "scale=3; $one / $job" | bc)
verdict=PASS
if [ "$same" != same ] || [ "$(echo "$ratio < 0.9" | bc)" = 1 ]; then verdict=FAIL; fi
echo "== One process on $((3 * per_rank)) cores against 3 ranks x $per_rank cores (95,772 C80 isomers) =="
echo "one process: $one s; MPI job: $job s; ratio $ratio (target >= 0.9): $verdict; output $same"
[ "$verdict" = PASS ]

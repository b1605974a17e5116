#!/bin/sh
# kavenor as an MPI job: one rank per node, each computing on its node's
# cores; rank 0 runs the dialogue and writes every file. KAVENOR must name
# the MPI build (build/mpi/src/app/kavenor after `make mpi`; the Debian
# package is the build without MPI). Submit from the folder that holds the
# graph file:
#   KAVENOR=$HOME/kavenor/build/mpi/src/app/kavenor sbatch mpi.sbatch
# Options given to sbatch override these lines: --nodes=1 --ntasks=3 runs
# three ranks on one node, --nodes=4 --ntasks=4 one rank on each of four
# nodes. The job takes its nodes whole, and the ranks of a node share its
# cores evenly; --cpus-per-task=N gives each rank N cores instead.
#SBATCH --job-name=kavenor-mpi
#SBATCH --nodes=3
#SBATCH --ntasks=3
#SBATCH --exclusive
#SBATCH --time=01:00:00
#SBATCH --output=kavenor-%j.out
#SBATCH --error=kavenor-%j.err
set -eu
: "${KAVENOR:=kavenor}"
: "${GRAPH:=C80.w0d}"
: "${ATOMS:=80}"
: "${ISOMERS:=31924}"
: "${LISTING:=0}"
: "${OTHER:=result.txt}"
: "${RESUME:=}"

# Cores per rank: as asked (--cpus-per-task), else this node's cores shared
# by its ranks (SLURM_TASKS_PER_NODE: "3", "1(x3)" or "2(x2),1"; its first
# count is this node's, the nodes being alike).
tasks_here=${SLURM_TASKS_PER_NODE:-1}
tasks_here=${tasks_here%%[!0-9]*}
cores=${SLURM_CPUS_PER_TASK:-$(( ${SLURM_CPUS_ON_NODE:-1} / ${tasks_here:-1} ))}
[ "$cores" -ge 1 ] || cores=1

# A rank that ends with a fault ends the step (--kill-on-bad-exit=1):
# without it srun leaves the other ranks running, and rank 0 would wait for
# a rank that died while MPI started. The answers go to rank 0 alone
# (--input=0). srun ends with the highest status of the ranks: rank 0's
# (compute ranks end with 0).
exec srun --mpi=pmix --kill-on-bad-exit=1 --input=0 --cpus-per-task="$cores" \
  "$KAVENOR" $RESUME <<ANSWERS
$GRAPH
$ATOMS
$ISOMERS
$LISTING
$OTHER

ANSWERS

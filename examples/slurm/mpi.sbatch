#!/bin/sh
# kavenor as an MPI job: one rank per node, each computing on its node's
# cores; rank 0 runs the dialogue and writes every file. KAVENOR must name
# the MPI build (build/mpi/src/app/kavenor after `make mpi`; the Debian
# package is the build without MPI). Set --cpus-per-task to the cores of
# one node. Submit from the folder that holds the graph file:
#   KAVENOR=$HOME/kavenor/build/mpi/src/app/kavenor sbatch mpi.sbatch
# Options given to sbatch override these lines (--nodes=1 --ntasks=3 runs
# three ranks on one node).
#SBATCH --job-name=kavenor-mpi
#SBATCH --nodes=3
#SBATCH --ntasks-per-node=1
#SBATCH --cpus-per-task=16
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

# A rank that ends with a fault ends the step (--kill-on-bad-exit=1):
# without it srun leaves the other ranks running, and rank 0 would wait for
# a rank that died while MPI started. The answers go to rank 0 alone
# (--input=0). srun ends with the highest
# status of the ranks: rank 0's (compute ranks end with 0).
exec srun --mpi=pmix --kill-on-bad-exit=1 --input=0 --cpus-per-task="${SLURM_CPUS_PER_TASK:-1}" \
  "$KAVENOR" $RESUME <<ANSWERS
$GRAPH
$ATOMS
$ISOMERS
$LISTING
$OTHER

ANSWERS

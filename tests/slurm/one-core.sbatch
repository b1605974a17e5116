#!/bin/sh
# The one-node job of examples/slurm on one core, for the tests of jobs
# that the batch system ends while they run: on one worker, a job on C80
# sets one after another lasts long enough to be cancelled or to reach its
# time limit.
#SBATCH --job-name=kavenor-one-core
#SBATCH --ntasks=1
#SBATCH --output=kavenor-%j.out
#SBATCH --error=kavenor-%j.err
set -eu
exec taskset -c 0 "$KAVENOR" <<ANSWERS
$GRAPH
$ATOMS
$ISOMERS
$LISTING
result.txt

ANSWERS

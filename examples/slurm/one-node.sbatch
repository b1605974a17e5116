#!/bin/sh
# kavenor on one whole node: the build without MPI, which computes on every
# core that the job may use. Submit from the folder that holds the graph
# file:  sbatch one-node.sbatch   (or set the variables below on the
# command line: GRAPH=C70.w0d ATOMS=70 ISOMERS=8149 sbatch one-node.sbatch).
# result.txt, isomat.txt and relat.txt are written in that folder; the
# console goes to kavenor-JOBID.out and the reports to kavenor-JOBID.err.
#SBATCH --job-name=kavenor
#SBATCH --nodes=1
#SBATCH --ntasks=1
#SBATCH --exclusive
#SBATCH --time=01:00:00
#SBATCH --output=kavenor-%j.out
#SBATCH --error=kavenor-%j.err
set -eu
: "${KAVENOR:=kavenor}"        # the program; the Debian package puts it on the PATH
: "${GRAPH:=C80.w0d}"          # the graph file
: "${ATOMS:=80}"
: "${ISOMERS:=31924}"
: "${LISTING:=0}"              # 1 writes isomat.txt as well
: "${OTHER:=result.txt}"       # the fingerprint file to match against
: "${RESUME:=}"                # --resume goes on after a job that was stopped

# exec: the job's exit status is the program's (0, a stop's number, 143
# after the time limit or scancel).
exec "$KAVENOR" $RESUME <<ANSWERS
$GRAPH
$ATOMS
$ISOMERS
$LISTING
$OTHER

ANSWERS

#!/bin/sh
# From a fullerene generator's planar code to Fingerprints in one job:
# kavenor-w0d converts the planar code file into a graph file (and counts
# the isomers per atom count), then kavenor computes on every core of the
# node. Submit from the folder that holds the planar code:
#   PLANAR=C60.pc sbatch pipeline.sbatch
#SBATCH --job-name=kavenor-pipeline
#SBATCH --nodes=1
#SBATCH --ntasks=1
#SBATCH --exclusive
#SBATCH --time=01:00:00
#SBATCH --output=kavenor-%j.out
#SBATCH --error=kavenor-%j.err
set -eu
: "${KAVENOR:=kavenor}"
: "${KAVENOR_W0D:=kavenor-w0d}"
: "${PLANAR:=C80.pc}"          # the generator's planar code
: "${GRAPH:=${PLANAR%.*}.w0d}" # the graph file made from it
: "${LISTING:=0}"
: "${OTHER:=result.txt}"

# The converter's count line: "kavenor-w0d: N graphs of V vertices", one
# line per atom count; the job takes a file of one atom count only.
"$KAVENOR_W0D" -o "$GRAPH" "$PLANAR" 2>"$GRAPH.count"
counts=$(sed -n 's/^kavenor-w0d: \([0-9]*\) graphs\{0,1\} of \([0-9]*\) vertices$/\1 \2/p' "$GRAPH.count")
set -- $counts
if [ $# -ne 2 ]; then
  echo "pipeline.sbatch: $PLANAR holds not one atom count:" >&2
  cat "$GRAPH.count" >&2
  exit 1
fi
isomers=$1
atoms=$2
rm -f "$GRAPH.count"

exec "$KAVENOR" <<ANSWERS
$GRAPH
$atoms
$isomers
$LISTING
$OTHER

ANSWERS

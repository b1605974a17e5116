#!/bin/sh
# The whole job on the example data: the Fingerprints of the renumbered C60
# list first, kept as the other file, then those of the original list,
# matched against it. Usage: run-demo.sh KAVENOR_BINARY WORK_FOLDER
set -eu
binary=$(realpath "$1")
examples=$(realpath "$(dirname "$0")")
mkdir -p "$2"
cd "$2"
cp "$examples/C60.w0d" "$examples/C60-renumbered.w0d" .

echo "== Fingerprints of the renumbered list (C60-renumbered.w0d) =="
printf 'C60-renumbered.w0d\n60\n1812\n0\nresult.txt\n\n' | "$binary" > renumbered-console.txt
mv result.txt renumbered-result.txt
echo "   $(wc -l < renumbered-result.txt) Fingerprints kept in renumbered-result.txt"
echo
echo "== The original list (C60.w0d) matched against them =="
printf 'C60.w0d\n60\n1812\n0\nrenumbered-result.txt\n\n' | "$binary"
echo
echo "Files are in $(pwd): result.txt, relat.txt, renumbered-result.txt."
echo "The true pairing is in examples/C60-renumbered.map (original new)."

#!/bin/sh
# The whole job on the example data: the Fingerprints of the renumbered C60
# list first, kept as the other file, then those of the original list,
# matched against it. The console of both runs goes to console.txt and their
# reports to errors.txt in WORK_FOLDER; the last lines of the console are
# shown, then the demo's verdict (examples/demo-verdict.sh).
# SOLVER_NOTE is the solver-build.txt that the configure step wrote.
#
# Usage: run-demo.sh KAVENOR_BINARY WORK_FOLDER [SOLVER_NOTE]
# Exit status: that of the verdict (0 when every isomer was paired as the
# map says, with no warning and no report).
set -eu
[ $# -ge 2 ] && [ $# -le 3 ] || { echo "usage: run-demo.sh KAVENOR_BINARY WORK_FOLDER [SOLVER_NOTE]" >&2; exit 2; }
binary=$(realpath "$1")
examples=$(realpath "$(dirname "$0")")
note=""
[ $# -eq 3 ] && note=$(realpath "$3")
mkdir -p "$2"
cd "$2"
cp "$examples/C60.w0d" "$examples/C60-renumbered.w0d" .
rm -f console.txt errors.txt statuses.txt

# run TITLE ANSWERS: one run of the dialogue, its console and reports
# appended to the files, its exit status to statuses.txt.
run() {
  echo "== $1 ==" >> console.txt
  echo "== $1 ==" >> errors.txt
  status=0
  printf '%b' "$2" | "$binary" >> console.txt 2>> errors.txt || status=$?
  echo "$1: $status" >> statuses.txt
}

echo "Running the demo in $(pwd) (console in console.txt)..."
run "Fingerprints of the renumbered list (C60-renumbered.w0d)" 'C60-renumbered.w0d\n60\n1812\n0\nresult.txt\n\n'
if [ -f result.txt ]; then
  mv result.txt renumbered-result.txt
fi
run "The original list (C60.w0d) matched against them" 'C60.w0d\n60\n1812\n0\nrenumbered-result.txt\n\n'

echo
echo "The last lines of the console:"
tail -n 6 console.txt | tr -d '\r' | sed 's/^/  /'
echo
sh "$examples/demo-verdict.sh" . "$examples/C60-renumbered.map" "$binary" ${note:+"$note"}

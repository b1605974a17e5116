#!/bin/sh
# The demo's verdict, from the files its run left in FOLDER (run-demo.sh):
# the exit statuses of both runs (statuses.txt), the pairs of relat.txt
# against MAP (one line "original new" per isomer), the warnings of the
# console (console.txt) and the reports on standard error (errors.txt), and
# which solver library BINARY loads, with the reason from SOLVER_NOTE (the
# build's solver-build.txt: "tuned", or "system" and why) when it is the
# system's LAPACK.
#
# Usage: demo-verdict.sh FOLDER MAP BINARY [SOLVER_NOTE]
# Exit status 0 when both runs ended with 0, every isomer of MAP is paired
# as MAP says and nothing warned; 1 otherwise; 2 for bad usage. A build on
# the system's LAPACK is said loudly but is no failure: its Fingerprints
# are the same.
set -eu
[ $# -ge 3 ] && [ $# -le 4 ] || { echo "usage: demo-verdict.sh FOLDER MAP BINARY [SOLVER_NOTE]" >&2; exit 2; }
folder=$1
map=$2
binary=$3
note=${4:-}
failed=""
# fault TEXT: the demo failed for TEXT.
fault() { failed="${failed:+$failed; }$1"; }

echo "== Verdict =="

# The runs.
if [ -f "$folder/statuses.txt" ] && ! grep -qv ': 0$' "$folder/statuses.txt"; then
  echo "runs:      both ended with status 0"
else
  bad=$(grep -v ': 0$' "$folder/statuses.txt" 2>/dev/null | head -n 1 || true)
  report=$(grep -v '^== ' "$folder/errors.txt" 2>/dev/null | head -n 1 || true)
  echo "runs:      ${bad:-no run recorded}${report:+ ($report)}"
  fault "a run did not end with status 0"
fi

# The pairs against the map.
if [ -f "$folder/relat.txt" ]; then
  tr -d '\r' < "$folder/relat.txt" | awk -v map="$map" -v name="$(basename "$map")" '
    BEGIN {
      while ((getline line < map) > 0) { split(line, f, " "); want[f[1]] = f[2]; isomers++ }
    }
    /^Warning:/ { next }
    $2 == "????????" { alone++; seen[$1] = 1; next }
    NF == 2 {
      paired++; seen[$1] = 1
      if (want[$1] == $2) agree++
      else if (first == "") first = "isomer " $1 " paired with " $2 ", the map says " want[$1]
    }
    END {
      printf "pairs:     %d of %d isomers paired, %d without partner\n", paired, isomers, alone
      missing = 0
      for (i in want) if (!(i in seen)) missing++
      if (agree == isomers && paired == isomers) {
        printf "the map:   every pair agrees with %s\n", name
      } else {
        printf "the map:   %d of %d pairs agree with %s", agree, isomers, name
        if (missing) printf ", %d isomers have no record", missing
        if (first != "") printf " (first difference: %s)", first
        printf "\n"
        exit 1
      }
    }' || fault "the pairs differ from the map"
else
  echo "pairs:     no relat.txt"
  fault "no relat.txt"
fi

# Warnings on the console, reports on standard error.
warnings=$(tr -d '\r' < "$folder/console.txt" 2>/dev/null | grep -c -E '^Warning:|^ You may need to' || true)
reports=$(grep -v '^== ' "$folder/errors.txt" 2>/dev/null | grep -c . || true)
if [ "${warnings:-0}" -eq 0 ] && [ "${reports:-0}" -eq 0 ]; then
  echo "warnings:  none"
else
  echo "warnings:  ${warnings:-0} warning or advice lines on the console, ${reports:-0} report lines on standard error (errors.txt)"
  fault "warnings"
fi

# The solver library that the program loads.
kind=""
reason=""
if [ -n "$note" ] && [ -f "$note" ]; then
  kind=$(sed -n 1p "$note")
  reason=$(sed -n 2p "$note")
fi
library=$(ldd "$binary" 2>/dev/null | awk '$1 ~ /^(libkavenor-lapack|liblapack)\.so/ { print $3; exit }')
fallback=no
case "$library" in
  */glibc-hwcaps/x86-64-v3/libkavenor-lapack.so)
    echo "solver:    the tuned solver library, x86-64-v3 build ($library)" ;;
  */libkavenor-lapack.so)
    echo "solver:    the tuned solver library, baseline x86-64 build, as this processor lacks x86-64-v3 ($library)" ;;
  "")
    # The spectra are the program's own: no LAPACK library is loaded.
    echo "solver:    kavenor's own eigenvalue kernel (DSYEV's eigenvalues bit for bit; no LAPACK library loaded)" ;;
  *)
    real=$(readlink -f "$library")
    if [ "$reason" = "KAVENOR_TUNED_SOLVER is OFF" ]; then
      echo "solver:    the system's LAPACK ($real), as the build asked (KAVENOR_TUNED_SOLVER=OFF)"
    else
      fallback=yes
      echo "solver:    WARNING: the system's LAPACK ($real), not the tuned solver library,"
      echo "           as the tuned build was not possible: ${reason:-see the configure output (the line \"-- Solver: ...\")}."
      echo "           The Fingerprints are the same; the tuned library is about twice as fast."
      echo "           Remove the cause and configure again (see doc/design.md)."
    fi ;;
esac
[ "$kind" = tuned ] && [ "$fallback" = yes ] && fault "the build was configured with the tuned library, but the program loads another"

echo "files:     $(cd "$folder" && pwd): result.txt, relat.txt, renumbered-result.txt, console.txt, errors.txt"
if [ -n "$failed" ]; then
  echo "verdict:   the demo FAILED: $failed"
  exit 1
elif [ "$fallback" = yes ]; then
  echo "verdict:   every isomer paired with its renumbered twin, on the system's LAPACK (see solver)"
else
  echo "verdict:   every isomer paired with its renumbered twin, no warning"
fi

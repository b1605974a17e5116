#!/bin/sh
# The demo's verdict, from the files its run left in FOLDER (run-demo.sh):
# the exit statuses of both runs (statuses.txt), the pairs of relat.txt
# against MAP (one line "original new" per isomer), the warnings of the
# console (console.txt) and the reports on standard error (errors.txt), and
# what computes the spectra: the program's own eigenvalue kernel, or DSYEV
# of the solver library that BINARY loads, with the reason from SOLVER_NOTE
# (the build's solver-build.txt: "tuned", or "system" and why) when that
# is the system's LAPACK.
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

# What computes the spectra: the program's own eigenvalue kernel, which
# loads no LAPACK library, or (a build with KAVENOR_SPECTRUM_BY_DSYEV=ON)
# DSYEV of the solver library that the program loads.
kind=""
reason=""
if [ -n "$note" ] && [ -f "$note" ]; then
  kind=$(sed -n 1p "$note")
  reason=$(sed -n 2p "$note")
fi
fallback=no
if ! libraries=$(ldd "$binary" 2>/dev/null); then
  echo "solver:    unknown: ldd cannot read $binary"
  fault "no solver found"
  libraries=""
fi
library=$(printf '%s\n' "$libraries" | awk '$1 ~ /^(libkavenor-lapack|liblapack)\.so/ { print $3; exit }')
# A build without the linker's as-needed rule (the sanitizers' Debug build)
# still names the solver library that it links; the program calls DSYEV
# only when it takes the symbol from it.
if [ -n "$library" ] && command -v nm >/dev/null 2>&1 &&
  ! nm -D --undefined-only "$binary" 2>/dev/null | grep -q ' dsyev_$'; then
  library=""
fi
case "$library" in
  "")
    [ -n "$libraries" ] &&
      echo "solver:    the program's own eigenvalue kernel (DSYEV's eigenvalue arithmetic, bit for bit; no LAPACK library is loaded)"
    if [ "$kind" = system ] && [ "$reason" != "KAVENOR_TUNED_SOLVER is OFF" ]; then
      echo "note:      the build's solver library (for DSYEV: KAVENOR_SPECTRUM_BY_DSYEV=ON, and the tests) is the"
      echo "           system's LAPACK, as the tuned build was not possible: ${reason:-see the configure output}."
    fi ;;
  */glibc-hwcaps/x86-64-v3/libkavenor-lapack.so)
    echo "solver:    DSYEV of the tuned solver library, x86-64-v3 build ($library)" ;;
  */libkavenor-lapack.so)
    echo "solver:    DSYEV of the tuned solver library, baseline x86-64 build, as this processor lacks x86-64-v3 ($library)" ;;
  *)
    real=$(readlink -f "$library")
    if [ "$reason" = "KAVENOR_TUNED_SOLVER is OFF" ]; then
      echo "solver:    DSYEV of the system's LAPACK ($real), as the build asked (KAVENOR_TUNED_SOLVER=OFF)"
    else
      fallback=yes
      echo "solver:    WARNING: DSYEV of the system's LAPACK ($real), not of the tuned solver library,"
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

#!/bin/sh
# Run by ctest after the tests (CTEST_CUSTOM_POST_TEST, which
# tests/CMakeLists.txt sets up): lists the tests of the run that skipped
# themselves, each with the reason it gave, which ctest alone shows only as
# "Skipped". The test programs write one line per skipped test to LOG
# (test_main.cc); ctest removes it before the tests (CTEST_CUSTOM_PRE_TEST).
# Prints nothing when no test skipped; always ends with 0.
log=${1:?usage: report-skipped.sh LOG}
[ -s "$log" ] || exit 0
echo
echo "Skipped tests and why ($(wc -l <"$log") of them):"
sort "$log" | sed 's/^/  /'
exit 0

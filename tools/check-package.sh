#!/bin/sh
# Checks the Debian package that `make package` built: lintian first (any
# error or warning fails; the package carries no lintian overrides), then
# that its Description, its README and its changelog name every program it
# ships and that each manual page names every other program's page under
# SEE ALSO; then installs it, checks that every program is on the PATH
# with its manual page, runs kavenor and kavenor-margin from the PATH on
# the example data in a temporary folder, checks the documents, and
# removes the package again (also when a check fails), checking that none
# of its files is left. Needs root and a machine where no kavenor package
# is installed yet.
#
# Usage: tools/check-package.sh [BUILD_FOLDER]   (default build/release)
set -eu
cd "$(dirname "$0")/.."
repo=$(pwd)
build=${1:-build/release}
set -- "$build"/kavenor_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "check-package.sh: expected one kavenor_*.deb in $build (run make package)" >&2
  exit 2
fi
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
if dpkg-query -W -f='${Status}' kavenor 2>/dev/null | grep -q "install ok installed"; then
  echo "check-package.sh: a kavenor package is installed already; leaving it alone" >&2
  exit 2
fi

fail() {
  echo "check-package.sh: $*" >&2
  exit 1
}

echo "== lintian $(lintian --version | sed 's/^[^0-9]*//')"
lintian --fail-on error,warning --display-info "$deb" ||
  fail "lintian reports errors or warnings (see above)"
echo "lintian: no error, no warning"
# The package's files, without the leading ".": /usr/bin/kavenor, ...
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|p' | grep -v '/$')
programs=$(printf '%s\n' "$files" | sed -n 's|^/usr/bin/||p')

# names_every_program WHAT TEXT: TEXT names every program of the package.
names_every_program() {
  for program in $programs; do
    printf '%s\n' "$2" | grep -q -- "$program\([^-a-z0-9]\|$\)" || fail "$1 does not name $program"
  done
}
echo "== Every program named in the package's texts and in each page's SEE ALSO"
names_every_program "the Description" "$(dpkg-deb -f "$deb" Description)"
names_every_program "the README" "$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/kavenor/README)"
names_every_program "the changelog" "$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/kavenor/changelog.gz | gzip -dc)"
for program in $programs; do
  see_also=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/man/man1/$program.1.gz" | gzip -dc |
             sed -n '/^\.SH SEE ALSO/,/^\.SH/p' | sed 's/\\-/-/g')
  for other in $programs; do
    [ "$other" = "$program" ] && continue
    printf '%s\n' "$see_also" | grep -q -- "^\.BR $other (1)" || fail "$program(1) lacks $other(1) under SEE ALSO"
  done
done
echo "$(echo $programs | wc -w) programs, each named in the Description, README and changelog and in every other page's SEE ALSO"

work=$(mktemp -d)
installed=no
cleanup() {
  if [ "$installed" = yes ]; then
    apt-get remove -y -qq kavenor > /dev/null || echo "check-package.sh: removing kavenor failed" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
echo "== Installing $(basename "$deb")"
# Minimal images keep dpkg from unpacking manual pages (path-exclude in
# /etc/dpkg/dpkg.cfg.d/); then the package's own pages are let in by name.
if grep -rqs '^path-exclude=/usr/share/man' /etc/dpkg/dpkg.cfg.d/; then
  echo "dpkg excludes /usr/share/man on this machine; including the kavenor pages"
  installed=yes
  apt-get install -y -qq -o 'DPkg::Options::=--path-include=/usr/share/man/man1/kavenor*' "$deb"
else
  installed=yes
  apt-get install -y -qq "$deb"
fi

echo "== Every program on the PATH, with its manual page"
for program in $programs; do
  [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not /usr/bin/$program"
  man -w "$program" > /dev/null || fail "man -w $program finds no page"
  echo "$program: $(man -w "$program")"
done
for page in $(printf '%s\n' "$files" | grep '^/usr/share/man/'); do
  [ -f "$page" ] || fail "the manual page $page is not installed"
done
solver=$(ldd /usr/bin/kavenor | sed -n 's/^[[:space:]]*\(libkavenor-lapack.so\|liblapack.so.3\) => \([^ ]*\).*/\2/p')
# The program's own eigenvalue kernel loads no LAPACK library; a build that
# calls DSYEV (KAVENOR_SPECTRUM_BY_DSYEV=ON) loads the private one or the
# system's.
if [ -z "$solver" ]; then
  echo "== Solver: the program's own eigenvalue kernel (ldd names no LAPACK library)"
else
  echo "== Solver library: $solver"
fi
case "$solver" in
  */libkavenor-lapack.so)
    readelf -d /usr/bin/kavenor | grep -q 'RUNPATH.*\[\$ORIGIN/../lib/x86_64-linux-gnu/kavenor\]' ||
      fail "/usr/bin/kavenor has no RUNPATH to its solver library"
    for file in /usr/lib/x86_64-linux-gnu/kavenor/libkavenor-lapack.so \
                /usr/lib/x86_64-linux-gnu/kavenor/glibc-hwcaps/x86-64-v3/libkavenor-lapack.so; do
      [ -f "$file" ] || fail "$file is not installed"
    done
    ;;
esac
cp "$repo/examples/C60.w0d" "$work/"
cd "$work"
printf 'C60.w0d\n60\n1812\n0\nresult.txt\n\n' | kavenor > console.txt ||
  fail "kavenor ended with status $?"
[ "$(wc -l < result.txt)" -eq 1812 ] || fail "result.txt does not hold 1812 records"
tr -d '\r' < relat.txt | awk '$1 != NR || $2 != NR { bad = 1 } END { exit bad || NR != 1812 }' ||
  fail "relat.txt does not pair each of the 1812 isomers with itself"
grep -q 'Done! The relationship' console.txt || fail "the console lacks the closing message"
echo "1812 isomers computed and each paired with itself"

echo "== kavenor-margin from the PATH"
version=$(dpkg-query -W -f='${Version}' kavenor)
[ "$(kavenor-margin --version)" = "kavenor-margin $version" ] ||
  fail "kavenor-margin --version does not say $version"
kavenor-margin --plot gaps.png result.txt result.txt > margins.txt ||
  fail "kavenor-margin ended with status $? (0: safe)"
grep -q '^  verdict: ' margins.txt || fail "the margin report has no verdict"
[ "$(head -c 4 gaps.png | od -An -c | tr -d ' ')" = '211PNG' ] ||
  fail "the picture is no PNG (plot script not found?)"
grep '^  verdict: ' margins.txt

echo "== Documentation"
for document in copyright changelog.gz README; do
  [ -f "/usr/share/doc/kavenor/$document" ] || fail "$document is not in /usr/share/doc/kavenor"
done
head -1 /usr/share/doc/kavenor/copyright

echo "== Removing the package"
cd "$repo"
apt-get remove -y -qq kavenor > /dev/null
installed=no
for file in $files; do
  [ ! -e "$file" ] || fail "$file is left after the package was removed"
done
echo "package check passed"

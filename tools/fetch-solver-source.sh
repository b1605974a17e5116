#!/bin/sh
# Fetches the reference source of the LAPACK build that the system's runtime
# library (liblapack3) comes from: Debian's source package of the very same
# version, through apt-get with a sources file, state and cache of its own in
# DEST, so that the user's apt configuration and state are left alone. The
# deb-src lines are those of the system's own deb lines (same mirrors, same
# suites, same keys). The upstream tarball is checked against the SHA-256 sum
# in the package's .dsc before it is unpacked. apt gets a temporary folder
# of its own in DEST too (TMPDIR), so that a system temporary folder that
# this user cannot write (apt then cannot hand its signature check the
# keys, and every mirror counts as unsigned) does not stop the fetch.
#
# Usage: fetch-solver-source.sh DEST
#
# On success the last line of standard output is the unpacked source folder.
# Once fetched and checked, later runs use DEST alone (no network). On
# failure: exit status 1 and one line on standard error saying why (with
# apt's first error or warning line); apt's own output is in DEST/fetch.log. A mirror that does not answer is given up
# after 20 seconds.
set -eu

[ $# -eq 1 ] || { echo "usage: fetch-solver-source.sh DEST" >&2; exit 2; }
dest=$1
runtime=liblapack3

fail() {
  echo "$*" >&2
  exit 1
}

# fail_with_log TEXT: fails with TEXT, apt's log named, and the first line
# of the log that says what went wrong.
fail_with_log() {
  first=$(grep -m 1 -E '^(E|W|Err):' "$log" 2>/dev/null || true)
  fail "$1 (see $log)${first:+: $first}"
}

for tool in dpkg-query apt-get apt-config sha256sum tar; do
  command -v "$tool" >/dev/null 2>&1 || fail "no $tool on this system"
done
source_package=$(dpkg-query -W -f='${source:Package}' "$runtime" 2>/dev/null) ||
  fail "$runtime is not installed"
version=$(dpkg-query -W -f='${source:Version}' "$runtime")
upstream=${version#*:}
upstream=${upstream%-*}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
unpacked="$dest/$source_package-$upstream"
checked="$unpacked/.checked-against-dsc"
if [ -f "$checked" ]; then
  echo "$unpacked"
  exit 0
fi

# The sha256 sum and the name of the upstream tarball, from a .dsc file.
orig_of_dsc() {
  sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ \([0-9a-f]\{64\}\) [0-9]* \(.*\.orig\.tar\.[a-z0-9]*\)$/\1 \2/p' "$1"
}

dsc="$dest/${source_package}_${version#*:}.dsc"
log="$dest/fetch.log"
if [ ! -f "$dsc" ] || [ -z "$(orig_of_dsc "$dsc")" ] ||
   ! (cd "$dest" && orig_of_dsc "$dsc" | sed 's/ /  /' | sha256sum -c --status); then
  apt="$dest/apt"
  rm -rf "$apt"
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/tmp"
  TMPDIR="$apt/tmp"
  export TMPDIR
  # The system's own sources, as apt itself reads them.
  eval "$(apt-config shell list Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d)"
  if [ -f "${list:-}" ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" > "$apt/sources.list"
  else
    : > "$apt/sources.list"
  fi
  for file in "${parts:-/nonexistent}"/*.list; do
    [ -f "$file" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >> "$apt/sources.list"
  done
  for file in "${parts:-/nonexistent}"/*.sources; do
    [ -f "$file" ] || continue
    # Every stanza whose types include deb becomes a deb-src stanza.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*[[:space:]]deb([[:space:]]|$)/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print
         }' "$file" > "$apt/sources.list.d/$(basename "$file")"
  done
  if ! grep -q . "$apt/sources.list" "$apt/sources.list.d"/* 2>/dev/null; then
    fail "no deb line in the system's apt sources to take a deb-src line from"
  fi
  options="-o Dir::Etc::SourceList=$apt/sources.list -o Dir::Etc::SourceParts=$apt/sources.list.d
           -o Dir::State::Lists=$apt/lists -o Dir::Cache=$apt/cache
           -o Acquire::Retries=0 -o Acquire::http::Timeout=20 -o Acquire::https::Timeout=20"
  # shellcheck disable=SC2086
  apt-get $options -q update > "$log" 2>&1 ||
    fail_with_log "apt-get update of the deb-src lines failed"
  # shellcheck disable=SC2086
  (cd "$dest" && apt-get $options -q source --download-only "$source_package=$version") >> "$log" 2>&1 ||
    fail_with_log "apt-get source $source_package=$version failed"
  [ -f "$dsc" ] || fail "apt-get source wrote no $dsc"
fi

sum_and_name=$(orig_of_dsc "$dsc")
[ -n "$sum_and_name" ] || fail "no SHA-256 sum of an upstream tarball in $dsc"
tarball=${sum_and_name#* }
(cd "$dest" && echo "$sum_and_name" | sed 's/ /  /' | sha256sum -c --status) ||
  fail "$dest/$tarball does not match the SHA-256 sum in $dsc"

rm -rf "$unpacked" "$dest/unpacking"
mkdir "$dest/unpacking"
tar -xf "$dest/$tarball" -C "$dest/unpacking"
top=$(ls "$dest/unpacking")
[ "$(echo "$top" | wc -l)" -eq 1 ] || fail "$tarball holds more than one top folder"
mv "$dest/unpacking/$top" "$unpacked"
rmdir "$dest/unpacking"
echo "$version $sum_and_name" > "$checked"
echo "$unpacked"

#!/bin/sh
# Installs the Debian packages that building and testing need, when missing.
# As root it installs them with apt-get; otherwise it prints the one command
# to run as root (no sudo is assumed) and fails.
set -eu
missing=""
for package in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing
else
  echo "Missing packages. Install them as root (for example after su -) with:"
  echo "  apt-get install -y --no-install-recommends$missing"
  exit 1
fi

#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian 12 machine.
# Idempotent: packages already present are left alone; never asks questions.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  cmake ninja-build
  wine wine64
  xvfb xauth x11-utils
  libz-mingw-w64-dev libboost1.81-dev rapidjson-dev doctest-dev
  python3 python3-openpyxl libxml2-utils
  ca-certificates openssl
  curl  # the download and upload benchmarks compare with it
  fonts-dejavu-core  # a monospaced font (DejaVu Sans Mono) for the browse control's pixel tests
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup.sh: missing packages (${missing[*]}); run as root" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # wine32 would pull in the i386 architecture, which this machine cannot execute.
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

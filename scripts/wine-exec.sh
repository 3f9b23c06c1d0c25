#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's settings: quiet, no Mono/Gecko installer
# dialogs, a prefix of our own, and the display and prefix of the desktop ctest gave the test when it
# gave one (scripts/desktop-pool.sh). Used as CMake's emulator for the 64-bit build's tests.
. "$(dirname "$0")/desktop-slot.sh"
desktop_slot_apply || { echo "wine-exec.sh: cannot run $1" >&2; exit 1; }
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-orvanta}
export WINEARCH=win64
# A Wine program started without a display starts the prefix's desktop without one, and every
# window of every later program of that prefix then fails: refuse instead.
if [ -z "${DISPLAY:-}" ]; then
  echo "wine-exec.sh: DISPLAY is not set (scripts/run.sh starts a virtual display; a test that runs" \
    "Wine programs asks ctest for a desktop: orvanta_uses_wine in cmake/Testing.cmake)" >&2
  exit 1
fi
exec wine "$@"

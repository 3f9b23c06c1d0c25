#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's settings: quiet, no Mono/Gecko installer
# dialogs, a prefix of our own. Used as CMake's emulator for the 64-bit build's tests.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-orvanta}
export WINEARCH=win64
# A Wine program started without a display starts the prefix's desktop without one, and every
# window of every later program of that prefix then fails: refuse instead.
if [ -z "${DISPLAY:-}" ]; then
  echo "wine-exec.sh: DISPLAY is not set (scripts/run.sh starts a virtual display)" >&2
  exit 1
fi
exec wine "$@"

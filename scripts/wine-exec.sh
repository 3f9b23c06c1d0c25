#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's settings: quiet, no Mono/Gecko installer
# dialogs, a prefix of our own. Used as CMake's emulator for the 64-bit build's tests.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-orvanta}
export WINEARCH=win64
exec wine "$@"

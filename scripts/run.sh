#!/usr/bin/env bash
# scripts/run.sh demo   builds the x86-64 viewer folder, then runs the plug-in's five commands in the
#                       stand-in viewer against the mock platform (scripts/demo.py), with pictures
# scripts/run.sh test   builds both presets, runs every x86-64 test under Wine and the 32-bit checks
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
case "$mode" in demo|test) ;; *) echo "usage: scripts/run.sh demo|test" >&2; exit 2 ;; esac

bash scripts/setup.sh

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-orvanta}
export WINEARCH=win64

started=()
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  started+=($!)
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

# One wineserver for the whole run; the first start creates the prefix.
wineserver -p >/dev/null 2>&1 || true
wine64 cmd /c exit >/dev/null 2>&1 || wine cmd /c exit >/dev/null 2>&1 || true
wine regedit /S scripts/wine-settings.reg >/dev/null 2>&1 || true

jobs=$(nproc)
case "$mode" in
  demo)
    build=${ORVANTA_DEMO_BUILD:-build/win64}
    cmake --preset win64 -B "$build" >/dev/null
    cmake --build "$build" -j "$jobs"
    out="$build/demo-$(date -u +%Y%m%d-%H%M%S)"
    status=0
    python3 scripts/demo.py --stage "$build/viewer" --out "$out" || status=1
    # Then a picture of every page of the controls gallery (Wine sees the Linux root as Z:).
    mkdir -p "$out/gallery"
    bash scripts/wine-exec.sh "$build/tests/gallery.exe" --save "Z:$(cd "$out/gallery" && pwd | tr / '\\')" || status=1
    echo "The pictures of the ribbon and of every dialog, and the viewer's output: $(cd "$out" && pwd)"
    echo "The pictures of the controls gallery's pages: $(cd "$out/gallery" && pwd)"
    exit $status
    ;;
  test)
    cmake --preset win64
    cmake --build --preset win64 -j "$jobs"
    cmake --preset win32
    cmake --build --preset win32 -j "$jobs"
    status=0
    ctest --preset win64 -j "$jobs" || status=1
    ctest --preset win32 || status=1
    exit $status
    ;;
esac

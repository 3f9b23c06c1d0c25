#!/usr/bin/env bash
# scripts/run.sh demo   builds the x86-64 viewer folder, then runs the plug-in's five commands in the
#                       stand-in viewer against the mock platform (scripts/demo.py), with pictures
# scripts/run.sh test   builds both presets, runs every x86-64 test under Wine (the window tests side
#                       by side on a pool of virtual desktops: scripts/desktop-pool.sh) and the
#                       32-bit checks
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/desktop-slot.sh
mode=${1:-}
case "$mode" in demo|test) ;; *) echo "usage: scripts/run.sh demo|test" >&2; exit 2 ;; esac

bash scripts/setup.sh

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-orvanta}
export WINEARCH=win64

jobs=$(nproc)
pool=
pool_start=
caller_prefix=
cleanup() {
  if [ -n "$pool" ]; then
    [ -z "$pool_start" ] || wait "$pool_start" 2>/dev/null || true
    bash scripts/desktop-pool.sh stop "$pool"
    rm -rf "$pool"
  fi
  [ -z "$caller_prefix" ] || wineserver -k >/dev/null 2>&1 || true
}
trap cleanup EXIT

case "$mode" in
  demo)
    # The caller's display and prefix, or else a desktop of its own (a pool of one).
    if [ -n "${DISPLAY:-}" ]; then
      bash scripts/desktop-pool.sh prepare
      caller_prefix=1
    else
      pool=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-desktops.XXXXXX")
      bash scripts/desktop-pool.sh start "$pool" 1
      desktop_slot_load "$pool/0.env"
    fi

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
    # The window tests run side by side, each on a desktop of its own: one per core (at most 16,
    # or $ORVANTA_DESKTOPS), started while the builds run.
    desktops=${ORVANTA_DESKTOPS:-$((jobs < 16 ? jobs : 16))}
    pool=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-desktops.XXXXXX")
    bash scripts/desktop-pool.sh start "$pool" "$desktops" >"$pool/start.log" 2>&1 &
    pool_start=$!
    cmake --preset win64
    cmake --build --preset win64 -j "$jobs"
    cmake --preset win32
    cmake --build --preset win32 -j "$jobs"
    if ! wait "$pool_start"; then
      pool_start=
      echo "scripts/run.sh: the desktops for the tests could not be started:" >&2
      cat "$pool/start.log" >&2
      exit 1
    fi
    pool_start=
    status=0
    # No DISPLAY of the caller's: a test that starts Wine programs without asking for a desktop
    # fails (scripts/wine-exec.sh) instead of sharing one with another test.
    ORVANTA_DESKTOP_POOL=$pool env -u DISPLAY \
      ctest --preset win64 -j "$jobs" --resource-spec-file "$pool/desktops.json" || status=1
    ctest --preset win32 || status=1
    exit $status
    ;;
esac

#!/usr/bin/env bash
# The desktops the tests share out: one virtual display, one Wine prefix and one wineserver per slot,
# so that the window tests of a run go side by side without taking each other's focus.
#
#   scripts/desktop-pool.sh start FOLDER COUNT   starts COUNT desktops and writes into FOLDER:
#       desktops.json   ctest's resource file ("desktops", one id per slot)
#       ID.env          the slot's DISPLAY and WINEPREFIX (scripts/wine-exec.sh reads it)
#   scripts/desktop-pool.sh stop FOLDER          stops what start started
#   scripts/desktop-pool.sh prepare              readies the caller's own $WINEPREFIX on $DISPLAY alike
#
# The prefixes are $WINEPREFIX-desktopID (by default ~/.wine-orvanta-desktopID): made by the first
# run, reused by the next. Displays are the first free ones from $ORVANTA_FIRST_DISPLAY (100) on.
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
. "$scripts/desktop-slot.sh"

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
export WINEARCH=win64
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-orvanta}
prefix_base=$WINEPREFIX

# start_display N: starts Xvfb on :N and waits until it answers; fails when another one took :N.
start_display() {
  local number=$1 folder=$2 pid
  Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      return 1
    fi
    if xdpyinfo -display ":$number" >/dev/null 2>&1; then
      echo "$pid" >>"$folder/xvfb.pids"
      return 0
    fi
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  return 1
}

# prepare_prefix: creates $WINEPREFIX when it is new, keeps its wineserver running and gives it the
# project's settings; its desktop goes on $DISPLAY.
prepare_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # A wineserver cannot start for a prefix that is not there yet: make it, then let the server
    # of the making end so that the persistent one below can start.
    timeout 900 wine cmd /c exit >/dev/null 2>&1 || true
    timeout 60 wineserver -w >/dev/null 2>&1 || true
  fi
  wineserver -p >/dev/null 2>&1 || true
  timeout 300 wine cmd /c exit >/dev/null 2>&1 || true
  (cd "$scripts" && timeout 300 wine regedit /S wine-settings.reg >/dev/null 2>&1) || true
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "desktop-pool.sh: the prefix $WINEPREFIX was not made" >&2
    return 1
  fi
}

start() {
  local folder=$1 count=$2 number=${ORVANTA_FIRST_DISPLAY:-100} id ids=()
  mkdir -p "$folder"
  for ((id = 0; id < count; id++)); do
    while true; do
      if [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ] &&
        start_display "$number" "$folder"; then
        break
      fi
      number=$((number + 1))
      if [ "$number" -gt 2000 ]; then
        echo "desktop-pool.sh: no free display" >&2
        return 1
      fi
    done
    printf 'DISPLAY=:%s\nWINEPREFIX=%s\n' "$number" "$prefix_base-desktop$id" >"$folder/$id.env"
    ids+=("$id")
    number=$((number + 1))
  done

  # Making a prefix takes most of a minute: all at once.
  local pids=() status=0
  for id in "${ids[@]}"; do
    (desktop_slot_load "$folder/$id.env" && prepare_prefix) &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done

  {
    printf '{\n  "version": { "major": 1, "minor": 0 },\n  "local": [ { "desktops": [\n'
    for id in "${ids[@]}"; do
      printf '    { "id": "%s", "slots": 1 }%s\n' "$id" "$([ "$id" = "${ids[-1]}" ] || echo ,)"
    done
    printf '  ] } ]\n}\n'
  } >"$folder/desktops.json"
  return $status
}

stop() {
  local folder=$1 env
  for env in "$folder"/*.env; do
    [ -e "$env" ] || continue
    (desktop_slot_load "$env"; wineserver -k >/dev/null 2>&1 || true)
  done
  if [ -f "$folder/xvfb.pids" ]; then
    while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$folder/xvfb.pids"
  fi
}

case "${1:-}" in
  start) [ $# -eq 3 ] && [ "$3" -ge 1 ] 2>/dev/null || { echo "usage: $0 start FOLDER COUNT" >&2; exit 2; }
         start "$2" "$3" ;;
  stop) [ $# -eq 2 ] || { echo "usage: $0 stop FOLDER" >&2; exit 2; }
        stop "$2" ;;
  prepare) prepare_prefix ;;
  *) echo "usage: $0 start FOLDER COUNT | stop FOLDER | prepare" >&2; exit 2 ;;
esac

# Sourced by scripts/wine-exec.sh and scripts/desktop-pool.sh: the desktop of the pool that ctest gave a
# test (tests/support/desktop_slot.py reads the same files for the Python side).

# desktop_slot_id: the id of the desktop ctest gave the test (CTEST_RESOURCE_GROUP_<n>_DESKTOPS is
# "id:ID,slots:1"); nothing when the test asked for none or ctest ran without resources.
desktop_slot_id() {
  local i group given
  for ((i = 0; i < ${CTEST_RESOURCE_GROUP_COUNT:-0}; i++)); do
    group=CTEST_RESOURCE_GROUP_$i
    [ "${!group:-}" = desktops ] || continue
    given=CTEST_RESOURCE_GROUP_${i}_DESKTOPS
    given=${!given:-}
    given=${given#id:}
    echo "${given%%,*}"
    return
  done
}

# desktop_slot_load FILE: exports the DISPLAY and WINEPREFIX that a slot's file names (KEY=VALUE lines,
# the value taken whole, spaces included).
desktop_slot_load() {
  local line key
  while IFS= read -r line || [ -n "$line" ]; do
    key=${line%%=*}
    case $key in DISPLAY | WINEPREFIX) export "$key=${line#*=}" ;; esac
  done <"$1"
}

# desktop_slot_apply: moves the program onto the desktop ctest gave the test. The desktop "caller"
# (cmake/caller-desktop.json, ctest by hand) and no desktop at all keep the caller's environment.
desktop_slot_apply() {
  local id
  id=$(desktop_slot_id)
  if [ -z "$id" ] || [ "$id" = caller ]; then
    return 0
  fi
  if [ -z "${ORVANTA_DESKTOP_POOL:-}" ] || [ ! -f "$ORVANTA_DESKTOP_POOL/$id.env" ]; then
    echo "desktop $id was given, but no pool names it (ORVANTA_DESKTOP_POOL='${ORVANTA_DESKTOP_POOL:-}'," \
      "made by scripts/run.sh test)" >&2
    return 1
  fi
  desktop_slot_load "$ORVANTA_DESKTOP_POOL/$id.env"
}

"""The desktops of the pool (scripts/desktop-pool.sh) seen from Python: the same files that
scripts/wine-exec.sh reads. A slot's file (ID.env in $ORVANTA_DESKTOP_POOL) names its DISPLAY and
WINEPREFIX, one KEY=VALUE line each."""
import os
from pathlib import Path

KEYS = ("DISPLAY", "WINEPREFIX")


def read_slot(path):
    """The DISPLAY and WINEPREFIX that a slot's file names."""
    values = {}
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        key, sep, value = line.partition("=")
        if sep and key in KEYS:
            values[key] = value
    return values


def without_given_desktop(environ):
    """The environment without the resources ctest gave the test, so that scripts/wine-exec.sh keeps
    the DISPLAY and WINEPREFIX it is handed."""
    return {k: v for k, v in environ.items() if not k.startswith("CTEST_RESOURCE_GROUP_")}


def every_desktop_environment(environ=None):
    """One environment per desktop of the pool, for work that every prefix needs (the browser's
    registry entry, say); the caller's own environment alone when no pool runs."""
    environ = dict(os.environ if environ is None else environ)
    pool = environ.get("ORVANTA_DESKTOP_POOL")
    if not pool:
        return [environ]
    slots = sorted(Path(pool).glob("*.env"))
    if not slots:
        raise RuntimeError(f"the desktop pool {pool} names no desktop")
    return [{**without_given_desktop(environ), **read_slot(slot)} for slot in slots]

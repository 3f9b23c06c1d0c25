#!/usr/bin/env python3
"""The launchers put a test's programs on the desktop ctest gave it: scripts/wine-exec.sh (run here
with a stand-in `wine` that prints what it was given) and desktop_slot.py, against a pool folder made
here the way scripts/desktop-pool.sh writes one."""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from desktop_slot import every_desktop_environment  # noqa: E402
from viewer_run import Checks  # noqa: E402

WINE_EXEC = HERE.parents[1] / "scripts" / "wine-exec.sh"
CALLER = {"DISPLAY": ":7", "WINEPREFIX": "/home/me/.wine-mine"}


def given(*groups):
    """ctest's variables for the resource groups given, [(type, id), ...]."""
    env = {"CTEST_RESOURCE_GROUP_COUNT": str(len(groups))}
    for i, (kind, ident) in enumerate(groups):
        env[f"CTEST_RESOURCE_GROUP_{i}"] = kind
        env[f"CTEST_RESOURCE_GROUP_{i}_{kind.upper()}"] = f"id:{ident},slots:1"
    return env


def main():
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="desktop-slot-") as folder:
        folder = Path(folder)
        pool = folder / "pool with space"
        pool.mkdir()
        slots = {"0": {"DISPLAY": ":101", "WINEPREFIX": "/root/.wine-x-desktop0"},
                 "1": {"DISPLAY": ":104", "WINEPREFIX": "/root/my prefixes/.wine=x-desktop1"}}
        for ident, values in slots.items():
            (pool / f"{ident}.env").write_text("".join(f"{k}={v}\n" for k, v in values.items()), encoding="utf-8")
        stub = folder / "bin"
        stub.mkdir()
        (stub / "wine").write_text('#!/bin/sh\necho "DISPLAY=$DISPLAY"\necho "WINEPREFIX=$WINEPREFIX"\necho "ARGS=$*"\n')
        (stub / "wine").chmod(0o755)
        base = {"PATH": f"{stub}:{os.environ['PATH']}", "HOME": "/home/me", "ORVANTA_DESKTOP_POOL": str(pool)}

        # (name, environment, expected DISPLAY and WINEPREFIX or None when the launcher must refuse)
        cases = [
            ("no desktop given: the caller's", {**CALLER}, CALLER),
            ("the caller's desktop (ctest by hand)", {**CALLER, **given(("desktops", "caller"))}, CALLER),
            ("a desktop of the pool", {**CALLER, **given(("desktops", "0"))}, slots["0"]),
            ("a prefix path with a space and '='", {**CALLER, **given(("desktops", "1"))}, slots["1"]),
            ("the desktop as the second group", {**CALLER, **given(("gpus", "0"), ("desktops", "1"))}, slots["1"]),
            ("a pool desktop without a DISPLAY of the caller's", given(("desktops", "0")), slots["0"]),
            ("no desktop and no DISPLAY: refused", {}, None),
            ("a desktop that the pool does not name: refused", {**CALLER, **given(("desktops", "7"))}, None),
        ]
        for name, env, expected in cases:
            done = subprocess.run([str(WINE_EXEC), "prog.exe", "a b"], env={**base, **env}, capture_output=True,
                                  text=True, timeout=30)
            if expected is None:
                checks.check(name, done.returncode != 0 and "ARGS=" not in done.stdout and done.stderr,
                             f"exit {done.returncode}, out {done.stdout!r}, err {done.stderr!r}")
                continue
            want = f"DISPLAY={expected['DISPLAY']}\nWINEPREFIX={expected['WINEPREFIX']}\nARGS=prog.exe a b\n"
            checks.check(name, done.returncode == 0 and done.stdout == want,
                         f"exit {done.returncode}, out {done.stdout!r}, err {done.stderr!r}")

        no_pool = {**base, **CALLER, **given(("desktops", "0"))}
        del no_pool["ORVANTA_DESKTOP_POOL"]
        done = subprocess.run([str(WINE_EXEC), "prog.exe"], env=no_pool, capture_output=True, text=True, timeout=30)
        checks.check("a pool desktop without the pool: refused, naming the desktop",
                     done.returncode != 0 and "desktop 0" in done.stderr, done.stderr)

        # Work for every prefix (the browser's registry entry) goes to each desktop once, with ctest's
        # own choice taken out so that wine-exec.sh keeps each one.
        every = every_desktop_environment({**base, **CALLER, **given(("desktops", "1"))})
        seen = sorted((env["DISPLAY"], env["WINEPREFIX"]) for env in every)
        checks.check("every desktop of the pool", seen == sorted((s["DISPLAY"], s["WINEPREFIX"]) for s in slots.values()),
                     str(seen))
        checks.check("without ctest's choice", not any(k.startswith("CTEST_RESOURCE") for env in every for k in env))
        caller_only = every_desktop_environment({**CALLER, "X": "1"})
        checks.check("no pool: the caller's environment alone", caller_only == [{**CALLER, "X": "1"}], str(caller_only))
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Names the browser stand-in (browser_standin.py) as the browser of the test prefix, or takes it
out again, through `wine regedit` and a .reg file:

    python3 browser_install.py install     ShellExecuteW on an http(s) address then runs the stand-in
    python3 browser_install.py remove      Wine's own choice of browser again

The prefix is $WINEPREFIX, by default the project's test prefix (scripts/wine-exec.sh); when the tests
run on a pool of desktops (scripts/desktop-pool.sh), every prefix of the pool, since a test that
opens the browser may run on any of them.
"""
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
from desktop_slot import every_desktop_environment  # noqa: E402

WINE = HERE.parents[2] / "scripts" / "wine-exec.sh"
STANDIN = HERE / "browser_standin.py"
KEY = r"HKEY_CURRENT_USER\Software\Wine\WineBrowser"


def _import(lines):
    with tempfile.TemporaryDirectory(prefix="browser-reg-") as folder:
        reg = Path(folder) / "browser.reg"
        reg.write_text("REGEDIT4\n\n[" + KEY + "]\n" + "\n".join(lines) + "\n", encoding="ascii")
        for env in every_desktop_environment():
            subprocess.run([str(WINE), "regedit", "/S", str(reg)], check=True, timeout=120, env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def install():
    # Wine splits the value at commas and runs each entry as a Unix program with the address.
    if "," in str(STANDIN) or '"' in str(STANDIN):
        raise SystemExit(f"the stand-in's path cannot be named in the registry: {STANDIN}")
    _import([f'"Browsers"="{STANDIN}"'])


def remove():
    _import(['"Browsers"=-'])


def installed():
    """Whether the stand-in is the browser of every prefix."""
    return all(_answers())


def _answers():
    """For every prefix: whether the stand-in is its browser."""
    answers = []
    for env in every_desktop_environment():
        query = subprocess.run([str(WINE), "reg", "query", KEY, "/v", "Browsers"], capture_output=True, text=True,
                               timeout=120, env=env)
        answers.append(str(STANDIN) in query.stdout)
    return answers


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "install":
        install()
        sys.exit(0 if installed() else 1)
    elif command == "remove":
        remove()
        sys.exit(1 if any(_answers()) else 0)
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)

#!/usr/bin/env python3
"""Names the browser stand-in (browser_standin.py) as the browser of the test prefix, or takes it
out again, through `wine regedit` and a .reg file:

    python3 browser_install.py install     ShellExecuteW on an http(s) address then runs the stand-in
    python3 browser_install.py remove      Wine's own choice of browser again

The prefix is $WINEPREFIX, by default the project's test prefix (scripts/wine-exec.sh).
"""
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
WINE = HERE.parents[2] / "scripts" / "wine-exec.sh"
STANDIN = HERE / "browser_standin.py"
KEY = r"HKEY_CURRENT_USER\Software\Wine\WineBrowser"


def _import(lines):
    with tempfile.TemporaryDirectory(prefix="browser-reg-") as folder:
        reg = Path(folder) / "browser.reg"
        reg.write_text("REGEDIT4\n\n[" + KEY + "]\n" + "\n".join(lines) + "\n", encoding="ascii")
        subprocess.run([str(WINE), "regedit", "/S", str(reg)], check=True, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def install():
    # Wine splits the value at commas and runs each entry as a Unix program with the address.
    if "," in str(STANDIN) or '"' in str(STANDIN):
        raise SystemExit(f"the stand-in's path cannot be named in the registry: {STANDIN}")
    _import([f'"Browsers"="{STANDIN}"'])


def remove():
    _import(['"Browsers"=-'])


def installed():
    query = subprocess.run([str(WINE), "reg", "query", KEY, "/v", "Browsers"], capture_output=True, text=True,
                           timeout=120)
    return str(STANDIN) in query.stdout


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "install":
        install()
        sys.exit(0 if installed() else 1)
    elif command == "remove":
        remove()
        sys.exit(1 if installed() else 0)
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)

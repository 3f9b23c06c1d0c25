#!/usr/bin/env python3
"""Two test runs on one machine rebuild its trust store one after the other: update-ca-certificates
run twice at once fails (the second finds its work file gone) and can leave the bundle half written.
Here another process holds the store's lock while install and remove are called; update-ca-certificates
is a stand-in on PATH that notes when it ran, and the store is a folder of the test's own."""
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "support"))
import test_ca  # noqa: E402
from viewer_run import Checks  # noqa: E402

HOLD_SECONDS = 1.5


def main():
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="test-ca-lock-") as folder:
        folder = Path(folder)
        test_ca.STORE = folder / "store"
        test_ca.STORE_LOCK = folder / "store.lock"
        runs = folder / "runs.txt"
        bin_dir = folder / "bin"
        bin_dir.mkdir()
        stub = bin_dir / "update-ca-certificates"
        stub.write_text(f"#!/bin/sh\ndate +%s.%N >> '{runs}'\n")
        stub.chmod(0o755)
        os.environ["PATH"] = f"{bin_dir}:{os.environ['PATH']}"
        ca = folder / "run-1" / "ca.crt"
        ca.parent.mkdir()
        ca.write_text("not a real certificate\n")

        for name, action in [("install", lambda: test_ca.install(ca)), ("remove", lambda: test_ca.remove())]:
            holder = subprocess.Popen(
                [sys.executable, "-c",
                 "import sys, time; sys.path.insert(0, sys.argv[1]); import test_ca; from pathlib import Path\n"
                 "test_ca.STORE_LOCK = Path(sys.argv[2])\n"
                 "with test_ca._store_locked():\n"
                 "    print('held', flush=True); time.sleep(float(sys.argv[3]))\n",
                 str(HERE), str(test_ca.STORE_LOCK), str(HOLD_SECONDS)],
                stdout=subprocess.PIPE, text=True)
            try:
                checks.check(f"{name}: the other process holds the lock", holder.stdout.readline().strip() == "held")
                runs.unlink(missing_ok=True)
                asked = time.time()
                action()
                ran = [float(t) for t in runs.read_text().split()] if runs.exists() else []
                checks.check(f"{name}: the store rebuilt once, after the other process let go",
                             len(ran) == 1 and ran[0] - asked >= HOLD_SECONDS - 0.3, f"asked {asked}, ran {ran}")
            finally:
                holder.wait(timeout=30)
        checks.check("install placed the CA, remove took it out", not list(test_ca.STORE.glob(test_ca.PREFIX + "*")))
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())

"""The frame of the Python checks that run a test's helper program under Wine and check from
outside what it wrote or read: the arguments, a scratch folder, one line per check, and the exit
status."""
import argparse
import subprocess
import tempfile
from pathlib import Path


class ChildChecks:
    def __init__(self, wine, child, folder):
        self.wine, self.child, self.folder, self.failures = wine, child, Path(folder), []

    def run(self, *args, text=True):
        """The helper program with these arguments; its output as text, or as bytes."""
        return subprocess.run([self.wine, self.child, *args], capture_output=True, text=text, timeout=120)

    def path(self, name):
        """A file of the scratch folder."""
        return str(self.folder / name)

    def expect(self, what, ok, detail=""):
        print(("ok   " if ok else "FAIL ") + what + (f": {detail}" if detail and not ok else ""))
        if not ok:
            self.failures.append(what)


def main(checks_class, run):
    """Parses --wine and --child, calls run(checks) with a checks_class in a scratch folder removed
    afterwards; 1 when a check failed."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--wine", required=True)
    ap.add_argument("--child", required=True)
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        checks = checks_class(args.wine, args.child, folder)
        run(checks)
    if checks.failures:
        print(f"{len(checks.failures)} checks failed")
        return 1
    return 0

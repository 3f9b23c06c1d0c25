#!/usr/bin/env python3
"""No GDI object is deleted while it is selected into a device context. Windows refuses such a
DeleteObject and the handle leaks; Wine deletes the object later and says so in its +gdi trace
("... because object in use"). Runs the canvas test's painting cases under WINEDEBUG=+gdi and
counts those lines: there must be none, while the cases themselves pass."""
import argparse
import os
import re
import subprocess
import sys

IN_USE = "because object in use"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--wine", required=True, help="the script that runs a Windows program under Wine")
    ap.add_argument("--exe", required=True, help="the canvas test executable")
    ap.add_argument("--case", action="append", required=True, help="a doctest test case to run")
    args = ap.parse_args()

    env = dict(os.environ, WINEDEBUG="err-all,fixme-all,+gdi")
    failed = 0
    for case in args.case:
        run = subprocess.run([args.wine, args.exe, f"--test-case={case}"], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, timeout=240)
        trace = run.stderr.decode("utf-8", "replace").splitlines()
        in_use = [line for line in trace if IN_USE in line]
        output = run.stdout.decode("utf-8", "replace")
        if run.returncode != 0 or not re.search(r"test cases:\s*1 \|\s*1 passed", output):
            print(f"FAIL: {case}: the test case did not pass (exit {run.returncode})\n{output}")
            failed += 1
        elif not any("SelectObject" in line or "DeleteObject" in line or "select" in line.lower() for line in trace):
            print(f"FAIL: {case}: no +gdi trace was written ({len(trace)} lines): the count would prove nothing")
            failed += 1
        elif in_use:
            print(f"FAIL: {case}: {len(in_use)} objects deleted while selected, e.g.\n  " + "\n  ".join(in_use[:5]))
            failed += 1
        else:
            print(f"ok: {case}: {len(trace)} trace lines, none with '{IN_USE}'")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

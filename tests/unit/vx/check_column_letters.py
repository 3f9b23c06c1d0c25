#!/usr/bin/env python3
"""number_to_letters against openpyxl's column letters for every column of a worksheet
(1..16384): runs the helper program under Wine and compares what it printed."""
import argparse
import subprocess
import sys

from openpyxl.utils import get_column_letter


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--wine", required=True)
    ap.add_argument("--child", required=True)
    args = ap.parse_args()
    run = subprocess.run([args.wine, args.child, "columns"], capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        print(f"the helper failed ({run.returncode}): {run.stderr}")
        return 1
    lines = run.stdout.splitlines()
    expected = [f"{n} {get_column_letter(n)}" for n in range(1, 16385)]
    wrong = [(got, want) for got, want in zip(lines, expected) if got.strip() != want]
    if len(lines) != len(expected) or wrong:
        print(f"{len(lines)} lines, {len(wrong)} differ; first: {wrong[:5]}")
        return 1
    print("16384 column names agree with openpyxl")
    return 0


if __name__ == "__main__":
    sys.exit(main())

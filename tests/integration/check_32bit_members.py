#!/usr/bin/env python3
"""The controls and members of the 32-bit build are in the 32-bit DLL and only there. Nothing in
the DLL references them, so they are there only when their objects are linked whole; the 64-bit
DLL must not carry them. Read from the file's demangled symbols with nm -C."""
import argparse
import subprocess
import sys

# One defined symbol per object of the 32-bit-only sources.
MEMBERS = [
    "w1250_utf8_str",
    "VX_GroupBox::Paint",
    "VX_check_group::setColumnCount",
    "VX_label_group::setMaxTitleWidth",
    "VX_check_box::WndProc",
    "VX_sum_panel::Paint",
    "VX_browse::left_col_shift",
    "VX_editors_grid::update_text_format",
    "VX_standard_grid::SelectRow",
    "VX_column_grid::RectBefore",
    "VX_common_grid::sort_col_proc",
    "VX_tree_grid::countGridRows",
]


def defined_names(nm, path):
    out = subprocess.run([nm, "-C", "--defined-only", path], check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3:
            # "w1250_utf8_str(char const*, char*)" -> "w1250_utf8_str"
            names.add(parts[2].split("(")[0])
    return names


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nm", required=True)
    ap.add_argument("--dll", required=True)
    ap.add_argument("--expect", choices=["present", "absent"], required=True)
    args = ap.parse_args()
    names = defined_names(args.nm, args.dll)
    wrong = [m for m in MEMBERS if (m in names) != (args.expect == "present")]
    for member in wrong:
        print(f"FAIL: {member} should be {args.expect} in {args.dll}")
    if not wrong:
        print(f"ok: the 32-bit members are {args.expect} in {args.dll}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())

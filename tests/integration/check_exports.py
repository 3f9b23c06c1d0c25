#!/usr/bin/env python3
"""The plug-in exports its eleven entry points under plain names (no @N decoration in the 32-bit
build) and the host exports every host function by name; read from the files with objdump."""
import argparse
import re
import subprocess
import sys
from pathlib import Path

ENTRY_POINTS = {
    "get_api_verion", "get_plugin_info", "on_plugin_load", "on_plugin_unload", "on_gui_colors_change",
    "on_drag_enter", "on_drag_over", "on_drop", "on_model_load_v2", "on_model_save_v2", "free_plugin",
}

def exported_names(objdump, path):
    out = subprocess.run([objdump, "-p", path], check=True, capture_output=True, text=True).stdout
    names, in_table = set(), False
    for line in out.splitlines():
        if "[Ordinal/Name Pointer] Table" in line:
            in_table = True
            continue
        if in_table:
            m = re.match(r"\s+\[\s*\d+\]\s+(\S+)", line)
            if not m:
                if line.strip():
                    in_table = False
                continue
            names.add(m.group(1))
    return names

def host_function_names():
    text = (Path(__file__).resolve().parents[2] / "plugin/viewer/viewer_functions.def.h").read_text()
    return set(re.findall(r"^\s+[FC]\([^,]+, (\w+),", text, re.M))

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--objdump", required=True)
    ap.add_argument("--dll", required=True)
    ap.add_argument("--host", required=True)
    args = ap.parse_args()
    failures = []

    dll = exported_names(args.objdump, args.dll)
    if dll != ENTRY_POINTS:
        failures.append(f"plug-in exports differ: missing {sorted(ENTRY_POINTS - dll)}, extra {sorted(dll - ENTRY_POINTS)}")

    expected = host_function_names()
    if len(expected) != 299:
        failures.append(f"the host function list has {len(expected)} names, not 296 + 3")
    host = exported_names(args.objdump, args.host)
    if not expected <= host:
        failures.append(f"host lacks exports: {sorted(expected - host)[:10]}")
    decorated = sorted(n for n in host | dll if "@" in n)
    if decorated:
        failures.append(f"decorated export names: {decorated[:10]}")

    for f in failures:
        print("FAIL:", f)
    print("exports: ok" if not failures else "exports: failed")
    return 1 if failures else 0

if __name__ == "__main__":
    sys.exit(main())

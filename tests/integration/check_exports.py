#!/usr/bin/env python3
"""The plug-in exports its eleven entry points under plain names (no @N decoration in the 32-bit
build) and the host exports every host function by name; the plug-in in the viewer folder ships
without debug sections and names its separate debug file, whose checksum matches (a crash can still
be read); read from the files with objdump."""
import argparse
import re
import subprocess
import sys
import zlib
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

def section_names(objdump, path):
    out = subprocess.run([objdump, "-h", path], check=True, capture_output=True, text=True).stdout
    return [m.group(1) for m in re.finditer(r"^\s*\d+\s+(\S+)\s", out, re.M)]


def section_bytes(objdump, path, name):
    out = subprocess.run([objdump, "-s", "-j", name, path], check=True, capture_output=True, text=True).stdout
    data = bytearray()
    for line in out.splitlines():
        m = re.match(r"^\s[0-9a-f]+\s((?:[0-9a-f]{2,8}\s){1,4})", line + " ")
        if m:
            data += bytes.fromhex("".join(m.group(1).split()))
    return bytes(data)


def debug_link_failures(objdump, shipped, debug_file):
    """The shipped library: no debug section, a debug link naming the debug file with its CRC-32."""
    failures = []
    sections = section_names(objdump, shipped)
    debug = [n for n in sections if n.startswith((".debug", ".zdebug"))]
    if debug:
        failures.append(f"the shipped plug-in keeps debug sections: {debug}")
    if ".gnu_debuglink" not in sections:
        return failures + ["the shipped plug-in has no debug link"]
    link = section_bytes(objdump, shipped, ".gnu_debuglink")
    name = link.split(b"\0", 1)[0].decode("ascii", "replace")
    offset = (len(name) + 1 + 3) // 4 * 4
    crc = int.from_bytes(link[offset:offset + 4], "little") if len(link) >= offset + 4 else None
    if name != Path(debug_file).name:
        failures.append(f"the debug link names {name!r}, not {Path(debug_file).name!r}")
    data = Path(debug_file).read_bytes()
    if crc != zlib.crc32(data):
        failures.append(f"the debug link's checksum {crc} does not match the debug file")
    if not any(n.startswith(".debug_info") for n in section_names(objdump, debug_file)):
        failures.append("the debug file holds no debug information")
    return failures


def host_function_names():
    text = (Path(__file__).resolve().parents[2] / "plugin/viewer/viewer_functions.def.h").read_text()
    return set(re.findall(r"^\s+[FC]\([^,]+, (\w+),", text, re.M))

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--objdump", required=True)
    ap.add_argument("--dll", required=True)
    ap.add_argument("--host", required=True)
    ap.add_argument("--shipped", required=True, help="the plug-in in the viewer folder")
    ap.add_argument("--debug-file", required=True, help="its separate debug information")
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
    shipped = exported_names(args.objdump, args.shipped)
    if shipped != dll:
        failures.append(f"the shipped plug-in's exports differ from the built one's: {sorted(shipped ^ dll)}")
    failures += debug_link_failures(args.objdump, args.shipped, args.debug_file)

    for f in failures:
        print("FAIL:", f)
    print("exports and shipped plug-in: ok" if not failures else "exports and shipped plug-in: failed")
    return 1 if failures else 0

if __name__ == "__main__":
    sys.exit(main())

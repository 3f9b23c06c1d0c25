#!/usr/bin/env python3
"""The library's XML writer and reader against Python's xml.etree on the same documents of 10 MB
and 100 MB: times, their ratio, and peak memory. Run by hand:
    python3 bench/xml_bench.py --wine scripts/wine-exec.sh --exe build/win64/bench/bench_xml.exe
"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET


def run(cmd):
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=3600)
    if out.returncode != 0:
        sys.exit(f"{cmd} failed: {out.returncode} {out.stderr}")
    f = out.stdout.split()
    return float(f[1]), int(f[3]), int(f[5])


def python_side(what, path):
    """Runs one Python step in a child process, so that its peak memory is its own."""
    code = {
        "parse": f"import xml.etree.ElementTree as ET,time;s=time.perf_counter();r=ET.parse({path!r}).getroot();"
                 f"print(time.perf_counter()-s, sum(1 for _ in r.iter()))",
        "write": f"import xml.etree.ElementTree as ET,time;r=ET.parse({path!r}).getroot();s=time.perf_counter();"
                 f"ET.ElementTree(r).write({path!r}+'.py.xml',encoding='utf-8');print(time.perf_counter()-s, 0)",
    }[what]
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=3600)
    if out.returncode != 0:
        sys.exit(out.stderr)
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    secs, nodes = out.stdout.split()
    return float(secs), int(nodes), max(peak, before) * 1024


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--wine", required=True)
    ap.add_argument("--exe", required=True)
    ap.add_argument("--sizes", default="10,100")
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        for mb in [int(s) for s in args.sizes.split(",")]:
            path = os.path.join(folder, f"doc{mb}.xml")
            w_secs, w_nodes, w_peak = run([args.wine, args.exe, "write", path, str(mb)])
            size = os.path.getsize(path)
            r_secs, r_nodes, r_peak = run([args.wine, args.exe, "read", path])
            p_secs, p_nodes, p_peak = python_side("parse", path)
            pw_secs, _, pw_peak = python_side("write", path)
            print(f"{size / 1e6:.1f} MB, {r_nodes} nodes (Python: {p_nodes} elements)")
            print(f"  write: library {w_secs:.2f} s, peak {w_peak / 1e6:.0f} MB; "
                  f"xml.etree {pw_secs:.2f} s (peak incl. its parse {pw_peak / 1e6:.0f} MB); ratio {w_secs / pw_secs:.2f}")
            print(f"  read:  library {r_secs:.2f} s, {size / 1e6 / r_secs:.1f} MB/s, peak {r_peak / 1e6:.0f} MB "
                  f"({r_peak / size:.2f}x the file); "
                  f"xml.etree {p_secs:.2f} s, peak {p_peak / 1e6:.0f} MB; ratio {r_secs / p_secs:.2f}")


if __name__ == "__main__":
    main()

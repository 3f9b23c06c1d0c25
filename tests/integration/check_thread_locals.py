#!/usr/bin/env python3
"""The plug-in registers no destructors of thread_local objects. With this toolchain a thread's
thread_local storage is freed before such destructors run at the thread's end, so each one
writes into freed memory; the plug-in's progress threads end after every transfer, and the heap
corruption showed later, anywhere in the host. Read from the file's symbols with nm."""
import argparse
import subprocess
import sys


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nm", required=True)
    ap.add_argument("binaries", nargs="+")
    args = ap.parse_args()
    failed = 0
    for path in args.binaries:
        symbols = subprocess.run([args.nm, path], check=True, capture_output=True, text=True).stdout
        if "cxa_thread_atexit" in symbols:
            print(f"FAIL: {path} registers thread_local destructors (__cxa_thread_atexit is linked in)")
            failed += 1
    print(f"{len(args.binaries) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

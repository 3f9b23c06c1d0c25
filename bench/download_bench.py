#!/usr/bin/env python3
"""Download benchmark: the platform client downloads a large file (1 GiB by default) from the mock
platform, and curl fetches the same file from the same mock in the same run.

    bench/download_bench.py --exe build/<dir>/bench/bench_download.exe [--size BYTES] [--delivery direct|inline]

The document is served from its direct download address (or as the document's own body with
--delivery inline). Prints the client's peak memory (working set and private bytes as Windows
counts them, and the resident set of the Wine process as Linux counts it; all must stay below
100 MB: the body is streamed to disk, never held whole) and the two throughputs with their ratio.
Checks the saved file's SHA-256 against the mock's. Exit code 1 when the download failed, the file
differs or the peak reached the limit. Needs a display for Wine (DISPLAY) like the tests.
"""
import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "platform"))
from mock_control import MockPlatform  # noqa: E402

LIMIT = 100 * 1000 * 1000
NAME = "bench_download_model.ifc"


def seed(size, delivery):
    return {"users": [{"id": 7, "email": "anna.nowak@example.com", "name": "Anna", "lastname": "Nowak"}],
            "projects": [{"id": 101, "name": "Office Building", "owner": 7}],
            "contributions": [{"id": 900, "project_id": 101, "name": "Big", "description": "benchmark",
                               "documents": [{"id": 9900, "filename": NAME, "delivery": delivery,
                                              "generated_size": size}]}]}


def peak_resident(name):
    """The largest VmHWM (bytes) of the processes whose command line names `name`."""
    peak = 0
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            if name.encode() not in (entry / "cmdline").read_bytes():
                continue
            found = re.search(r"^VmHWM:\s+(\d+) kB", (entry / "status").read_text(), re.M)
        except OSError:
            continue
        if found:
            peak = max(peak, int(found.group(1)) * 1024)
    return peak


def run_watched(command, env, timeout):
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    name = Path(command[1]).name
    peak = 0
    deadline = time.monotonic() + timeout
    while process.poll() is None:
        if time.monotonic() > deadline:
            process.kill()
            break
        peak = max(peak, peak_resident(name))
        time.sleep(0.1)
    out, err = process.communicate()
    return subprocess.CompletedProcess(command, process.returncode, out, err), peak


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(4 * 1024 * 1024), b""):
            digest.update(block)
    return digest.hexdigest()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", required=True, help="bench_download.exe of a 64-bit build")
    ap.add_argument("--size", type=int, default=1024 * 1024 * 1024)
    ap.add_argument("--delivery", choices=("direct", "inline"), default="direct")
    args = ap.parse_args()

    folder = Path(tempfile.mkdtemp(prefix="download-bench-"))
    try:
        with MockPlatform(seed=seed(args.size, args.delivery), lifetime=3600) as mock:
            token = mock.open_session(7)
            windows_folder = "Z:" + str(folder.resolve()).replace("/", "\\") + "\\"
            done, resident = run_watched([str(ROOT / "scripts" / "wine-exec.sh"), args.exe, token, "900", NAME,
                                          windows_folder], {**os.environ, **mock.env()}, 1800)
            print(done.stdout, end="")
            print(done.stderr, end="", file=sys.stderr)
            values = dict(re.findall(r"^(\w+)=([\d.]+)\s*$", done.stdout, re.M))
            saved = folder / NAME
            if done.returncode != 0 or "download_seconds" not in values or not saved.exists():
                print("the client's download failed")
                return 1
            served = mock.state()["documents"]["9900"]["sha256"]
            if saved.stat().st_size != args.size or sha256(saved) != served:
                print("the saved file differs from the served one")
                return 1
            saved.unlink()
            ours = float(values["download_seconds"])

            address = mock.origin + ("/direct/9900" if args.delivery == "direct" else
                                     "/v1/ORVANTA/documents/9900?lang_interface=en")
            start = time.perf_counter()
            subprocess.run(["curl", "-sS", "--fail", "-o", str(folder / "curl.bin"), "-H",
                            "Authorization: Bearer " + token, address], check=True, timeout=1800)
            theirs = time.perf_counter() - start

        peak = max(int(values["peak_working_set_bytes"]), int(values["peak_private_bytes"]), resident)
        rate = lambda seconds: args.size / (1024 * 1024) / seconds
        print(f"file: {args.size} bytes ({args.delivery}), saved intact (SHA-256 {served[:16]}...)")
        print(f"client: {ours:.2f} s, {rate(ours):.1f} MiB/s (the whole download: contribution, document"
              + (", direct address)" if args.delivery == "direct" else ")"))
        print(f"curl:   {theirs:.2f} s, {rate(theirs):.1f} MiB/s (the file alone, to disk)")
        print(f"throughput ratio client/curl: {theirs / ours:.2f}")
        print(f"peak resident set of the client's process as Linux counts it (VmHWM): {resident / 1e6:.1f} MB")
        print(f"peak memory of the client: {peak / 1e6:.1f} MB (limit {LIMIT / 1e6:.0f} MB): "
              + ("within" if peak < LIMIT else "OVER THE LIMIT"))
        return 0 if peak < LIMIT else 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Upload benchmark: the platform client uploads a large file (1 GiB by default) to the mock
platform, and curl posts the same file to the same upload endpoint in the same run.

    bench/upload_bench.py --exe build/<dir>/bench/bench_upload.exe [--size BYTES] [--folder DIR]

Prints the client's peak memory (working set and private bytes, which must stay below 100 MB: the
file is streamed from disk as the request body, never held whole) and the two throughputs with
their ratio. Exit code 1 when the upload failed or the peak reached the limit. Needs a display for
Wine (DISPLAY) like the tests; the file is made in --folder (the system's temporary folder by
default) and removed afterwards.
"""
import argparse
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "platform"))
from mock_control import MockPlatform  # noqa: E402

LIMIT = 100 * 1000 * 1000
SEED = {"users": [{"id": 7, "email": "anna.nowak@example.com", "name": "Anna", "lastname": "Nowak"}],
        "projects": [{"id": 101, "name": "Office Building", "owner": 7}], "contributions": []}


def make_file(path, size):
    """`size` bytes that do not repeat within a block, and their SHA-256."""
    digest = hashlib.sha256()
    block = os.urandom(4 * 1024 * 1024)
    with open(path, "wb") as out:
        left = size
        while left > 0:
            piece = block[:min(left, len(block))]
            out.write(piece)
            digest.update(piece)
            left -= len(piece)
    return digest.hexdigest()


def linux_peak_resident(name):
    """The largest VmHWM (peak resident set, bytes) of the processes whose command line names
    `name`: the Wine process's own count, beside what the program reports through Windows."""
    peak = 0
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            if name.encode() not in (entry / "cmdline").read_bytes():
                continue
            status = (entry / "status").read_text()
        except OSError:
            continue
        found = re.search(r"^VmHWM:\s+(\d+) kB", status, re.M)
        if found:
            peak = max(peak, int(found.group(1)) * 1024)
    return peak


def run_watched(command, env, timeout):
    """Runs the command, sampling its peak resident set every 0.1 s; (completed, peak bytes)."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    name = Path(command[1]).name
    peak = 0
    deadline = time.monotonic() + timeout
    while process.poll() is None:
        if time.monotonic() > deadline:
            process.kill()
            break
        peak = max(peak, linux_peak_resident(name))
        time.sleep(0.1)
    out, err = process.communicate()
    return subprocess.CompletedProcess(command, process.returncode, out, err), peak


def uploaded_documents(mock):
    """(size, sha256) of every document body that a closed container delivered."""
    state = mock.state()
    found = []
    for contribution in state["contributions"]:
        for document in contribution.get("documents", []):
            body = state.get("documents", {}).get(str(document["id"]))
            if body:
                found.append((body.get("size"), body.get("sha256")))
    return found


def curl_upload(mock, token, path):
    """Creates a contribution, then curl posts the file into its container (streamed, no
    "Expect: 100-continue" round trip). Returns the seconds that curl took."""
    status, _, body = mock.fetch("POST", "/v1/ORVANTA/contributions",
                                 json.dumps({"project_id": "101", "name": "curl.ifc", "description": "curl",
                                             "documents": [{"name": "curl.ifc"}]}).encode(),
                                 {"Authorization": "Bearer " + token, "Content-Type": "application/json"})
    if status != 200:
        raise RuntimeError(f"contribution for curl: {status} {body!r}")
    container = re.search(r"container=([^&]+)", json.loads(body)["url"]).group(1)
    address = f"{mock.upload_url}?container={container}&document_index=0&endpoint=false&remove=false"
    start = time.perf_counter()
    subprocess.run(["curl", "-sS", "--fail", "-o", os.devnull, "-X", "POST", "-T", str(path), "-H", "Expect:",
                    "-H", "Content-Type: application/octet-stream", "-H", "Authorization: Bearer " + token, address],
                   check=True, timeout=1200)
    elapsed = time.perf_counter() - start
    mock.fetch("POST", f"/apiupload.asp?container={container}&document_index=0&endpoint=true&remove=false", b"",
               {"Authorization": "Bearer " + token})
    return elapsed


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", required=True, help="bench_upload.exe of a 64-bit build")
    ap.add_argument("--size", type=int, default=1024 * 1024 * 1024)
    ap.add_argument("--folder", default=tempfile.gettempdir())
    args = ap.parse_args()

    path = Path(args.folder) / "bench_upload_model.ifc"
    print(f"making {args.size} bytes in {path} ...", flush=True)
    sha = make_file(path, args.size)
    try:
        with MockPlatform(seed=SEED, lifetime=3600) as mock:
            token = mock.open_session(7)
            windows_path = "Z:" + str(path.resolve()).replace("/", "\\")
            done, resident = run_watched([str(ROOT / "scripts" / "wine-exec.sh"), args.exe, token, "101", windows_path],
                                         {**os.environ, **mock.env()}, 1800)
            print(done.stdout, end="")
            print(done.stderr, end="", file=sys.stderr)
            values = dict(re.findall(r"^(\w+)=([\d.]+)\s*$", done.stdout, re.M))
            if done.returncode != 0 or "upload_seconds" not in values:
                print("the client's upload failed")
                return 1
            ours = float(values["upload_seconds"])
            stored = uploaded_documents(mock)
            if (args.size, sha) not in stored:
                print("the platform did not receive the file intact")
                return 1
            theirs = curl_upload(mock, token, path)

        peak = max(int(values["after_peak_working_set_bytes"]), int(values["after_peak_private_bytes"]), resident)
        rate = lambda seconds: args.size / (1024 * 1024) / seconds
        print(f"file: {args.size} bytes, received intact (SHA-256 {sha[:16]}...)")
        print(f"client: {ours:.2f} s, {rate(ours):.1f} MiB/s (the whole upload: contribution, file, close)")
        print(f"curl:   {theirs:.2f} s, {rate(theirs):.1f} MiB/s (the file post alone)")
        print(f"throughput ratio client/curl: {theirs / ours:.2f}")
        print(f"peak resident set of the client's process as Linux counts it (VmHWM): {resident / 1e6:.1f} MB")
        print(f"peak memory of the client: {peak / 1e6:.1f} MB (limit {LIMIT / 1e6:.0f} MB): "
              + ("within" if peak < LIMIT else "OVER THE LIMIT"))
        return 0 if peak < LIMIT else 1
    finally:
        path.unlink(missing_ok=True)


if __name__ == "__main__":
    sys.exit(main())

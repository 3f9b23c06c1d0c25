#!/usr/bin/env python3
"""Upload benchmark, all in one run on the same file (1 GiB by default):

1. against a fast loopback receiver (bench/fast_receiver.py, which discards bodies as fast as the
   socket gives them): the HTTP layer the client sends with, curl, and a bare WinHTTP loop with
   64 KiB and 1 MiB writes (the floor that Wine's WinHTTP sets), in --pairs alternating rounds;
2. against the mock platform: the whole upload through the platform client, and curl posting the
   same file to the same endpoint.

    bench/upload_bench.py --exe build/<dir>/bench/bench_upload.exe [--size BYTES] [--pairs N] [--folder DIR]

Prints medians with min-max of the paired time ratios (x curl's time) and the peak memory of each
Wine run (working set, private bytes and Linux's VmHWM; the client's must stay below 64 MiB: the
file is streamed from disk as the request body, never held whole) and the machine's load. Exit
code 1 when an upload failed or the peak reached the limit. Needs a display for Wine (DISPLAY) like
the tests; the file is made in --folder (the system's temporary folder by default) and removed
afterwards.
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

sys.path.insert(0, str(ROOT / "bench"))
from fast_receiver import FastReceiver  # noqa: E402

LIMIT = 64 * 1024 * 1024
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


def median(values):
    v = sorted(values)
    return v[len(v) // 2] if len(v) % 2 else (v[len(v) // 2 - 1] + v[len(v) // 2]) / 2


def wine_upload(exe, arguments, env):
    """Runs bench_upload.exe; (seconds, peak bytes: the largest of what Windows and Linux count)."""
    done, resident = run_watched([str(ROOT / "scripts" / "wine-exec.sh"), exe, *arguments], env, 1800)
    values = dict(re.findall(r"^(\w+)=([\d.]+)\s*$", done.stdout, re.M))
    if done.returncode != 0 or "upload_seconds" not in values:
        print(done.stdout, end="")
        print(done.stderr, end="", file=sys.stderr)
        raise RuntimeError(f"{arguments[0]} failed: {done.returncode}")
    peak = max(int(values["after_peak_working_set_bytes"]), int(values["after_peak_private_bytes"]), resident)
    return float(values["upload_seconds"]), peak


def curl_post(url, path):
    start = time.perf_counter()
    subprocess.run(["curl", "-sS", "--fail", "-o", os.devnull, "-X", "POST", "-T", str(path), "-H", "Expect:",
                    "-H", "Content-Type: application/octet-stream", url], check=True, timeout=1200)
    return time.perf_counter() - start


def report(name, seconds, reference, size, peaks=None):
    ratios = [a / b for a, b in zip(seconds, reference)]
    line = (f"  {name:<28} {median(seconds):7.2f} s  {size / 1048576 / median(seconds):7.1f} MiB/s  "
            f"x curl {median(ratios):.2f} ({min(ratios):.2f}-{max(ratios):.2f})")
    if peaks:
        line += f"  peak {max(peaks) / 1048576:.1f} MiB"
    print(line)


def against_fast_receiver(exe, path, windows_path, size, pairs):
    runs = {"client": [], "curl": [], "bare64": [], "bare1m": []}
    peaks = {"client": [], "bare64": [], "bare1m": []}
    with FastReceiver() as receiver:
        steps = [("client", ["--post", receiver.url, windows_path]),
                 ("curl", None),
                 ("bare64", ["--winhttp", receiver.url, windows_path, "65536"]),
                 ("bare1m", ["--winhttp", receiver.url, windows_path, "1048576"])]
        for i in range(pairs):
            # Each round in another order, so that no side always follows the same one.
            order = steps[i % len(steps):] + steps[:i % len(steps)]
            for name, arguments in order:
                if arguments is None:
                    runs[name].append(curl_post(receiver.url, path))
                else:
                    seconds, peak = wine_upload(exe, arguments, dict(os.environ))
                    runs[name].append(seconds)
                    peaks[name].append(peak)
        if receiver.received.count(size) != len(receiver.received) or len(receiver.received) != 4 * pairs:
            raise RuntimeError(f"the receiver got bodies of {sorted(set(receiver.received))} bytes")
    print(f"fast loopback receiver, {pairs} rounds (medians; x curl: the paired time ratios):")
    report("curl", runs["curl"], runs["curl"], size)
    report("client's HTTP layer", runs["client"], runs["curl"], size, peaks["client"])
    report("bare WinHTTP, 64 KiB writes", runs["bare64"], runs["curl"], size, peaks["bare64"])
    report("bare WinHTTP, 1 MiB writes", runs["bare1m"], runs["curl"], size, peaks["bare1m"])
    return max(peaks["client"])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", required=True, help="bench_upload.exe of a 64-bit build")
    ap.add_argument("--size", type=int, default=1024 * 1024 * 1024)
    ap.add_argument("--pairs", type=int, default=5)
    ap.add_argument("--folder", default=tempfile.gettempdir())
    args = ap.parse_args()

    path = Path(args.folder) / "bench_upload_model.ifc"
    print(f"making {args.size} bytes in {path} ...", flush=True)
    sha = make_file(path, args.size)
    windows_path = "Z:" + str(path.resolve()).replace("/", "\\")
    print(f"load average before: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores", flush=True)
    try:
        fast_peak = against_fast_receiver(args.exe, path, windows_path, args.size, args.pairs)

        with MockPlatform(seed=SEED, lifetime=3600) as mock:
            token = mock.open_session(7)
            ours, peak = wine_upload(args.exe, [token, "101", windows_path], {**os.environ, **mock.env()})
            stored = uploaded_documents(mock)
            if (args.size, sha) not in stored:
                print("the platform did not receive the file intact")
                return 1
            theirs = curl_upload(mock, token, path)
        print("mock platform (one round):")
        report("curl (the file post alone)", [theirs], [theirs], args.size)
        report("client (contribution, file, close)", [ours], [theirs], args.size, [peak])
        print(f"file: {args.size} bytes, received intact by the mock (SHA-256 {sha[:16]}...)")
        print(f"load average after: {os.getloadavg()[0]:.1f}")
        worst = max(peak, fast_peak)
        print(f"peak memory of the client: {worst / 1048576:.1f} MiB (limit {LIMIT / 1048576:.0f} MiB): "
              + ("within" if worst < LIMIT else "OVER THE LIMIT"))
        return 0 if worst < LIMIT else 1
    finally:
        path.unlink(missing_ok=True)


if __name__ == "__main__":
    sys.exit(main())

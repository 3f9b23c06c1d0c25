#!/usr/bin/env python3
"""Runs a command (a test executable under Wine, say) with the mock platform running beside it.

    with_mock_platform.py [--tls] [--trust-ca] [--seed FILE] -- COMMAND [ARGS...]

The command finds the mock through ORVANTA_API_URL, ORVANTA_UPLOAD_URL (what the plug-in reads) and
ORVANTA_MOCK_URL (the origin of the control interface, /__control/...). With --tls the mock serves
HTTPS with a certificate of a CA made for this run (its file in ORVANTA_TEST_CA); --trust-ca also
adds that CA to the system's trust store for the run, so that Wine's WinHTTP trusts it, and takes
it out again afterwards (root only: otherwise the run is skipped with exit code 77). The exit code
is the command's.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import test_ca  # noqa: E402
from mock_control import MockPlatform  # noqa: E402

# The exit code of a run that cannot happen here (ctest's SKIP_RETURN_CODE).
SKIPPED = 77


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tls", action="store_true")
    ap.add_argument("--trust-ca", action="store_true")
    ap.add_argument("--seed")
    ap.add_argument("--timeout", type=float, default=600, help="the command's time limit in seconds")
    ap.add_argument("command", nargs=argparse.REMAINDER)
    args = ap.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        ap.error("no command")
    if args.trust_ca and os.geteuid() != 0:
        print("with_mock_platform: --trust-ca changes the system's trust store and needs root", file=sys.stderr)
        return SKIPPED
    seed = json.loads(Path(args.seed).read_text(encoding="utf-8")) if args.seed else None
    with tempfile.TemporaryDirectory(prefix="mock-platform-") as folder:
        with MockPlatform(tls_dir=folder if args.tls else None, seed=seed) as mock:
            trusted = test_ca.install(mock.tls["ca_crt"]) if args.tls and args.trust_ca else None
            try:
                done = subprocess.run(command, env={**os.environ, **mock.env()}, timeout=args.timeout)
                return done.returncode
            except subprocess.TimeoutExpired:
                print(f"with_mock_platform: the command did not end within {args.timeout} s", file=sys.stderr)
                return 1
            finally:
                if trusted:
                    test_ca.remove(trusted)


if __name__ == "__main__":
    sys.exit(main())

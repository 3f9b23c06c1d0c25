#!/usr/bin/env python3
"""The first login step's request body as the mock platform received it, checked byte for byte and
parsed with Python's json: runs the test executable's "r1_body" suite against a mock of its own.

    login_body_check.py --wine scripts/wine-exec.sh --exe platform_client_test.exe
"""
import argparse
import base64
import json
import os
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tests" / "platform"))
sys.path.insert(0, str(ROOT / "tests" / "support"))
from mock_control import MockPlatform  # noqa: E402
from viewer_run import Checks  # noqa: E402

SCOPES = ["DATA_USER_READ", "PROJECTS_USER_READ", "PROJECTS_USER_WRITE", "CONTRIBUTIONS_USER_READ",
          "CONTRIBUTIONS_USER_WRITE"]
# What the suite sends: credentials with a double quote and a backslash, then empty ones.
EXPECTED = [("417:AB\"C\\D", "s\"e\\c"), ("", "")]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--wine", required=True)
    ap.add_argument("--exe", required=True)
    args = ap.parse_args()
    t = Checks()
    with MockPlatform() as mock:
        run = subprocess.run([args.wine, args.exe, "-ts=r1_body"], env={**os.environ, **mock.env()},
                             capture_output=True, text=True, timeout=120)
        t.check("the suite ran", run.returncode == 0, run.stdout + run.stderr)
        logins = [r for r in mock.requests() if r["path"] == "/v1/ORVANTA/LOGIN"]
        t.check("two first login steps", len(logins) == 2, logins)
        for request, (client_id, secret) in zip(logins, EXPECTED):
            body = base64.b64decode(request["body_base64"])
            expected = {"client_id": client_id, "client_secret": secret, "scope": SCOPES}
            t.check("the body parses as JSON with the three members in order",
                    list(json.loads(body.decode("ascii")).items()) == list(expected.items()), body)
            t.check("the body is compact, byte for byte",
                    body == json.dumps(expected, separators=(",", ":")).encode("ascii"), body)
            t.check("the query", request["query"] == "lang_interface=en", request["query"])
    return t.finish()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The browser step of the login, end to end under Wine: an address handed to ShellExecuteW reaches
the browser stand-in whole, the stand-in fetches it, and the mock platform's temporary session is
then authorised, so that the second login step succeeds. Needs browser_install.py to have named
the stand-in in the test prefix (the ctest fixture does).

    browser_standin_test.py --wine scripts/wine-exec.sh --shell-open shell_open.exe
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.request
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "platform"))
sys.path.insert(0, str(HERE.parent))
from mock_control import MockPlatform  # noqa: E402
from viewer_run import Checks  # noqa: E402

LOGIN_BODY = b'{"client_id":"c","client_secret":"s","scope":["DATA_USER_READ"]}'


def wait_for_lines(path, count, timeout=60):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if path.exists():
            lines = path.read_text(encoding="utf-8").splitlines()
            if len(lines) >= count:
                return [json.loads(line) for line in lines]
        time.sleep(0.2)
    return [json.loads(line) for line in path.read_text(encoding="utf-8").splitlines()] if path.exists() else []


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--wine", required=True)
    ap.add_argument("--shell-open", required=True)
    args = ap.parse_args()
    t = Checks()
    with tempfile.TemporaryDirectory(prefix="browser-") as folder, MockPlatform() as mock:
        record = Path(folder) / "record.jsonl"
        env = {**os.environ, "ORVANTA_BROWSER_RECORD": str(record)}
        login = urllib.request.Request(mock.api_url + "/LOGIN?lang_interface=en", data=LOGIN_BODY, method="POST")
        with urllib.request.urlopen(login, timeout=10) as reply:
            first = json.loads(reply.read())
        url = first["url"] + "&note=a&b"

        opened = subprocess.run([args.wine, args.shell_open, url], env=env, capture_output=True, text=True,
                                timeout=120)
        t.check("ShellExecuteW answers above 32", opened.returncode == 0 and int(opened.stdout.split()[0]) > 32,
                opened.stdout + opened.stderr)
        lines = wait_for_lines(record, 1)
        t.check("the stand-in receives the address whole and fetches it",
                lines[:1] == [{"url": url, "status": 200, "error": None}], lines)
        visits = [r for r in mock.requests() if r["path"] == "/authorize"]
        t.check("the mock platform saw the page visited", [v["query"] for v in visits] == [url.split("?", 1)[1]],
                visits)
        second = f"{mock.api_url}/LOGIN/{first['session_temp']}?security_id={first['security_id']}&lang_interface=en"
        with urllib.request.urlopen(second, timeout=10) as reply:
            token = json.loads(reply.read())
        t.check("the visit authorised the login", token.get("status") == "OK" and token.get("session_id"), token)
    return t.finish()


if __name__ == "__main__":
    sys.exit(main())

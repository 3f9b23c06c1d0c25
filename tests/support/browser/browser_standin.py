#!/usr/bin/python3
"""The user's web browser in the tests. Wine's shell runs it with the address that ShellExecuteW was
asked to open once browser_install.py has named it in the registry (WineBrowser\\Browsers). It
fetches the address, as a browser showing the page would (on the mock platform's authorisation
page that signs the user in), then appends one JSON line to the record file:
    {"url": <the address as received>, "status": <HTTP status or null>, "error": <text or null>}
The record file is $ORVANTA_BROWSER_RECORD, else orvanta-browser-record.jsonl in the temporary
folder. For an https address the CA in $ORVANTA_TEST_CA is trusted besides the system's.
"""
import json
import os
import ssl
import sys
import tempfile
import urllib.error
import urllib.request

FETCH_TIMEOUT = 20


def record_path():
    return os.environ.get("ORVANTA_BROWSER_RECORD") or os.path.join(tempfile.gettempdir(),
                                                                   "orvanta-browser-record.jsonl")


def fetch(url):
    if not url.startswith(("http://", "https://")):
        return None, "not an http address"
    context = ssl.create_default_context()
    if os.environ.get("ORVANTA_TEST_CA"):
        context.load_verify_locations(os.environ["ORVANTA_TEST_CA"])
    try:
        with urllib.request.urlopen(url, timeout=FETCH_TIMEOUT, context=context) as reply:
            reply.read()
            return reply.status, None
    except urllib.error.HTTPError as e:
        return e.code, None
    except (OSError, ValueError) as e:
        return None, str(e)


def main():
    url = sys.argv[1] if len(sys.argv) > 1 else ""
    status, error = fetch(url)
    line = json.dumps({"url": url, "status": status, "error": error}) + "\n"
    with open(record_path(), "a", encoding="utf-8") as record:
        record.write(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())

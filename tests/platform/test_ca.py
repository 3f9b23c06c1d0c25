#!/usr/bin/env python3
"""A certificate authority made for one test run with the openssl command line, and a server
certificate for 127.0.0.1 and localhost that it signs, so that the mock platform can serve HTTPS.

    python3 test_ca.py make DIR         writes ca.crt, ca.key, server.crt, server.key into DIR
    python3 test_ca.py install CA_CRT   adds the CA to the system's trust store (root; Wine's
                                        WinHTTP then trusts the mock's certificate)
    python3 test_ca.py remove           takes every CA that install added out of it again
"""
import contextlib
import fcntl
import subprocess
import sys
import time
from pathlib import Path

STORE = Path("/usr/local/share/ca-certificates")
PREFIX = "orvanta-test-ca-"
# The store is the machine's: ctest's lock keeps the tests of one run apart, this file keeps two runs
# (two checkouts, two CI jobs on one machine) from rebuilding it at the same time.
STORE_LOCK = Path("/tmp/orvanta-trust-store.lock")
LOCK_SECONDS = 300


@contextlib.contextmanager
def _store_locked():
    with open(STORE_LOCK, "a") as lock:
        deadline = time.monotonic() + LOCK_SECONDS
        while True:
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                break
            except BlockingIOError:
                if time.monotonic() > deadline:
                    raise TimeoutError(f"the trust store stayed locked ({STORE_LOCK}) for {LOCK_SECONDS} s")
                time.sleep(0.2)
        try:
            yield
        finally:
            fcntl.flock(lock, fcntl.LOCK_UN)


def _openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, capture_output=True, timeout=60)


def make(directory, name="Orvanta Test CA"):
    """Makes the CA and the server certificate in `directory`; answers their paths."""
    d = Path(directory)
    d.mkdir(parents=True, exist_ok=True)
    _openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.crt", "-days", "2",
             "-subj", f"/CN={name}", "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=d)
    (d / "server.ext").write_text("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\n"
                                  "extendedKeyUsage=serverAuth\nsubjectAltName=IP:127.0.0.1,DNS:127.0.0.1,DNS:localhost\n")
    _openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr",
             "-subj", "/CN=127.0.0.1", cwd=d)
    _openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key", "-CAcreateserial",
             "-out", "server.crt", "-days", "2", "-extfile", "server.ext", cwd=d)
    return {"ca_crt": d / "ca.crt", "ca_key": d / "ca.key", "cert": d / "server.crt", "key": d / "server.key"}


def install(ca_crt):
    """Adds the CA to the system's trust store; answers the file it placed there."""
    target = STORE / f"{PREFIX}{Path(ca_crt).resolve().parent.name}.crt"
    with _store_locked():
        STORE.mkdir(parents=True, exist_ok=True)
        target.write_bytes(Path(ca_crt).read_bytes())
        subprocess.run(["update-ca-certificates"], check=True, capture_output=True, timeout=120)
    return target


def remove(target=None):
    """Takes the CA placed by install (every one of them when no file is named) out of the store."""
    with _store_locked():
        for path in [Path(target)] if target else STORE.glob(PREFIX + "*.crt"):
            path.unlink(missing_ok=True)
        subprocess.run(["update-ca-certificates"], check=True, capture_output=True, timeout=120)


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "make" and len(sys.argv) == 3:
        print("\n".join(f"{k} {v}" for k, v in make(sys.argv[2]).items()))
    elif command == "install" and len(sys.argv) == 3:
        print(install(sys.argv[2]))
    elif command == "remove":
        remove(sys.argv[2] if len(sys.argv) > 2 else None)
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)

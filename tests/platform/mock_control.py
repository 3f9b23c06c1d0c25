"""Starts the mock platform for a Python test, talks to its control interface and stops it.

    with MockPlatform() as mock:              # plain HTTP; MockPlatform(tls_dir=...) for HTTPS
        env = {**os.environ, **mock.env()}    # ORVANTA_API_URL, ORVANTA_UPLOAD_URL, ORVANTA_MOCK_URL
        mock.fault(path="/v1/ORVANTA/SESSION", status=500, body="")
        ...
        mock.requests()                       # what the platform received

Every wait is bounded: the start, each control request and the stop.
"""
import json
import ssl
import subprocess
import sys
import tempfile
import threading
import urllib.error
import urllib.request
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import test_ca  # noqa: E402


class MockPlatform:
    def __init__(self, tls_dir=None, seed=None, start_timeout=20, lifetime=1800):
        """With `tls_dir` the mock serves HTTPS with a certificate of a test CA made there."""
        self.tls = test_ca.make(tls_dir) if tls_dir else None
        command = [sys.executable, str(HERE / "mock_platform.py"), "--port", "0", "--stop-on-stdin-eof",
                   "--lifetime", str(lifetime)]
        if self.tls:
            command += ["--tls-cert", str(self.tls["cert"]), "--tls-key", str(self.tls["key"])]
        self._seed_file = None
        if seed is not None:
            with tempfile.NamedTemporaryFile("w", suffix=".json", prefix="mock-seed-", delete=False,
                                             encoding="utf-8") as seed_file:
                json.dump(seed, seed_file)
            self._seed_file = Path(seed_file.name)
            command += ["--seed", str(self._seed_file)]
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        first_line = []
        reader = threading.Thread(target=lambda: first_line.append(self.process.stdout.readline()), daemon=True)
        reader.start()
        reader.join(start_timeout)
        if not first_line or not first_line[0].startswith("listening "):
            self.stop()
            raise RuntimeError(f"the mock platform did not start: {first_line}")
        self.port = int(first_line[0].split()[1])
        scheme = "https" if self.tls else "http"
        self.origin = f"{scheme}://127.0.0.1:{self.port}"
        self.api_url = self.origin + "/v1/ORVANTA"
        self.upload_url = self.origin + "/apiupload.asp"
        self.ssl_context = ssl.create_default_context(cafile=str(self.tls["ca_crt"])) if self.tls else None

    def env(self):
        values = {"ORVANTA_API_URL": self.api_url, "ORVANTA_UPLOAD_URL": self.upload_url,
                  "ORVANTA_MOCK_URL": self.origin}
        if self.tls:
            values["ORVANTA_TEST_CA"] = str(self.tls["ca_crt"])
        return values

    # ---- talking to it ---------------------------------------------------------------

    def fetch(self, method, path, body=None, headers=None, timeout=30):
        """A raw request: (status, headers, body bytes); HTTP errors are answers too."""
        request = urllib.request.Request(self.origin + path, data=body, method=method, headers=headers or {})
        try:
            with urllib.request.urlopen(request, timeout=timeout, context=self.ssl_context) as reply:
                return reply.status, reply.headers, reply.read()
        except urllib.error.HTTPError as e:
            return e.code, e.headers, e.read()

    def control(self, method, name, payload=None):
        body = json.dumps(payload).encode("utf-8") if payload is not None else None
        status, _, data = self.fetch(method, "/__control/" + name, body,
                                     {"Content-Type": "application/json"} if body else None)
        value = json.loads(data.decode("utf-8"))
        if status != 200:
            raise RuntimeError(f"control {name}: {status} {value}")
        return value

    def reset(self, seed=None):
        return self.control("POST", "reset", seed)

    def seed(self, data):
        return self.control("POST", "seed", data)

    def state(self):
        return self.control("GET", "state")

    def requests(self, since=0):
        return self.control("GET", f"requests?since={since}")["requests"]

    def clear_requests(self):
        return self.control("POST", "requests/clear")

    def fault(self, **spec):
        return self.control("POST", "faults", spec)

    def clear_faults(self):
        return self.control("POST", "faults/clear")

    def open_session(self, user_id):
        return self.control("POST", "session", {"user_id": user_id})["session_id"]

    def authorise(self, session_temp, user_id=None):
        return self.control("POST", "authorize", {"session_temp": session_temp, "user_id": user_id})

    # ---- stopping --------------------------------------------------------------------

    def stop(self, timeout=10):
        if self.process.poll() is None:
            try:
                self.process.stdin.close()
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout)
        if self.process.stdout:
            self.process.stdout.close()
        if self._seed_file:
            self._seed_file.unlink(missing_ok=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

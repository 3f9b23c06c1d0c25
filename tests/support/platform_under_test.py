"""The mock platform an end-to-end test runs under: tests/platform/with_mock_platform.py starts it
and names its address in ORVANTA_MOCK_URL. Every request has a bound."""
import json
import os
import urllib.request

MOCK = os.environ.get("ORVANTA_MOCK_URL", "")


def control(method, name, payload=None):
    """A request to the mock's control interface; its JSON answer."""
    body = json.dumps(payload).encode("utf-8") if payload is not None else None
    request = urllib.request.Request(MOCK + "/__control/" + name, data=body, method=method,
                                     headers={"Content-Type": "application/json"} if body else {})
    with urllib.request.urlopen(request, timeout=30) as reply:
        return json.loads(reply.read().decode("utf-8"))


def recorded_requests():
    """Every request the platform has received since its record was last cleared."""
    return control("GET", "requests?since=0")["requests"]

#!/usr/bin/env python3
"""The mock platform itself: the login through the authorisation page, the request record, every
kind of injected fault, the data it serves, the upload and HTTPS with a test CA, so that the client's
tests can rely on it."""
import base64
import hashlib
import http.client
import json
import re
import socket
import ssl
import sys
import tempfile
import time
from pathlib import Path
from urllib.parse import urlsplit

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "support"))
from mock_control import MockPlatform  # noqa: E402
from platform_state import default_seed, generated_bytes  # noqa: E402
from viewer_run import Checks  # noqa: E402

API = "/v1/ORVANTA"
LOGIN_BODY = (b'{"client_id":"123:0F8FAD5B-D9CB-469F-A165-70867728950E",'
              b'"client_secret":"7C9E6679-7425-40DE-944B-E07FC1F90AE7",'
              b'"scope":["DATA_USER_READ","PROJECTS_USER_READ","PROJECTS_USER_WRITE",'
              b'"CONTRIBUTIONS_USER_READ","CONTRIBUTIONS_USER_WRITE"]}')


class Raw:
    """One request over a fresh connection, with the headers exactly as given."""

    def __init__(self, mock):
        self.mock = mock

    def __call__(self, method, target, body=None, headers=(), timeout=10):
        if self.mock.ssl_context:
            conn = http.client.HTTPSConnection("127.0.0.1", self.mock.port, timeout=timeout,
                                               context=self.mock.ssl_context)
        else:
            conn = http.client.HTTPConnection("127.0.0.1", self.mock.port, timeout=timeout)
        # The client sends its queries unencoded, blanks included: so does this one.
        conn._validate_path = lambda target: None
        try:
            conn.putrequest(method, target, skip_host=True, skip_accept_encoding=True)
            conn.putheader("Host", f"127.0.0.1:{self.mock.port}")
            for name, value in headers:
                conn.putheader(name, value)
            if body is not None:
                conn.putheader("Content-Length", str(len(body)))
            conn.endheaders(body)
            reply = conn.getresponse()
            return reply.status, reply.getheaders(), reply.read()
        finally:
            conn.close()


def login(raw):
    """R1, the browser's visit of the authorisation page, R2: the session token."""
    _, _, body = raw("POST", API + "/LOGIN?lang_interface=en", LOGIN_BODY, [("Content-Type", "application/json")])
    first = json.loads(body)
    page = urlsplit(first["url"])
    raw("GET", f"{page.path}?{page.query}")
    _, _, body = raw("GET", f"{API}/LOGIN/{first['session_temp']}?security_id={first['security_id']}&lang_interface=en")
    return json.loads(body)["session_id"]


def check_login(t, mock, raw):
    status, _, body = raw("POST", API + "/LOGIN?lang_interface=en", LOGIN_BODY,
                          [("Accept", "application/json"), ("Content-Type", "application/json")])
    first = json.loads(body)
    t.check("R1 answers OK with url, security_id and session_temp",
            status == 200 and list(first) == ["status", "url", "security_id", "session_temp"] and first["status"] == "OK",
            body)
    t.check("the authorisation page is an http address of the mock",
            first["url"].startswith(mock.origin + "/authorize?"), first["url"])
    second = f"{API}/LOGIN/{first['session_temp']}?security_id={first['security_id']}&lang_interface=en"
    _, _, body = raw("GET", second)
    t.check("R2 before the browser step is an error reply",
            json.loads(body)["status"] == "error" and json.loads(body)["error"]["code"] == 428, body)
    _, _, body = raw("GET", f"{API}/LOGIN/{first['session_temp']}?security_id=wrong&lang_interface=en")
    t.check("R2 with another security_id is refused", json.loads(body)["status"] == "error", body)

    status, headers, page = raw("GET", first["url"][len(mock.origin):])
    t.check("the authorisation page answers with a page", status == 200 and b"Access granted" in page, page)
    status, _, body = raw("GET", second)
    reply = json.loads(body)
    t.check("R2 after the browser step gives the session token",
            status == 200 and reply["status"] == "OK" and len(reply.get("session_id", "")) > 20, body)
    _, _, again = raw("GET", second)
    t.check("a temporary session is used once", json.loads(again)["status"] == "error", again)

    bearer = [("Authorization", "Bearer " + reply["session_id"])]
    _, _, body = raw("GET", API + "/SESSION?lang_interface=en", headers=bearer)
    record = json.loads(body)["record"]
    t.check("R3 gives the signed-in user's record with every key",
            list(record) == ["id", "email", "name", "lastname", "img", "city", "country", "country_name",
                             "biography", "website", "url"] and record["id"] == 7, record)
    status, _, body = raw("GET", API + "/SESSION?lang_interface=en", headers=[("Authorization", "Bearer nope")])
    t.check("an unknown bearer token is HTTP 401", status == 401, body)
    status, _, body = raw("GET", API + "/SESSION?lang_interface=en")
    t.check("no Authorization header is HTTP 401", status == 401, body)


def check_record(t, mock, raw):
    mock.clear_requests()
    raw("POST", API + "/LOGIN?lang_interface=en", LOGIN_BODY,
        [("Accept", "*/*"), ("Content-Type", "application/json"), ("X-Second", "b")])
    raw("GET", API + "/projects?search=a b&x=1&y=%41+", headers=[("Authorization", "Bearer t")])
    mock.control("GET", "info")
    requests = mock.requests()
    t.check("control requests are not recorded", len(requests) == 2, [r["target"] for r in requests])
    first, second = requests
    t.check("the body is recorded byte for byte", base64.b64decode(first["body_base64"]) == LOGIN_BODY
            and first["body_size"] == len(LOGIN_BODY)
            and first["body_sha256"] == hashlib.sha256(LOGIN_BODY).hexdigest(), first)
    t.check("headers are recorded in the order received",
            [h[0] for h in first["headers"]] == ["Host", "Accept", "Content-Type", "X-Second", "Content-Length"],
            first["headers"])
    t.check("method, path and raw query", (first["method"], first["path"], first["query"]) ==
            ("POST", API + "/LOGIN", "lang_interface=en"), first)
    t.check("the query is recorded raw, unencoded characters included",
            second["query"] == "search=a b&x=1&y=%41+", second["target"])
    t.check("requests are numbered", second["seq"] == first["seq"] + 1 and
            [r["seq"] for r in mock.requests(since=second["seq"])] == [second["seq"]], requests)


def check_faults(t, mock, raw, session):
    bearer = [("Authorization", "Bearer " + session)]
    path = API + "/SESSION"
    target = path + "?lang_interface=en"
    # Each row: the fault, then what the reply must show.
    cases = [
        ("status 201 with the platform's own body", {"status": 201},
         lambda s, h, b: s == 201 and json.loads(b)["status"] == "OK"),
        ("status 500 with an empty body", {"status": 500, "body": ""},
         lambda s, h, b: s == 500 and b == b""),
        ("error reply with a numeric code", {"error": {"message": "Session expired", "code": 401}},
         lambda s, h, b: s == 200 and b == b'{"status":"error","error":{"message":"Session expired","code":401}}'),
        ("error reply with a digit-string code", {"error": {"message": "Bad", "code": "0042"}},
         lambda s, h, b: b == b'{"status":"error","error":{"message":"Bad","code":"0042"}}'),
        ("a body that is not JSON", {"body": "<html>gateway</html>"},
         lambda s, h, b: s == 200 and b == b"<html>gateway</html>"),
        ("exact bytes", {"body_base64": base64.b64encode(b"\xff\x00{").decode()},
         lambda s, h, b: b == b"\xff\x00{"),
        ("a reply missing a member", {"omit": ["record"]},
         lambda s, h, b: json.loads(b) == {"status": "OK"}),
        ("a nested member missing", {"omit": ["record.email", "record.id"]},
         lambda s, h, b: "email" not in json.loads(b)["record"] and "id" not in json.loads(b)["record"]
         and json.loads(b)["record"]["name"] == "Anna"),
        ("a member of another kind", {"set": {"record": None, "status": "ok"}},
         lambda s, h, b: json.loads(b) == {"status": "ok", "record": None}),
        ("a number where text is expected", {"set": {"record.email": 5, "record.id": "0042"}},
         lambda s, h, b: json.loads(b)["record"]["email"] == 5 and json.loads(b)["record"]["id"] == "0042"),
        ("a whole JSON value", {"json": [1, 2]}, lambda s, h, b: b == b"[1,2]"),
        ("JSON null as the whole reply", {"json": None}, lambda s, h, b: b == b"null"),
        ("no Content-Length, chunked", {"framing": "chunked"},
         lambda s, h, b: "content-length" not in {k.lower() for k, _ in h}
         and dict((k.lower(), v) for k, v in h)["transfer-encoding"] == "chunked" and json.loads(b)["status"] == "OK"),
        ("no Content-Length, ended by closing", {"framing": "close"},
         lambda s, h, b: "content-length" not in {k.lower() for k, _ in h} and json.loads(b)["status"] == "OK"),
        ("an extra reply header", {"headers": {"X-Trace": "1"}},
         lambda s, h, b: ("X-Trace", "1") in h),
    ]
    for name, fault, expect in cases:
        mock.fault(path=path, **fault)
        status, headers, body = raw("GET", target, headers=bearer)
        ok = False
        try:
            ok = expect(status, headers, body)
        except (ValueError, KeyError, TypeError):
            pass
        t.check("fault: " + name, ok, f"{status} {headers} {body[:200]!r}")
        t.check("fault: " + name + " is used up", mock.control("GET", "faults")["faults"] == [])
    _, _, body = raw("GET", target, headers=bearer)
    t.check("after the faults the platform answers normally", json.loads(body)["record"]["id"] == 7, body)

    mock.fault(path=path, drop=True)
    try:
        raw("GET", target, headers=bearer)
        t.check("fault: a dropped connection gives no reply", False)
    except (http.client.HTTPException, ConnectionError):
        t.check("fault: a dropped connection gives no reply", True)

    mock.fault(path=path, truncate=10)
    try:
        raw("GET", target, headers=bearer)
        t.check("fault: a truncated body ends early", False)
    except http.client.IncompleteRead as e:
        t.check("fault: a truncated body ends early", len(e.partial) == 10, e.partial)

    mock.fault(path=path, slow={"chunk": 16, "interval": 0.05})
    started = time.monotonic()
    status, _, body = raw("GET", target, headers=bearer)
    t.check("fault: a slow body arrives whole, piece by piece",
            json.loads(body)["record"]["id"] == 7 and time.monotonic() - started >= 0.05 * (len(body) // 16 - 1), body)

    mock.fault(method="POST", path=path, status=503, times=2)
    status, _, _ = raw("GET", target, headers=bearer)
    t.check("a fault takes only its method", status == 200)
    mock.fault(path_prefix=API + "/contributions/", status=404, body="", times=2)
    results = [raw("GET", API + f"/contributions/{cid}?lang_interface=en", headers=bearer)[0] for cid in (501, 502, 501)]
    t.check("a fault takes as many requests as it says, then the platform answers", results == [404, 404, 200], results)
    mock.clear_faults()
    mock.fault(path_prefix=API + "/contributions/", query_contains="expand=files", status=404, body="")
    results = [raw("GET", API + f"/contributions/501?{query}", headers=bearer)[0]
               for query in ("expand=documents", "expand=documents&expand=files", "expand=files")]
    t.check("a fault with a query text takes only the requests whose query holds it", results == [200, 404, 200],
            results)
    mock.clear_faults()
    mock.fault(path=path, status=500, body="", times=0)
    results = [raw("GET", target, headers=bearer)[0] for _ in range(3)]
    mock.clear_faults()
    t.check("times 0 holds until cleared", results == [500, 500, 500] and raw("GET", target, headers=bearer)[0] == 200,
            results)
    entry = mock.requests()[-2]
    t.check("the record names the fault applied", entry["fault"] and entry["fault"]["status"] == 500, entry)
    try:
        mock.fault(path=path, drop=True, body="x")
        t.check("a fault with two replies is refused", False)
    except RuntimeError:
        t.check("a fault with two replies is refused", True)


def check_data(t, mock, raw, session):
    bearer = [("Authorization", "Bearer " + session)]

    def get(target):
        status, _, body = raw("GET", target, headers=bearer)
        return json.loads(body) if status == 200 else status

    listing = get(API + "/projects?offset=0&limit=10&sort_by=name&order_by=asc&expand=owner"
                        "&is_owner_entity=false&lang_interface=en")
    t.check("R4 lists the user's projects by name with owners",
            [p["name"] for p in listing["records"]] == ["Archive", "Bridge", "Office Building"]
            and listing["total"] == 3 and listing["records"][1]["owner"]["lastname"] == "Kowalski", listing)
    office = listing["records"][2]
    t.check("a project carries every member of the record",
            list(office)[:4] == ["id", "name", "description", "url"] and office["size"] == 5000000000
            and office["img_rotation"] == ["a.png", "b.png"] and office["num_contributions"] == 2, office)
    paged = get(API + "/projects?offset=1&limit=1&sort_by=name&order_by=desc&is_owner_entity=false&lang_interface=en")
    t.check("paging, order and an unexpanded owner",
            [p["name"] for p in paged["records"]] == ["Bridge"] and paged["records"][0]["owner"] == 8, paged)
    searched = get(API + "/projects?offset=0&limit=10&search=arch&sort_by=name&order_by=asc&is_owner_entity=false")
    t.check("search", [p["id"] for p in searched["records"]] == [103], searched)

    files_only = get(API + "/contributions?project_id=101&offset=0&limit=100&expand=files&lang_interface=en")
    t.check("R5 expands files only", files_only["records"][0]["files"] == [{"filename": "house.ifc", "size": 40}]
            and "folders" not in files_only["records"][0] and "documents" not in files_only["records"][0], files_only)
    full = get(API + "/contributions?project_id=101&offset=0&limit=100&expand=files&expand=documents"
                     "&expand=folders&lang_interface=en")
    steel = full["records"][0]["folders"][0]["folders"][0]
    t.check("R6 expands files, documents and nested folders",
            steel["files"][0]["filename"] == "tekla-beams.IFC" and full["records"][1]["documents"][0]["id"] == 9002,
            full)
    t.check("documents carry no body or mock bookkeeping",
            set(full["records"][1]["documents"][0]) == {"id", "filename", "size"}, full["records"][1]["documents"])
    detail = get(API + "/contributions/501?expand=documents&expand=files&expand=folders&lang_interface=en")
    t.check("R7 the contribution's details", detail["record"]["id"] == 501 and "folders" in detail["record"], detail)
    t.check("another project's contributions are refused",
            get(API + "/contributions?project_id=999&offset=0&limit=100")["status"] == "error")

    status, _, body = raw("GET", API + "/documents/9001?lang_interface=en", headers=bearer + [("Accept", "*/*")])
    t.check("R9 an inline document answers with the file", body.startswith(b"ISO-10303-21;"), body)
    meta = get(API + "/documents/9002?lang_interface=en")
    direct = meta["record"]["url"]
    status, _, body = raw("GET", direct[len(mock.origin):], headers=bearer)
    t.check("R9 a direct document names an address; R10 gives the file",
            direct.startswith(mock.origin + "/direct/") and b"IFCPROJECT" in body, (direct, body))

    seed = default_seed()
    seed["contributions"] = [{"id": 601, "project_id": 101, "name": "big", "documents": [
        {"id": 9100, "name": "big.ifc", "generated_size": 3_000_001}]}]
    mock.seed(seed)
    session = mock.open_session(7)
    status, headers, body = raw("GET", API + "/documents/9100?lang_interface=en",
                                headers=[("Authorization", "Bearer " + session)], timeout=30)
    t.check("a generated document of 3 MB streams whole",
            len(body) == 3_000_001 and body == b"".join(generated_bytes(3_000_001))
            and ("Content-Length", "3000001") in headers, len(body))
    mock.reset()


def check_upload(t, mock, raw, session):
    bearer = [("Authorization", "Bearer " + session)]
    body = b'{"project_id":"101","name":"new.ifc","description":"IFC file uploaded via plugin","documents":[{"name":"new.ifc"}]}'
    _, _, reply = raw("POST", API + "/contributions", body, bearer + [("Content-Type", "application/json")])
    url = json.loads(reply)["url"]
    container = re.search(r"container=([^&]+)", url).group(1)
    t.check("R11 answers an address naming a 36-character container",
            len(container) == 36 and "-" in container and "&" in url.split("container=")[1], url)
    data = bytes(range(256)) * 4000
    query = f"?container={container}&document_index=0"
    _, _, up = raw("POST", "/apiupload.asp" + query + "&endpoint=false&remove=false", data,
                   bearer + [("Content-Type", "application/octet-stream")])
    _, _, closed = raw("POST", "/apiupload.asp" + query + "&endpoint=true&remove=false", b"", bearer)
    t.check("R12 and R13 answer OK", json.loads(up)["status"] == "OK" and json.loads(closed)["status"] == "OK",
            (up, closed))
    uploaded = mock.state()["containers"][container]["uploads"]["0"]
    t.check("the container holds the bytes sent",
            uploaded["size"] == len(data) and uploaded["sha256"] == hashlib.sha256(data).hexdigest(), uploaded)
    listing = json.loads(raw("GET", API + "/contributions?project_id=101&offset=0&limit=100&expand=files"
                                          "&lang_interface=en", headers=bearer)[2])
    t.check("the closed upload lists the file in the project",
            {"filename": "new.ifc", "size": len(data)} in listing["records"][-1]["files"], listing["records"][-1])
    _, _, again = raw("POST", "/apiupload.asp" + query + "&endpoint=true&remove=false", b"", bearer)
    _, _, unknown = raw("POST", "/apiupload.asp?container=nope&document_index=0&endpoint=false&remove=false",
                        b"x", bearer)
    t.check("a closed or unknown container is an error reply",
            json.loads(again)["status"] == "error" and json.loads(unknown)["status"] == "error", (again, unknown))
    _, _, bad = raw("POST", API + "/contributions", b'{"project_id":"999","name":"x","documents":[{"name":"x"}]}',
                    bearer)
    t.check("a contribution in a project the user cannot see is refused", json.loads(bad)["status"] == "error", bad)


def check_control(t, mock, raw):
    mock.seed({"users": [{"id": "42", "email": "only@example.com"}], "projects": [], "contributions": []})
    session = mock.open_session(42)
    _, _, body = raw("GET", API + "/SESSION?lang_interface=en", headers=[("Authorization", "Bearer " + session)])
    t.check("a seeded user is served as seeded (an id as digit text)",
            body == b'{"status":"OK","record":{"id":"42","email":"only@example.com"}}', body)
    mock.reset()
    status, _, _ = raw("GET", API + "/SESSION?lang_interface=en", headers=[("Authorization", "Bearer " + session)])
    t.check("reset forgets the sessions", status == 401)
    t.check("reset brings the default data back", mock.state()["users"][0]["id"] == 7)


def check_https(t):
    with tempfile.TemporaryDirectory(prefix="mock-tls-") as tls_dir, MockPlatform(tls_dir=tls_dir) as mock:
        raw = Raw(mock)
        t.check("HTTPS with the test CA's certificate", mock.origin.startswith("https://"), mock.origin)
        session = login(raw)
        _, _, body = raw("GET", API + "/SESSION?lang_interface=en", headers=[("Authorization", "Bearer " + session)])
        t.check("the login works over HTTPS", json.loads(body)["record"]["id"] == 7, body)
        untrusting = ssl.create_default_context()
        try:
            with socket.create_connection(("127.0.0.1", mock.port), timeout=10) as plain:
                with untrusting.wrap_socket(plain, server_hostname="127.0.0.1"):
                    pass
            t.check("a client without the test CA refuses the certificate", False)
        except ssl.SSLCertVerificationError:
            t.check("a client without the test CA refuses the certificate", True)


def main():
    t = Checks()
    with MockPlatform() as mock:
        raw = Raw(mock)
        check_login(t, mock, raw)
        check_record(t, mock, raw)
        session = mock.open_session(7)
        check_faults(t, mock, raw, session)
        check_data(t, mock, raw, session)
        check_upload(t, mock, raw, mock.open_session(7))
        check_control(t, mock, raw)
    check_https(t)
    return t.finish()


if __name__ == "__main__":
    sys.exit(main())

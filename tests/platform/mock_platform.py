#!/usr/bin/env python3
"""The mock platform: the platform's REST interface, its upload endpoint, the direct download
addresses and the browser's authorisation page, served by one HTTP (or HTTPS) server on 127.0.0.1.

    python3 mock_platform.py [--port 0] [--tls-cert CRT --tls-key KEY] [--seed FILE]
                             [--port-file FILE] [--lifetime SECONDS] [--stop-on-stdin-eof]

It prints "listening <port>" on stdout once it accepts connections (and writes the port into
--port-file). The addresses the plug-in needs (ORVANTA_API_URL, ORVANTA_UPLOAD_URL):
    <origin>/v1/ORVANTA          the API base
    <origin>/apiupload.asp       the upload endpoint
    <origin>/direct/<document>   direct download addresses (named by the document replies)
    <origin>/authorize?...       the authorisation page (named by the first login reply); fetching
                                 it signs the login user in, so that the second login step succeeds

The control interface, for the tests (these requests are not recorded):
    GET  /__control/info               the addresses above, the port and the scheme
    POST /__control/reset              the default data (or the seed in the body), no sessions,
                                       no faults, an empty request record
    POST /__control/seed               replaces the data with the seed in the body (platform_state.py)
    GET  /__control/state              the data, sessions, temporary sessions and upload containers
    GET  /__control/requests?since=N   {"requests": [...]}: method, target, path, query (raw, null
                                       without "?"), headers in order, body (base64, size, sha256),
                                       scheme, the fault applied
    POST /__control/requests/clear
    POST /__control/faults             queues one fault or a list (platform_faults.py)
    GET  /__control/faults             the faults still waiting
    POST /__control/faults/clear
    POST /__control/session            {"user_id": N} -> {"session_id": token}: a session without login
    POST /__control/authorize          {"session_temp": T, "user_id": N?}: what the browser page does
    POST /__control/shutdown
"""
import argparse
import base64
import hashlib
import json
import signal
import ssl
import sys
import tempfile
import threading
import time
import traceback
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path
from urllib.parse import unquote

sys.path.insert(0, str(Path(__file__).resolve().parent))
from platform_faults import FaultError, FaultQueue, apply_to_json, replaces_reply  # noqa: E402
from platform_state import Body, PlatformError, PlatformState, default_seed  # noqa: E402
from request_record import RECORD_BODY_LIMIT, RequestRecord  # noqa: E402

API = "/v1/ORVANTA"
UPLOAD = "/apiupload.asp"
CONTROL = "/__control/"
# Request bodies stay in memory up to this size and go to a temporary file beyond it.
SPOOL_LIMIT = 8 * 1024 * 1024


NO_JSON = object()


class Reply:
    def __init__(self, status=200, value=NO_JSON, body=None, content_type="application/json; charset=utf-8"):
        self.status = status
        self.value = value  # a JSON value (null included), encoded when sent
        self.body = body  # a Body (bytes) instead of JSON
        self.content_type = content_type
        self.headers = {}


def ok(**members):
    return Reply(value={"status": "OK", **members})


def error_reply(message, code):
    return {"status": "error", "error": {"message": message, "code": code}}


class Query:
    """A raw query string: pairs in order, percent-escapes decoded, "+" left alone (the client
    encodes nothing, so a "+" in a token is a "+")."""

    def __init__(self, raw):
        self.pairs = []
        for part in (raw or "").split("&"):
            if part:
                name, _, value = part.partition("=")
                self.pairs.append((unquote(name), unquote(value)))

    def get(self, name, default=None):
        return next((v for n, v in self.pairs if n == name), default)

    def all(self, name):
        return [v for n, v in self.pairs if n == name]

    def number(self, name, default):
        value = self.get(name)
        if value is None:
            return default
        try:
            return int(value, 10)
        except ValueError:
            raise PlatformError(f"Invalid {name}: {value}", 400)

    def expand(self):
        return {item for value in self.all("expand") for item in value.split(",") if item}


class MockServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, tls_context=None, seed=None):
        self.tls_context = tls_context
        super().__init__(("127.0.0.1", port), Handler)
        self.scheme = "https" if tls_context else "http"
        self.origin = f"{self.scheme}://127.0.0.1:{self.server_address[1]}"
        self.seed = seed
        self.state = PlatformState(seed)
        self.faults = FaultQueue()
        self.record = RequestRecord()

    def finish_request(self, request, client_address):
        # The TLS handshake runs on the connection's own thread, so that a client that stalls
        # in it holds up no one else.
        if self.tls_context is not None:
            request.settimeout(30)
            try:
                request = self.tls_context.wrap_socket(request, server_side=True)
            except (ssl.SSLError, OSError):
                return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        # A client that hangs up is part of the tests; nothing to print.
        pass

    def info(self):
        return {"origin": self.origin, "api_url": self.origin + API, "upload_url": self.origin + UPLOAD,
                "scheme": self.scheme, "port": self.server_address[1]}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "OrvantaMock/1.0"
    # An idle or stalled connection is closed after this many seconds.
    timeout = 120

    def log_message(self, format, *args):
        pass

    def parse_request(self):
        # The client percent-encodes nothing, so a blank may reach the request line unescaped:
        # everything between the method and the version is the target, recorded as received.
        words = self.raw_requestline.rstrip(b"\r\n").split(b" ")
        if len(words) <= 3 or not words[-1].startswith(b"HTTP/"):
            return super().parse_request()
        target = b" ".join(words[1:-1])
        self.raw_requestline = b" ".join([words[0], target.replace(b" ", b"%20"), words[-1]]) + b"\r\n"
        parsed = super().parse_request()
        self.path = target.decode("iso-8859-1")
        return parsed

    def do_GET(self):
        self.dispatch()

    def do_POST(self):
        self.dispatch()

    def do_PUT(self):
        self.dispatch()

    def do_DELETE(self):
        self.dispatch()

    # ---- the request -------------------------------------------------------------------

    def read_body(self):
        """The request body (Content-Length or chunked), spooled to disk when large."""
        spool = tempfile.SpooledTemporaryFile(max_size=SPOOL_LIMIT)
        digest = hashlib.sha256()
        size = 0

        def take(count):
            nonlocal size
            while count > 0:
                piece = self.rfile.read(min(count, 65536))
                if not piece:
                    raise ConnectionError("request body ended early")
                spool.write(piece)
                digest.update(piece)
                size += len(piece)
                count -= len(piece)

        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            while True:
                line = self.rfile.readline(1024)
                chunk = int(line.split(b";")[0].strip() or b"0", 16)
                if chunk == 0:
                    while self.rfile.readline(1024) not in (b"\r\n", b"\n", b""):
                        pass
                    break
                take(chunk)
                self.rfile.readline(1024)
        else:
            take(int(self.headers.get("Content-Length", "0") or "0"))
        return Body(spool=spool, size=size, sha256=digest.hexdigest())

    def body_bytes(self, body, limit=None):
        if limit is not None and body.size > limit:
            return None
        return b"".join(body.chunks())

    def dispatch(self):
        try:
            body = self.read_body()
        except (ConnectionError, ValueError):
            self.close_connection = True
            return
        target = self.path
        path, _, raw_query = target.partition("?")
        if path.startswith(CONTROL):
            self.send(self.control(path[len(CONTROL):], Query(raw_query), body))
            return
        entry = self.server.record.add(self.server.scheme, self.command, target, self.headers.items(), body,
                                       self.body_bytes(body, RECORD_BODY_LIMIT))
        fault = self.server.faults.take(self.command, path, raw_query)
        entry["fault"] = fault
        if fault and fault.get("delay"):
            time.sleep(float(fault["delay"]))
        if fault and fault.get("drop"):
            self.close_connection = True
            return
        if replaces_reply(fault):
            reply = self.fault_reply(fault)
        else:
            try:
                reply = self.route(path, Query(raw_query), body)
            except PlatformError as e:
                reply = Reply(e.http_status, error_reply(e.message, e.code))
            except Exception as e:  # a fault of the mock itself (or of a seed): said, not hidden
                traceback.print_exc()
                reply = Reply(500, error_reply(f"mock platform failed: {e!r}", 500))
            if fault and reply.value is not NO_JSON:
                reply.value = apply_to_json(fault, reply.value)
        if fault:
            reply.status = fault.get("status", reply.status)
            reply.headers.update(fault.get("headers", {}))
        self.send(reply, fault)

    def fault_reply(self, fault):
        if "error" in fault:
            return Reply(value=error_reply(fault["error"].get("message"), fault["error"].get("code")))
        if "json" in fault:
            return Reply(value=fault["json"])
        if "body_base64" in fault:
            return Reply(body=Body(base64.b64decode(fault["body_base64"])), content_type="application/octet-stream")
        return Reply(body=Body(fault["body"].encode("utf-8")), content_type="text/plain; charset=utf-8")

    # ---- the reply ---------------------------------------------------------------------

    def send(self, reply, fault=None):
        fault = fault or {}
        if reply.value is not NO_JSON:
            body = Body(json.dumps(reply.value, ensure_ascii=False, separators=(",", ":")).encode("utf-8"))
        else:
            body = reply.body or Body()
        framing = fault.get("framing", "length")
        self.send_response(reply.status)
        self.send_header("Content-Type", reply.content_type)
        for name, value in reply.headers.items():
            self.send_header(name, value)
        if framing == "chunked":
            self.send_header("Transfer-Encoding", "chunked")
        elif framing == "close":
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(body.size))
        self.end_headers()
        slow = fault.get("slow")
        piece_size = int(slow.get("chunk", 1024)) if slow else 65536
        left = int(fault["truncate"]) if "truncate" in fault else None
        try:
            for chunk in body.chunks(piece_size):
                for start in range(0, len(chunk), piece_size):
                    piece = chunk[start:start + piece_size]
                    if left is not None:
                        piece = piece[:left]
                        left -= len(piece)
                    if piece:
                        self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece) if framing == "chunked" else piece)
                        self.wfile.flush()
                    if left == 0:
                        self.close_connection = True
                        return
                    if slow:
                        time.sleep(float(slow.get("interval", 0.1)))
            if framing == "chunked":
                self.wfile.write(b"0\r\n\r\n")
        except OSError:
            self.close_connection = True

    # ---- the platform ------------------------------------------------------------------

    def route(self, path, query, body):
        state = self.server.state
        method = self.command
        if path == "/authorize" and method == "GET":
            state.authorise(query.get("session_temp", ""), query.get("user"))
            page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Orvanta</title></head>" \
                   "<body><p>Access granted. You can return to the viewer.</p></body></html>"
            return Reply(body=Body(page.encode("utf-8")), content_type="text/html; charset=utf-8")
        if path.startswith("/direct/") and method == "GET":
            return Reply(body=state.document_body(path[len("/direct/"):]), content_type="application/octet-stream")
        if path == UPLOAD and method == "POST":
            return self.upload(query, body)
        if not path.startswith(API + "/"):
            raise PlatformError(f"Not found: {path}", 404, http_status=404)
        resource = path[len(API):]
        if resource == "/LOGIN" and method == "POST":
            return self.login(body)
        if resource.startswith("/LOGIN/") and method == "GET":
            session = state.finish_login(resource[len("/LOGIN/"):], query.get("security_id", ""))
            return ok(session_id=session)
        user = state.session_user(self.headers.get("Authorization"))
        if resource == "/SESSION" and method == "GET":
            return ok(record=state.user_record(user))
        if resource == "/projects" and method == "GET":
            owner = query.number("owner_id", 0)
            total, records = state.list_projects(
                user, query.number("offset", 0), query.number("limit", 10), query.get("search"),
                query.get("sort_by", "name"), query.get("order_by", "asc"), query.expand(),
                owner if owner > 0 else None, query.get("is_owner_entity") == "true")
            return ok(total=total, records=records)
        if resource == "/contributions" and method == "GET":
            total, records = state.list_contributions(
                user, query.number("project_id", 0), query.number("offset", 0), query.number("limit", 100),
                query.expand())
            return ok(total=total, records=records)
        if resource == "/contributions" and method == "POST":
            request = self.json_body(body)
            contribution, container = state.create_contribution(user, request)
            return ok(id=contribution, url=f"{self.server.origin}/upload?container={container}&contribution={contribution}")
        if resource.startswith("/contributions/") and method == "GET":
            return ok(record=state.contribution(user, resource[len("/contributions/"):], query.expand()))
        if resource.startswith("/documents/") and method == "GET":
            record, document_body, delivery = state.document(user, resource[len("/documents/"):])
            if delivery == "direct":
                return ok(record={**record, "url": f"{self.server.origin}/direct/{record.get('id')}"})
            return Reply(body=document_body, content_type="application/octet-stream")
        raise PlatformError(f"Not found: {method} {path}", 404, http_status=404)

    def json_body(self, body):
        data = self.body_bytes(body)
        for encoding in ("utf-8", "cp1250"):
            try:
                return json.loads(data.decode(encoding))
            except (UnicodeDecodeError, ValueError):
                continue
        raise PlatformError("Request body is not JSON", 400)

    def login(self, body):
        request = self.json_body(body)
        if not isinstance(request, dict) or not isinstance(request.get("client_id"), str) or \
                not isinstance(request.get("client_secret"), str) or not isinstance(request.get("scope"), list):
            raise PlatformError("Invalid login request", 400)
        temp, security = self.server.state.start_login(request["client_id"], request["client_secret"])
        return ok(url=f"{self.server.origin}/authorize?session_temp={temp}", security_id=security, session_temp=temp)

    def upload(self, query, body):
        state = self.server.state
        state.session_user(self.headers.get("Authorization"))
        container = query.get("container", "")
        if query.get("endpoint") == "true":
            contribution = state.close_container(container)
            return ok(container=container, contribution_id=contribution, closed=True)
        index = state.upload(container, query.get("document_index", ""), body)
        return ok(container=container, document_index=index, size=body.size)

    # ---- the control interface ---------------------------------------------------------

    def control(self, name, query, body):
        server = self.server
        method = self.command
        try:
            request = json.loads(self.body_bytes(body).decode("utf-8")) if body.size else None
        except ValueError:
            return Reply(400, {"error": "the body is not JSON"})
        try:
            if name == "info" and method == "GET":
                return Reply(value=server.info())
            if name == "reset" and method == "POST":
                server.state.load(request if request is not None else (server.seed or default_seed()))
                server.faults.clear()
                server.record.clear()
                return Reply(value={"reset": True})
            if name == "seed" and method == "POST":
                server.state.load(request or {})
                return Reply(value={"seeded": True})
            if name == "state" and method == "GET":
                return Reply(value=server.state.dump())
            if name == "requests" and method == "GET":
                return Reply(value={"requests": server.record.since(query.number("since", 0))})
            if name == "requests/clear" and method == "POST":
                server.record.clear()
                return Reply(value={"cleared": True})
            if name == "faults" and method == "POST":
                server.faults.add(request)
                return Reply(value={"queued": server.faults.pending()})
            if name == "faults" and method == "GET":
                return Reply(value={"faults": server.faults.pending()})
            if name == "faults/clear" and method == "POST":
                server.faults.clear()
                return Reply(value={"cleared": True})
            if name == "session" and method == "POST":
                return Reply(value={"session_id": server.state.open_session((request or {}).get("user_id"))})
            if name == "authorize" and method == "POST":
                request = request or {}
                user = server.state.authorise(request.get("session_temp", ""), request.get("user_id"))
                return Reply(value={"authorised_user": user})
            if name == "shutdown" and method == "POST":
                threading.Thread(target=server.shutdown, daemon=True).start()
                return Reply(value={"stopping": True})
        except (FaultError, PlatformError) as e:
            return Reply(400, {"error": str(e)})
        return Reply(404, {"error": f"unknown control request: {method} {name}"})


def tls_context(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def main(argv=None):
    ap = argparse.ArgumentParser(description="The mock platform for the tests.")
    ap.add_argument("--port", type=int, default=0, help="0 = a free port")
    ap.add_argument("--tls-cert")
    ap.add_argument("--tls-key")
    ap.add_argument("--seed", help="a JSON file with the data to start with")
    ap.add_argument("--port-file")
    ap.add_argument("--lifetime", type=float, default=3600, help="stop after this many seconds (0 = never)")
    ap.add_argument("--stop-on-stdin-eof", action="store_true", help="stop when standard input closes")
    args = ap.parse_args(argv)

    seed = json.loads(Path(args.seed).read_text(encoding="utf-8")) if args.seed else None
    context = tls_context(args.tls_cert, args.tls_key) if args.tls_cert else None
    server = MockServer(args.port, context, seed)
    stop = threading.Event()

    def shutdown(*_):
        if not stop.is_set():
            stop.set()
            threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, shutdown)
    signal.signal(signal.SIGINT, shutdown)
    if args.lifetime > 0:
        threading.Timer(args.lifetime, shutdown).start()
    if args.stop_on_stdin_eof:
        threading.Thread(target=lambda: (sys.stdin.buffer.read(), shutdown()), daemon=True).start()

    port = server.server_address[1]
    if args.port_file:
        Path(args.port_file).write_text(f"{port}\n")
    print(f"listening {port}", flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    finally:
        server.server_close()
    # The lifetime timer may still be waiting; it must not keep the process alive.
    for thread in threading.enumerate():
        if isinstance(thread, threading.Timer):
            thread.cancel()
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""A loopback HTTP receiver that takes request bodies as fast as the socket gives them and throws
them away: the upload benchmark's reference point, where the mock platform's own speed would hide
the sender's. Answers every request with 200 and "{}"; counts the body bytes per request.

    with FastReceiver() as r:  r.url -> "http://127.0.0.1:<port>/upload"; r.received -> [bytes, ...]
"""
import socket
import threading

BLOCK = 4 * 1024 * 1024
REPLY = b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}"


class FastReceiver:
    def __init__(self):
        self.received = []
        self._server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self._server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self._server.bind(("127.0.0.1", 0))
        self._server.listen(8)
        self.url = f"http://127.0.0.1:{self._server.getsockname()[1]}/upload"
        self._thread = threading.Thread(target=self._accept, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._server.close()

    def _accept(self):
        while True:
            try:
                conn, _ = self._server.accept()
            except OSError:
                return
            threading.Thread(target=self._serve, args=(conn,), daemon=True).start()

    def _serve(self, conn):
        conn.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, BLOCK)
        buffer = bytearray(BLOCK)
        view = memoryview(buffer)
        pending = b""
        with conn:
            while True:
                while b"\r\n\r\n" not in pending:
                    got = conn.recv(65536)
                    if not got:
                        return
                    pending += got
                head, _, rest = pending.partition(b"\r\n\r\n")
                lines = head.decode("latin-1").split("\r\n")
                headers = {k.strip().lower(): v.strip() for k, _, v in (line.partition(":") for line in lines[1:])}
                if headers.get("expect", "").lower() == "100-continue":
                    conn.sendall(b"HTTP/1.1 100 Continue\r\n\r\n")
                left = int(headers.get("content-length", "0")) - len(rest)
                body = len(rest)
                pending = b""
                while left > 0:
                    got = conn.recv_into(view, min(left, BLOCK))
                    if not got:
                        return
                    left -= got
                    body += got
                if left < 0:  # the next request's bytes came with this body's end
                    pending = rest[len(rest) + left:]
                    body += left
                self.received.append(body)
                conn.sendall(REPLY)

"""The mock platform's record of every request it received, for the tests' assertions."""
import base64
import threading
import time

# Bodies are recorded whole up to this size; beyond it the record keeps their size and hash.
RECORD_BODY_LIMIT = 8 * 1024 * 1024


class RequestRecord:
    def __init__(self):
        self.lock = threading.Lock()
        self.entries = []
        self.next_seq = 1

    def add(self, scheme, method, target, headers, body, body_bytes):
        """`target` is the raw request target; `headers` the (name, value) pairs in the order received;
        `body` the received Body; `body_bytes` its bytes when they fit RECORD_BODY_LIMIT, else None."""
        path, has_query, query = target.partition("?")
        entry = {
            "method": method,
            "target": target,
            "path": path,
            "query": query if has_query else None,
            "headers": [[name, value] for name, value in headers],
            "body_size": body.size,
            "body_sha256": body.sha256(),
            "body_base64": base64.b64encode(body_bytes).decode("ascii") if body_bytes is not None else None,
            "scheme": scheme,
            "time": time.time(),
            "fault": None,
        }
        with self.lock:
            entry["seq"] = self.next_seq
            self.next_seq += 1
            self.entries.append(entry)
        return entry

    def since(self, seq):
        with self.lock:
            return [e for e in self.entries if e["seq"] >= seq]

    def clear(self):
        with self.lock:
            self.entries.clear()

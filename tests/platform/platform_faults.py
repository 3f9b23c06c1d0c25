"""Fault injection for the mock platform: a queue of faults, each matched against the requests as
they arrive and applied to the next ones it matches.

A fault is a JSON object. Which requests it takes:
  "method":      "GET" or "POST" (default: any)
  "path":        the exact path without the query, e.g. "/v1/ORVANTA/SESSION"
  "path_prefix": a path prefix, e.g. "/v1/ORVANTA/contributions/"
  "query_contains": a text the query (after "?") must contain, e.g. "expand=folders"
  "times":       how many matching requests it takes (default 1; 0 = every one until cleared)
The reply instead of the platform's own (the platform does not handle the request):
  "drop":        true: the connection is closed without any reply
  "body":        this text (UTF-8) as the reply body; "body_base64" for exact bytes
  "json":        this JSON value as the reply body
  "error":       {"message": ..., "code": ...}: the error reply
                 {"status": "error", "error": {"message": ..., "code": ...}}; the code is sent as
                 given (a number, or a digit string such as "0042")
Changes to the reply (the platform handles the request first):
  "status":      the HTTP status code of the reply (default 200)
  "omit":        ["record.email", "session_temp", "records.0.owner", ...]: members removed from the
                 JSON reply (dotted paths, numbers index arrays)
  "set":         {"record.id": null, "records": 5, ...}: members given another value (any JSON kind)
  "headers":     {"Name": "value"}: extra reply headers
  "framing":     "length" (Content-Length, the default), "chunked" (chunked transfer coding) or
                 "close" (no Content-Length: the body ends when the connection closes)
  "delay":       seconds to wait before the reply starts
  "slow":        {"chunk": bytes, "interval": seconds}: the body is sent in pieces with pauses
  "truncate":    send only this many bytes of the body (with the full length announced), then close
"""
import copy
import threading

REPLACEMENTS = ("drop", "body", "body_base64", "json", "error")
KNOWN_KEYS = {"method", "path", "path_prefix", "query_contains", "times", "status", "omit", "set", "headers",
              "framing", "delay", "slow", "truncate", *REPLACEMENTS}


class FaultError(ValueError):
    pass


def validate(fault):
    if not isinstance(fault, dict):
        raise FaultError("a fault is a JSON object")
    unknown = set(fault) - KNOWN_KEYS
    if unknown:
        raise FaultError("unknown fault keys: " + ", ".join(sorted(unknown)))
    if fault.get("framing", "length") not in ("length", "chunked", "close"):
        raise FaultError("framing is length, chunked or close")
    if sum(1 for key in REPLACEMENTS if key in fault) > 1:
        raise FaultError("only one of " + ", ".join(REPLACEMENTS))
    return fault


def replaces_reply(fault):
    return fault is not None and any(key in fault for key in REPLACEMENTS)


class FaultQueue:
    def __init__(self):
        self.lock = threading.Lock()
        self.faults = []

    def add(self, faults):
        faults = faults if isinstance(faults, list) else [faults]
        for fault in faults:
            validate(fault)
        with self.lock:
            for fault in faults:
                entry = copy.deepcopy(fault)
                entry["_left"] = entry.get("times", 1)
                self.faults.append(entry)

    def clear(self):
        with self.lock:
            self.faults.clear()

    def pending(self):
        with self.lock:
            return [{k: v for k, v in f.items() if k != "_left"} | {"left": f["_left"]} for f in self.faults]

    def take(self, method, path, query=""):
        """The first fault that matches the request, counted as used; None when none matches."""
        with self.lock:
            for entry in self.faults:
                if _matches(entry, method, path, query):
                    if entry["_left"] > 0:
                        entry["_left"] -= 1
                        if entry["_left"] == 0:
                            self.faults.remove(entry)
                    return {k: v for k, v in entry.items() if k != "_left"}
            return None


def _matches(fault, method, path, query):
    if "method" in fault and fault["method"].upper() != method:
        return False
    if "path" in fault and fault["path"] != path:
        return False
    if "path_prefix" in fault and not path.startswith(fault["path_prefix"]):
        return False
    if "query_contains" in fault and fault["query_contains"] not in query:
        return False
    return True


def apply_to_json(fault, value):
    """The JSON reply with the fault's "omit" and "set" applied."""
    if fault is None or not ("omit" in fault or "set" in fault):
        return value
    value = copy.deepcopy(value)
    for path in fault.get("omit", []):
        parent, last = _walk(value, path)
        if isinstance(parent, dict):
            parent.pop(last, None)
        elif isinstance(parent, list) and isinstance(last, int) and last < len(parent):
            del parent[last]
    for path, new in fault.get("set", {}).items():
        parent, last = _walk(value, path, create=True)
        if isinstance(parent, dict):
            parent[last] = new
        elif isinstance(parent, list) and isinstance(last, int) and last < len(parent):
            parent[last] = new
    return value


def _walk(value, path, create=False):
    """The container that holds the last step of a dotted path, and that step."""
    steps = [int(s) if s.isdigit() else s for s in path.split(".")]
    node = value
    for step in steps[:-1]:
        if isinstance(node, dict):
            step = str(step)
            if step not in node and create:
                node[step] = {}
            node = node.get(step)
        elif isinstance(node, list) and isinstance(step, int) and step < len(node):
            node = node[step]
        else:
            return None, None
    last = steps[-1]
    if isinstance(node, dict):
        last = str(last)
    return node, last

"""The mock platform's data: users, projects, contributions with files, folders and documents,
document bodies, login sessions and upload containers, all in memory.

Records are kept as the platform would send them (plain JSON values, member order as seeded), so a
test can seed a member of any JSON kind (an id as a digit string, a null owner) and the mock sends
it unchanged. Keys beginning with "_" are the mock's own bookkeeping and are never sent.

A seed is a JSON object:
  users:          [{"id", "email", "name", "lastname", "img", "city", "country", "country_name",
                    "biography", "website", "url"}, ...]
  login_user:     id of the user whom the authorisation page signs in (default: the first user)
  clients:        {client_id: client_secret, ...}; when given, the login accepts only these
  projects:       [{"id", "name", ..., "owner": <user id>, "members": [user ids]}, ...]
                  "members" (default: everyone) decides who sees the project; with expand=owner the
                  owner's id is replaced by the owner's record
  contributions:  [{"id", "project_id", "name", "description", "date_create", "size", "filename"?,
                    "files": [{"filename", "size"}], "folders": [folder...], "documents": [document...]}]
                  a folder: {"name", "description", "date_create", "files", "folders", "documents"}
  a document:     {"id", "name" or "filename", "size"?, plus one body source:
                    "content" (text, sent as UTF-8), "content_base64", or "generated_size" (that many
                    bytes of generated_bytes(), streamed); "delivery": "inline" (the document request
                    answers with the bytes, the default) or "direct" (it answers with a record whose
                    "url" is the direct download address)}
"""
import base64
import copy
import hashlib
import secrets
import threading
import uuid

USER_KEYS = ["id", "email", "name", "lastname", "img", "city", "country", "country_name", "biography",
             "website", "url"]
OWNER_KEYS = ["id", "name", "lastname", "img", "city", "country", "country_name", "biography", "website", "url"]


class PlatformError(Exception):
    """A request the platform refuses: answered as an error reply (HTTP 200) or with `http_status`."""

    def __init__(self, message, code, http_status=200):
        super().__init__(message)
        self.message = message
        self.code = code
        self.http_status = http_status


def generated_bytes(size, start=0, chunk=65536):
    """The deterministic body of a document seeded with "generated_size": IFC-like lines, yielded in
    chunks, so that large bodies are never held whole. Tests compare downloads against it."""
    line_length = 32
    position = start
    end = size
    while position < end:
        first_line = position // line_length
        last_line = min(end - 1, position + chunk - 1) // line_length
        block = b"".join(b"#%010d=IFCDUMMY('%011d');\n" % (n, n) for n in range(first_line, last_line + 1))
        offset = position - first_line * line_length
        piece = block[offset:offset + min(chunk, end - position)]
        yield piece
        position += len(piece)


def _int(value, what):
    try:
        return int(str(value), 10)
    except (TypeError, ValueError):
        raise PlatformError(f"Invalid {what}: {value}", 400)


def public(record):
    """The record as the platform sends it: without the mock's own keys."""
    if isinstance(record, dict):
        return {k: public(v) for k, v in record.items() if not k.startswith("_")}
    if isinstance(record, list):
        return [public(v) for v in record]
    return record


class Body:
    """A document's bytes: held in memory, spooled to a temporary file (large uploads), or generated
    on demand (large downloads)."""

    def __init__(self, data=b"", generated_size=None, spool=None, size=None, sha256=None):
        self.data = data
        self.generated_size = generated_size
        self.spool = spool
        self._size = size
        self._sha256 = sha256
        self._lock = threading.Lock()

    @property
    def size(self):
        if self.generated_size is not None:
            return self.generated_size
        return self._size if self.spool is not None else len(self.data)

    def chunks(self, chunk=65536):
        if self.generated_size is not None:
            yield from generated_bytes(self.generated_size, chunk=chunk)
        elif self.spool is not None:
            position = 0
            while position < self._size:
                with self._lock:
                    self.spool.seek(position)
                    piece = self.spool.read(chunk)
                if not piece:
                    break
                position += len(piece)
                yield piece
        elif self.data:
            yield self.data

    def sha256(self):
        if self._sha256 is None:
            digest = hashlib.sha256()
            for piece in self.chunks():
                digest.update(piece)
            self._sha256 = digest.hexdigest()
        return self._sha256

    def describe(self):
        """Size and hash; the bytes too (base64) while they are small."""
        result = {"size": self.size, "sha256": self.sha256()}
        if self.size <= 1024 * 1024:
            result["base64"] = base64.b64encode(b"".join(self.chunks())).decode("ascii")
        return result


class PlatformState:
    """Everything the mock knows; every public method takes the lock."""

    def __init__(self, seed=None):
        self.lock = threading.RLock()
        self.load(seed if seed is not None else default_seed())

    # ---- seeding -------------------------------------------------------------------------

    def load(self, seed):
        with self.lock:
            seed = copy.deepcopy(seed)
            self.users = seed.get("users", [])
            self.clients = seed.get("clients")
            self.login_user = seed.get("login_user", self.users[0]["id"] if self.users else None)
            self.projects = seed.get("projects", [])
            self.contributions = seed.get("contributions", [])
            self.bodies = {}  # document id (as text) -> Body
            self.delivery = {}  # document id (as text) -> "inline" | "direct"
            for contribution in self.contributions:
                self._take_documents(contribution)
            self.sessions = {}  # session token -> user id
            self.temp_sessions = {}  # temporary token -> {...}
            self.containers = {}  # container GUID -> {...}
            ids = [_safe_int(c.get("id")) for c in self.contributions]
            ids += [_safe_int(d) for d in self.bodies]
            self.next_id = max([0] + ids) + 1

    def _take_documents(self, holder):
        for document in holder.get("documents", []) or []:
            if not isinstance(document, dict):
                continue
            key = str(document.get("id"))
            if "generated_size" in document:
                body = Body(generated_size=int(document.pop("generated_size")))
            elif "content_base64" in document:
                body = Body(base64.b64decode(document.pop("content_base64")))
            else:
                content = document.pop("content", "")
                body = Body(content.encode("utf-8") if isinstance(content, str) else bytes(content))
            self.bodies[key] = body
            self.delivery[key] = document.pop("delivery", "inline")
            document.setdefault("size", body.size)
        for folder in holder.get("folders", []) or []:
            if isinstance(folder, dict):
                self._take_documents(folder)

    def dump(self):
        with self.lock:
            return {
                "users": self.users, "login_user": self.login_user, "clients": self.clients,
                "projects": self.projects, "contributions": self.contributions,
                "documents": {k: dict(b.describe(), delivery=self.delivery.get(k)) for k, b in self.bodies.items()},
                "sessions": self.sessions, "temp_sessions": self.temp_sessions,
                "containers": {g: {k: v for k, v in c.items() if k != "uploads"} | {
                    "uploads": {str(i): u.describe() for i, u in c["uploads"].items()}}
                    for g, c in self.containers.items()},
            }

    # ---- login ---------------------------------------------------------------------------

    def start_login(self, client_id, client_secret):
        with self.lock:
            if self.clients is not None and self.clients.get(client_id) != client_secret:
                raise PlatformError("Invalid client credentials", 401)
            temp = secrets.token_hex(16)
            security = secrets.token_hex(12)
            self.temp_sessions[temp] = {"security_id": security, "client_id": client_id,
                                        "authorised_user": None, "used": False}
            return temp, security

    def authorise(self, temp, user_id=None):
        """What the user's sign-in on the authorisation page does."""
        with self.lock:
            entry = self.temp_sessions.get(temp)
            if entry is None:
                raise PlatformError("Unknown temporary session", 404, http_status=404)
            user = self.login_user if user_id is None else _int(user_id, "user")
            self._user(user)
            entry["authorised_user"] = user
            return user

    def finish_login(self, temp, security):
        with self.lock:
            entry = self.temp_sessions.get(temp)
            if entry is None:
                raise PlatformError("Unknown temporary session", 404)
            if entry["security_id"] != security:
                raise PlatformError("Security identifier does not match", 403)
            if entry["used"]:
                raise PlatformError("Temporary session already used", 410)
            if entry["authorised_user"] is None:
                raise PlatformError("Authorization pending", 428)
            entry["used"] = True
            return self.open_session(entry["authorised_user"])

    def open_session(self, user_id):
        with self.lock:
            user = _int(user_id, "user")
            self._user(user)
            token = secrets.token_urlsafe(32)
            self.sessions[token] = user
            return token

    def session_user(self, authorization):
        """The user id of a "Bearer <token>" header value, or an HTTP 401."""
        with self.lock:
            token = authorization[len("Bearer "):] if authorization and authorization.startswith("Bearer ") else None
            if token is None or token not in self.sessions:
                raise PlatformError("Invalid or missing session token", 401, http_status=401)
            return self.sessions[token]

    def _user(self, user_id):
        for user in self.users:
            if _safe_int(user.get("id")) == user_id:
                return user
        raise PlatformError(f"Unknown user: {user_id}", 404)

    def user_record(self, user_id):
        with self.lock:
            return public(self._user(user_id))

    # ---- projects and contributions ------------------------------------------------------

    def _visible(self, project, user_id):
        members = project.get("members")
        return members is None or user_id in [_safe_int(m) for m in members] or \
            _safe_int(project.get("owner")) == user_id

    def _project(self, project_id, user_id):
        for project in self.projects:
            if _safe_int(project.get("id")) == project_id and self._visible(project, user_id):
                return project
        raise PlatformError(f"Project not found: {project_id}", 404)

    def list_projects(self, user_id, offset, limit, search=None, sort_by="name", order_by="asc",
                      expand=(), owner_id=None, is_owner_entity=None):
        with self.lock:
            found = [p for p in self.projects if self._visible(p, user_id)]
            if search:
                found = [p for p in found if search.lower() in str(p.get("name", "")).lower()]
            if owner_id is not None:
                found = [p for p in found if _safe_int(p.get("owner")) == owner_id]
            if is_owner_entity:
                found = [p for p in found if p.get("is_owner_entity") in (True, "true")]
            found.sort(key=lambda p: _sort_key(p.get(sort_by or "name")), reverse=(order_by == "desc"))
            records = []
            for project in found[offset:offset + limit]:
                record = public({k: v for k, v in project.items() if k != "members"})
                record.setdefault("num_contributions", sum(
                    1 for c in self.contributions if _safe_int(c.get("project_id")) == _safe_int(project.get("id"))))
                if "owner" in expand and "owner" in record:
                    try:
                        owner = self._user(_safe_int(record["owner"]))
                        record["owner"] = {k: owner[k] for k in OWNER_KEYS if k in owner}
                    except PlatformError:
                        record["owner"] = None
                records.append(record)
            return len(found), records

    def _contribution(self, contribution_id, user_id):
        for contribution in self.contributions:
            if str(contribution.get("id")) == str(contribution_id):
                self._project(_safe_int(contribution.get("project_id")), user_id)
                return contribution
        raise PlatformError(f"Contribution not found: {contribution_id}", 404)

    def list_contributions(self, user_id, project_id, offset, limit, expand):
        with self.lock:
            self._project(project_id, user_id)
            found = [c for c in self.contributions if _safe_int(c.get("project_id")) == project_id]
            return len(found), [_expanded(c, expand) for c in found[offset:offset + limit]]

    def contribution(self, user_id, contribution_id, expand):
        with self.lock:
            return _expanded(self._contribution(contribution_id, user_id), expand)

    def document(self, user_id, document_id):
        """(record, Body, delivery) of a document the user may read."""
        with self.lock:
            for contribution in self.contributions:
                for document in _documents_of(contribution):
                    if str(document.get("id")) == str(document_id):
                        self._project(_safe_int(contribution.get("project_id")), user_id)
                        key = str(document.get("id"))
                        return public(document), self.bodies.get(key, Body()), self.delivery.get(key, "inline")
            raise PlatformError(f"Document not found: {document_id}", 404)

    def document_body(self, document_id):
        with self.lock:
            body = self.bodies.get(str(document_id))
            if body is None:
                raise PlatformError(f"Document not found: {document_id}", 404, http_status=404)
            return body

    # ---- upload --------------------------------------------------------------------------

    def create_contribution(self, user_id, request):
        with self.lock:
            if not isinstance(request, dict):
                raise PlatformError("Invalid request body", 400)
            project = self._project(_int(request.get("project_id"), "project_id"), user_id)
            documents = request.get("documents")
            if not isinstance(documents, list) or not documents or \
                    not all(isinstance(d, dict) and isinstance(d.get("name"), str) for d in documents):
                raise PlatformError("Invalid documents", 400)
            contribution_id = self._new_id()
            contribution = {
                "id": contribution_id, "project_id": project.get("id"), "name": str(request.get("name", "")),
                "description": str(request.get("description", "")), "date_create": "2026-12-12 12:00:00",
                "size": 0, "files": [], "folders": [], "documents": [],
            }
            for document in documents:
                document_id = self._new_id()
                contribution["documents"].append({"id": document_id, "name": document["name"], "size": 0})
                self.bodies[str(document_id)] = Body()
                self.delivery[str(document_id)] = "inline"
            self.contributions.append(contribution)
            container = str(uuid.uuid4()).upper()
            self.containers[container] = {"contribution_id": contribution_id, "user_id": user_id,
                                          "closed": False, "uploads": {}}
            return contribution_id, container

    def upload(self, container, document_index, data):
        with self.lock:
            entry = self._open_container(container)
            contribution = self._contribution(entry["contribution_id"], entry["user_id"])
            index = _int(document_index, "document_index")
            if not 0 <= index < len(contribution["documents"]):
                raise PlatformError(f"Invalid document index: {document_index}", 400)
            entry["uploads"][index] = data
            return index

    def close_container(self, container):
        with self.lock:
            entry = self._open_container(container)
            contribution = self._contribution(entry["contribution_id"], entry["user_id"])
            for index, body in entry["uploads"].items():
                document = contribution["documents"][index]
                document["size"] = body.size
                self.bodies[str(document["id"])] = body
                contribution["files"].append({"filename": document["name"], "size": body.size})
            contribution["size"] = sum(body.size for body in entry["uploads"].values())
            entry["closed"] = True
            return entry["contribution_id"]

    def _open_container(self, container):
        entry = self.containers.get(container)
        if entry is None:
            raise PlatformError(f"Unknown container: {container}", 404)
        if entry["closed"]:
            raise PlatformError(f"Container already closed: {container}", 409)
        return entry

    def _new_id(self):
        value = self.next_id
        self.next_id += 1
        return value


def _documents_of(holder):
    for document in holder.get("documents", []) or []:
        if isinstance(document, dict):
            yield document
    for folder in holder.get("folders", []) or []:
        if isinstance(folder, dict):
            yield from _documents_of(folder)


def _expanded(contribution, expand):
    """A contribution with only the arrays that the request expands (folders keep their contents)."""
    record = {k: v for k, v in contribution.items() if k not in ("files", "folders", "documents")}
    for key in ("files", "documents", "folders"):
        if key in expand and key in contribution:
            record[key] = contribution[key]
    return public(copy.deepcopy(record))


def _safe_int(value):
    try:
        return int(str(value), 10)
    except (TypeError, ValueError):
        return None


def _sort_key(value):
    number = _safe_int(value)
    return (0, number, "") if number is not None else (1, 0, str(value if value is not None else "").lower())


def default_seed():
    """One user with three projects; the first holds IFC files at the top level, in nested folders
    and as documents (inline and behind a direct download address)."""
    return {
        "users": [
            {"id": 7, "email": "anna.nowak@example.com", "name": "Anna", "lastname": "Nowak", "img": "",
             "city": "Gdańsk", "country": "PL", "country_name": "Polska", "biography": "", "website": "",
             "url": "https://platform.example/u/7"},
            {"id": 8, "email": "jan.kowalski@example.com", "name": "Jan", "lastname": "Kowalski", "img": "",
             "city": "Kraków", "country": "PL", "country_name": "Polska", "biography": "", "website": "",
             "url": "https://platform.example/u/8"},
        ],
        "projects": [
            {"id": 101, "name": "Office Building", "description": "Five storeys", "url": "https://platform.example/p/101",
             "is_owner_entity": False, "owner": 7, "session_user_in_workteam": True, "status": 1, "privacity": 0,
             "collaboration": 1, "type": 2, "date_create": "2026-01-10 09:00:00",
             "date_last_change": "2026-11-02 16:30:00", "size": 5000000000, "requirements": 3, "issues": 1,
             "img": "", "img_rotation": ["a.png", "b.png"], "members": [7, 8]},
            {"id": 102, "name": "Bridge", "description": "", "url": "https://platform.example/p/102",
             "is_owner_entity": True, "owner": 8, "session_user_in_workteam": True, "status": 1, "privacity": 1,
             "collaboration": 0, "type": 1, "date_create": "2026-03-01 08:00:00",
             "date_last_change": "2026-03-01 08:00:00", "size": 0, "requirements": 0, "issues": 0,
             "img": "", "img_rotation": [], "members": [7, 8]},
            {"id": 103, "name": "Archive", "description": "Old models", "url": "https://platform.example/p/103",
             "is_owner_entity": False, "owner": 7, "session_user_in_workteam": False, "status": 2, "privacity": 0,
             "collaboration": 0, "type": 0, "date_create": "2025-05-05 10:00:00",
             "date_last_change": "2025-06-01 10:00:00", "size": 1024, "requirements": 0, "issues": 0,
             "img": "", "img_rotation": [], "members": [7]},
        ],
        "contributions": [
            {"id": 501, "project_id": 101, "name": "house.ifc", "description": "Architecture",
             "date_create": "2026-02-01 10:00:00", "size": 40,
             "files": [{"filename": "house.ifc", "size": 40}],
             "folders": [
                 {"name": "Structure", "description": "Structural models", "date_create": "2026-02-02 10:00:00",
                  "files": [{"filename": "AC_frame.ifc", "size": 12}],
                  "folders": [{"name": "Steel", "description": "Steel", "date_create": "2026-02-03 10:00:00",
                               "files": [{"filename": "tekla-beams.IFC", "size": 9}], "folders": [],
                               "documents": []}],
                  "documents": []}],
             "documents": [{"id": 9001, "name": "house.ifc",
                            "content": "ISO-10303-21;\nHEADER;\nENDSEC;\nEND-ISO-10303-21;\n"}]},
            {"id": 502, "project_id": 101, "name": "Services", "description": "MEP",
             "date_create": "2026-02-10 11:00:00", "size": 0, "files": [], "folders": [],
             "documents": [{"id": 9002, "filename": "revit_mep.ifc", "delivery": "direct",
                            "content": "ISO-10303-21;\nDATA;\n#1=IFCPROJECT();\nENDSEC;\nEND-ISO-10303-21;\n"},
                           {"id": 9003, "filename": "notes.txt", "content": "not a model"}]},
        ],
    }

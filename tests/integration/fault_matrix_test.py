#!/usr/bin/env python3
"""The five ribbon commands (log in, select project, open IFC, add IFC, put IFC) against a platform
that fails: every request a command makes answered with status 500, with a body that is not JSON,
or not at all (the connection dropped, nothing listening); a project without contributions and one
without IFC files; a viewer whose language file is missing.

Each case names the faults queued in the mock platform (run under tests/platform/with_mock_platform.py)
for its requests, the script steps that drive the stand-in viewer, the boxes that must show (in
order, each answered by the script) and whether a file reaches the host. One viewer run covers a
row of cases: a case's faults are queued when its first step runs and taken back after it, and
within a case the mock takes each fault for the first request that it matches (a fault that changes
nothing lets a request pass, so the next fault waits for the next one). Every case must also leave
the host answering (the ribbon dump that closes it) and, unless it is the one that loads, no file
handed to the host."""
import os
import re
import socket
import subprocess
import threading
import sys
from dataclasses import dataclass
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from viewer_run import Checks, Viewer, ViewerRun, viewer_arguments, windows_path  # noqa: E402
from platform_under_test import MOCK, control, recorded_requests  # noqa: E402

API = "/v1/ORVANTA"
UPLOAD = "/apiupload.asp"

TOWER = ("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');\n"
         "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n#1=IFCPROJECT('0001',$,'Tower',$,$,$,$,$,$);\nENDSEC;\n"
         "END-ISO-10303-21;\n")
# Big enough that a cut-off reply is visibly shorter than the length it announces.
BRIDGE = TOWER.replace("'Tower'", "'Bridge'") + "/* " + "x" * 4000 + " */\n"
NOT_JSON = '{"status": "OK", "records": [{"id": '

# The texts of plugin/data/lang.en that the boxes show.
ERROR = "Error"
INFO = "Information"
SUCCESS = "Success"
NO_PROJECT_CHOSEN = "No project was selected."
SELECT_FIRST = "Please select a project first."
USER_DATA_FAILED = "Could not read the user's data from Orvanta."
LOGIN_FAILED = ("Login failed", "The login to Orvanta did not succeed.")
AUTHORISE = ("Orvanta authorisation", "Sign in to Orvanta in the browser window that has opened, then press OK.")
UNREADABLE = "The platform's answer could not be read."
UNEXPECTED = "Unexpected error: "
DOWNLOAD_FAILED = "The download failed. "
DOWNLOAD_ERROR = "Download error: "
FILE_DOWNLOAD_FAILED = "File download failed"
ONE_FILE = "One IFC file found, it will be downloaded: "
START_FAILED = "The upload could not be started: "
CONTAINER_FAILED = "Failed to create container for file"


@dataclass
class Box:
    caption: str
    text: str
    answer: str = "OK"
    prefix: bool = False  # the text begins with `text` (an exception's message follows)

    def matches(self, seen):
        text_ok = seen.get("text", "").startswith(self.text) if self.prefix else seen.get("text") == self.text
        return seen.get("caption") == self.caption and text_ok and seen.get("answer") == self.answer

    def __str__(self):
        return f"{self.caption!r}/{self.text!r}{'...' if self.prefix else ''} -> {self.answer}"


def error(text, prefix=False):
    return Box(ERROR, text, prefix=prefix)


def question(name, answer):
    """The upload question names the file as the host does (its path)."""
    return Box("Orvanta - ", f"Upload the file {name} into the current project?", answer)


@dataclass
class Case:
    name: str
    faults: list        # queued before the run, in the order of the cases
    steps: list         # script steps after the boxes' answers
    boxes: list         # the boxes, in order
    logged_in: bool     # the login button's text after the case
    loads: bool = False  # the case ends with the platform's file handed to the host
    states: list = None  # the buttons' enabled states after the case (log in, select, open, add, put)


def fault(method, path, prefix=False, **reply):
    # The platform's interface lies under API; the upload endpoint and the direct addresses do not.
    full = path if path.startswith((UPLOAD, "/direct/")) else API + path
    return {"method": method, ("path_prefix" if prefix else "path"): full, **reply}


def status_500(method, path, prefix=False, times=1):
    return fault(method, path, prefix, status=500, body="", times=times)


def not_json(method, path, prefix=False, times=1):
    return fault(method, path, prefix, body=NOT_JSON, times=times)


def passes(method, path, prefix=False, times=1):
    """A fault that changes nothing: it takes the request so that the next fault waits for the next one."""
    return fault(method, path, prefix, times=times)


# ---- the mock ------------------------------------------------------------------------------

def project_seed(base, kind):
    """The default users with one project (the project selector takes the first): one inline IFC
    file, one behind a direct download address, no contributions, or contributions without IFC."""
    project = dict(base["projects"][0], id=201, name="Tower", num_contributions=1)
    contributions = {
        "inline": [{"id": 601, "project_id": 201, "name": "tower.ifc", "description": "Tower",
                    "date_create": "2026-03-01 09:00:00", "size": len(TOWER),
                    "files": [{"filename": "tower.ifc", "size": len(TOWER)}], "folders": [],
                    "documents": [{"id": 9101, "name": "tower.ifc", "content": TOWER}]}],
        "direct": [{"id": 602, "project_id": 201, "name": "Bridge", "description": "Bridge",
                    "date_create": "2026-03-02 09:00:00", "size": len(BRIDGE), "files": [], "folders": [],
                    "documents": [{"id": 9102, "filename": "bridge.ifc", "delivery": "direct",
                                   "content": BRIDGE}]}],
        # A name that Windows keeps for a device: the download refuses it.
        "refused": [{"id": 605, "project_id": 201, "name": "Device", "description": "Device",
                     "date_create": "2026-03-05 09:00:00", "size": len(TOWER),
                     "files": [{"filename": "con.ifc", "size": len(TOWER)}], "folders": [],
                     "documents": [{"id": 9105, "name": "con.ifc", "content": TOWER}]}],
        "empty": [],
        "no_ifc": [{"id": 604, "project_id": 201, "name": "Notes", "description": "Notes",
                    "date_create": "2026-03-04 09:00:00", "size": 11,
                    "files": [{"filename": "notes.txt", "size": 11}],
                    "folders": [{"name": "Drawings", "files": [{"filename": "plan.dwg", "size": 3}],
                                 "folders": [], "documents": []}],
                    "documents": [{"id": 9104, "name": "notes.txt", "content": "not a model"}]}],
    }[kind]
    return {"users": base["users"], "login_user": base["login_user"], "clients": base["clients"],
            "projects": [project], "contributions": contributions}


def closed_port():
    """A port on which nothing listens (bound, then released)."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# ---- the viewer's output -------------------------------------------------------------------

FIELD = re.compile(r'(\w+)="((?:[^"\\]|\\.)*)"')


def parse_dialog(line):
    return {name: value.replace('\\"', '"').replace("\\n", "\n") for name, value in FIELD.findall(line)}


def segments(stdout, count):
    """The output of each case: from its marker step to the next case's marker."""
    parts = []
    for index in range(count):
        start = stdout.find(f"step: wait {MARK + index}\n")
        end = stdout.find(f"step: wait {MARK + index + 1}\n") if index + 1 < count else len(stdout)
        parts.append(stdout[start:end if end >= 0 else len(stdout)] if start >= 0 else "")
    return parts


def last_ribbon(segment):
    part = segment.rsplit("step: dump-ribbon\n", 1)
    return part[1].split("step: ", 1)[0] if len(part) == 2 else ""


def models(ribbon):
    return re.findall(r'^model "([^"]*)"', ribbon, re.M)


MARK = 300  # the marker step of case i is "wait MARK+i": the faults of the case are queued then


def live_run(viewer, steps, on_line, timeout):
    """Viewer.run, reading the viewer's output as it comes: `on_line` sees each line at once."""
    script = viewer.root / "script.txt"
    script.write_text("\n".join(steps) + "\n", encoding="utf-8")
    journal = viewer.root / "journal.txt"
    if journal.exists():
        journal.unlink()
    process = subprocess.Popen(
        [viewer.wine, str(viewer.root / "lumora.exe"), "--hidden", "--lang", "en", "--journal", windows_path(journal),
         "--script", windows_path(script)], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
        encoding="utf-8", errors="replace")
    out, err = [], []

    def read_out():
        for line in process.stdout:
            out.append(line)
            on_line(line.rstrip("\n"))

    readers = [threading.Thread(target=read_out, daemon=True),
               threading.Thread(target=lambda: err.extend(process.stderr), daemon=True)]
    for reader in readers:
        reader.start()
    try:
        code = process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        # A hang: what the viewer printed until then shows the case it hung in.
        process.kill()
        process.wait(timeout=30)
        code = None
    for reader in readers:
        reader.join(timeout=10)
    text = "".join(out) + ("" if code is not None else f"\n(no end within {timeout} s)\n")
    lines = journal.read_text(encoding="utf-8").splitlines() if journal.exists() else []
    return ViewerRun(-1 if code is None else code, text, lines, "".join(err))


def run_cases(t, viewer, title, seed, cases, setup=(), teardown=(), env=None, base_models=(), timeout=90):
    """One viewer run: the setup steps, then each case (a marker, the answers, its steps, a ribbon
    dump), then the teardown. A case's faults are queued when its marker step runs (the marker
    waits long enough for that), and those it left waiting are taken back. Checks each case's
    boxes, ribbon and loaded files, and the run's journal."""
    control("POST", "reset", seed)
    steps = list(setup)
    for index, case in enumerate(cases):
        steps += [f"wait {MARK + index}"] + [f"answer {box.answer}" for box in case.boxes] + case.steps + \
                 ["dump-ribbon"]
    steps += list(teardown)
    unmet = {}

    def take_back(index):
        if index >= 0:
            unmet[index] = [f for f in control("GET", "faults")["faults"] if f["left"] > 0]
        control("POST", "faults/clear")

    def on_line(line):
        words = line.split()
        index = int(words[2]) - MARK if words[:2] == ["step:", "wait"] and words[2:3] and words[2].isdigit() else -1
        if 0 <= index < len(cases):
            take_back(index - 1)
            if cases[index].faults:
                control("POST", "faults", cases[index].faults)

    saved = {name: os.environ.get(name) for name in (env or {})}
    os.environ.update(env or {})
    try:
        run = live_run(viewer, steps, on_line, timeout)
    finally:
        for name, value in saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value
    take_back(len(cases) - 1)
    t.check(f"{title}: the script ran through (exit code 0, every box answered)", run.returncode == 0,
            run.stdout + ("\n  stderr:\n" + run.stderr[-6000:] if run.stderr.strip() else ""))
    made = recorded_requests()
    if run.returncode != 0:
        print(f"  {title}: the requests of the run:\n" + "\n".join(
            f"    {r['method']} {r['target'][:100]} fault={r.get('fault')}" for r in made))
    loaded = 0
    previous = list(base_models)
    for case, segment in zip(cases, segments(run.stdout, len(cases))):
        name = f"{title} / {case.name}"
        t.check(f"{name}: each fault met its request", not unmet.get(cases.index(case)), unmet.get(cases.index(case)))
        seen = [parse_dialog(line) for line in segment.splitlines() if line.startswith("dialog:")]
        t.check(f"{name}: the boxes", len(seen) == len(case.boxes) and
                all(box.matches(d) for box, d in zip(case.boxes, seen)),
                "expected " + "; ".join(map(str, case.boxes)) + "\n  seen:\n  " +
                "\n  ".join(line for line in segment.splitlines() if line.startswith(("dialog:", "script error"))))
        ribbon = last_ribbon(segment)
        t.check(f"{name}: the host still answers", ribbon.startswith("group "), segment)
        text = "Log out" if case.logged_in else "Log in"
        t.check(f"{name}: the login button reads {text}", re.search(r'button \d+ "' + text + '"', ribbon) is not None,
                ribbon)
        if case.states is not None:
            now_states = re.findall(r"enabled=(true|false)", ribbon)
            t.check(f"{name}: the buttons' states", now_states == case.states, ribbon)
        loaded += case.loads
        now = models(ribbon)
        if case.loads:
            t.check(f"{name}: the platform's file is loaded", len(now) == 1 and not now[0].startswith("Z:"), now)
        else:
            t.check(f"{name}: the models unchanged", now == previous, f"before {previous}, after {now}")
        previous = now
    calls = run.calls("load_ifc") + run.calls("add_ifc")
    t.check(f"{title}: files handed to the host only by the cases that load", len(calls) == loaded, calls)
    return run, made


# ---- the cases -------------------------------------------------------------------------------

def login_cases():
    login = ["click Log in"]
    relogin = ["click Log in", "click Log out"]
    return [
        Case("token request answers 500", [status_500("POST", "/LOGIN")], login, [], False),
        Case("token request answers no JSON", [not_json("POST", "/LOGIN")], login, [], False),
        Case("token request dropped", [fault("POST", "/LOGIN", drop=True)], login, [], False),
        Case("session request answers 500", [status_500("GET", "/LOGIN/", prefix=True)], login,
             [Box(*AUTHORISE), Box(*LOGIN_FAILED)], False),
        Case("session request answers no JSON", [not_json("GET", "/LOGIN/", prefix=True)], login,
             [Box(*AUTHORISE), Box(*LOGIN_FAILED)], False),
        # The user record is asked for by the command and again by the refresh of the buttons.
        Case("user request answers 500", [status_500("GET", "/SESSION", times=2)], relogin,
             [Box(*AUTHORISE), error(USER_DATA_FAILED), error(USER_DATA_FAILED)], False),
        Case("user request answers no JSON", [not_json("GET", "/SESSION", times=2)], relogin,
             [Box(*AUTHORISE), error(USER_DATA_FAILED), error(USER_DATA_FAILED)], False),
        Case("user request dropped", [fault("GET", "/SESSION", drop=True, times=2)], relogin,
             [Box(*AUTHORISE), error(USER_DATA_FAILED), error(USER_DATA_FAILED)], False),
    ]


LOGIN = ["answer OK", "click Log in"]
SELECT = ["answer OK", "click Select project"]


def select_cases():
    select = ["click Select project"]
    return [
        Case("listing answers 500", [status_500("GET", "/projects")], select, [error(NO_PROJECT_CHOSEN)], True),
        Case("listing answers no JSON", [not_json("GET", "/projects")], select, [error(NO_PROJECT_CHOSEN)], True),
        Case("listing dropped", [fault("GET", "/projects", drop=True)], select, [error(NO_PROJECT_CHOSEN)], True),
        Case("no project", [fault("GET", "/projects", set={"records": [], "total": 0})], select,
             [error(NO_PROJECT_CHOSEN)], True),
        # None of the failed choices made a project current.
        Case("open after the failed choices", [], ["click Open IFC"], [error(SELECT_FIRST)], True),
    ]


def open_cases(click, one_file="tower.ifc"):
    """The requests of an open (or add) of a project with one inline file: the listing, the
    contribution's details, the contribution's documents, the document."""
    info = Box(INFO, ONE_FILE + one_file)
    steps = [click, "wait 200"]
    failed = error(FILE_DOWNLOAD_FAILED)
    return [
        Case("listing answers 500", [status_500("GET", "/contributions")], steps, [error("Server error: 500")], True),
        Case("listing answers no JSON", [not_json("GET", "/contributions")], steps, [error(UNREADABLE)], True),
        Case("listing dropped", [fault("GET", "/contributions", drop=True)], steps, [error(UNEXPECTED, True)], True),
        Case("documents request answers 500",
             [passes("GET", "/contributions/601"), status_500("GET", "/contributions/601")], steps,
             [info, error(DOWNLOAD_FAILED + "500"), failed], True),
        Case("documents request answers no JSON",
             [passes("GET", "/contributions/601"), not_json("GET", "/contributions/601")], steps,
             [info, error("The contribution's data could not be read."), failed], True),
        Case("documents request dropped",
             [passes("GET", "/contributions/601"), fault("GET", "/contributions/601", drop=True)], steps,
             [info, error(DOWNLOAD_ERROR, True), failed], True),
        Case("document answers 500", [status_500("GET", "/documents/9101")], steps,
             [info, error(DOWNLOAD_FAILED + "500"), failed], True),
        # A body that begins with "{" is a record naming the file's address; one that does not
        # parse names none.
        Case("document answers no JSON", [not_json("GET", "/documents/9101")], steps, [info, failed], True),
        Case("document dropped", [fault("GET", "/documents/9101", drop=True)], steps,
             [info, error(DOWNLOAD_ERROR, True), failed], True),
    ]


def details_cases(click):
    """The details request fails without a box: the listing's own record is scanned and the file
    is loaded."""
    return [Case("details request answers 500 (no box, the listing's record serves)",
                 [status_500("GET", "/contributions/601")], [click, "wait 500"],
                 [Box(INFO, ONE_FILE + "tower.ifc")], True, loads=True)]


def direct_cases():
    info = Box(INFO, ONE_FILE + "bridge.ifc")
    steps = ["click Open IFC", "wait 200"]
    failed = error(FILE_DOWNLOAD_FAILED)
    return [
        Case("direct download answers 500", [status_500("GET", "/direct/9102")], steps,
             [info, error("The download failed: 500"), failed], True),
        Case("direct download dropped", [fault("GET", "/direct/9102", drop=True)], steps,
             [info, error(DOWNLOAD_ERROR, True), failed], True),
        # Cut off after 100 of its bytes: a partial file must not reach the host.
        Case("direct download cut off", [fault("GET", "/direct/9102", truncate=100)], steps,
             [info, error(DOWNLOAD_ERROR, True), failed], True),
        Case("document record answers 500", [status_500("GET", "/documents/9102")], steps,
             [info, error(DOWNLOAD_FAILED + "500"), failed], True),
        Case("document record without its address", [fault("GET", "/documents/9102", omit=["record.url"])], steps,
             [info, failed], True),
    ]


def put_cases(annex):
    """The requests of a put of one local file: the check whether the project holds it, the
    contribution, the upload of the file and the close of its container."""
    put = ["click Put IFC", "wait 200"]
    no, yes = question(annex, "No"), question(annex, "Yes")
    return [
        Case("check answers 500", [status_500("GET", "/contributions")], put,
             [error("Server error: 500"), no], True),
        Case("check answers no JSON", [not_json("GET", "/contributions")], put, [error(UNREADABLE), no], True),
        Case("check dropped", [fault("GET", "/contributions", drop=True)], put, [error(UNEXPECTED, True), no], True),
        Case("contribution answers 500", [status_500("POST", "/contributions")], put,
             [yes, error(START_FAILED), error(CONTAINER_FAILED)], True),
        Case("contribution answers no JSON", [not_json("POST", "/contributions")], put,
             [yes, error(START_FAILED), error(CONTAINER_FAILED)], True),
        Case("contribution dropped", [fault("POST", "/contributions", drop=True)], put,
             [yes, error(UNEXPECTED, True), error(UNEXPECTED, True)], True),
        Case("upload answers 500", [status_500("POST", UPLOAD)], put,
             [yes, error("The upload failed: File upload error: 500"), error("File upload error: 500")], True),
        Case("upload dropped", [fault("POST", UPLOAD, drop=True)], put,
             [yes, error("The upload failed: Error during file upload: ", True),
              error("Error during file upload: ", True)], True),
        Case("close answers 500", [passes("POST", UPLOAD), status_500("POST", UPLOAD)], put,
             [yes, error("The upload could not be completed: Container close error: 500"),
              error("Container close error: 500")], True),
        Case("close dropped", [passes("POST", UPLOAD), fault("POST", UPLOAD, drop=True)], put,
             [yes, error("The upload could not be completed: Error during container close: ", True),
              error("Error during container close: ", True)], True),
        # Any body but an error record counts as a completed upload step (here the platform
        # itself did nothing with the file).
        Case("upload and close answer no JSON", [not_json("POST", UPLOAD, times=2)], put,
             [yes, Box(SUCCESS, "The file was uploaded.")], True),
        # After all that the platform still works: the upload goes through, and the next put
        # finds the file in the project.
        Case("no fault: uploaded", [], put, [yes, Box(SUCCESS, "The file was uploaded.")], True),
        Case("put again: the file is there", [], put, [Box(INFO, "This file is already in the project: " + annex)],
             True),
    ]


def main():
    args = viewer_arguments()
    t = Checks()
    if not MOCK:
        print("run under with_mock_platform.py")
        return 2

    with Viewer(args.stage, args.wine) as viewer:
        os.environ["ORVANTA_BROWSER_RECORD"] = str(viewer.root / "browser.jsonl")
        control("POST", "reset")
        base = control("GET", "state")
        seed = {kind: project_seed(base, kind) for kind in ("inline", "direct", "refused", "empty", "no_ifc")}
        annex = viewer.root / "annex.ifc"
        annex.write_text(TOWER.replace("'Tower'", "'Annex'"), encoding="ascii")
        local = windows_path(annex)

        # Nothing listens at the platform's address: the first login step fails, no box.
        run_cases(t, viewer, "platform down", seed["inline"],
                  [Case("log in", [], ["click Log in"], [], False)],
                  env={"ORVANTA_API_URL": f"http://127.0.0.1:{closed_port()}/v1/ORVANTA",
                       "ORVANTA_UPLOAD_URL": f"http://127.0.0.1:{closed_port()}/apiupload.asp"})

        run_cases(t, viewer, "log in", seed["inline"], login_cases())
        run_cases(t, viewer, "select project", seed["inline"], select_cases(), setup=LOGIN)
        opens = open_cases("click Open IFC")
        run_cases(t, viewer, "open", seed["inline"], opens[:5], setup=LOGIN + SELECT)
        run_cases(t, viewer, "open", seed["inline"], details_cases("click Open IFC") + opens[5:], setup=LOGIN + SELECT)
        run_cases(t, viewer, "open (direct download)", seed["direct"], direct_cases(), setup=LOGIN + SELECT)

        # Add needs a model: the local file, opened by the first case.
        # The first case opens it: the refresh's check fails with its box, and counts the file as
        # not in the project, so put is enabled.
        refresh = Case("button refresh: the check answers 500", [status_500("GET", "/contributions")],
                       [f"open {local}", "wait 200"], [error("Server error: 500")], True, states=["true"] * 5)
        run_cases(t, viewer, "add", seed["inline"], [refresh] + open_cases("click Add IFC to model"),
                  setup=LOGIN + SELECT, base_models=[local])

        run, made = run_cases(t, viewer, "put", seed["inline"], put_cases(local),
                              setup=LOGIN + SELECT + [f"open {local}", "wait 200"], base_models=[local])
        names = [f.get("filename") for c in control("GET", "state")["contributions"] for f in c.get("files", [])]
        t.check("put: the platform holds the file once", names.count("annex.ifc") == 1, names)

        # Once logged in, every request of the platform fails (the connection dropped): each
        # command ends with its box and the host keeps running.
        gone = [{"drop": True, "times": 0}]
        down = [
            Case("put", gone, ["click Put IFC", "wait 200"],
                 [error(UNEXPECTED, True), question(local, "Yes"), error(UNEXPECTED, True),
                  error(UNEXPECTED, True)], True),
            Case("open", gone, ["click Open IFC", "wait 200"], [error(UNEXPECTED, True)], True),
            Case("add", gone, ["click Add IFC to model", "wait 200"], [error(UNEXPECTED, True)], True),
            Case("select project", gone, ["click Select project"], [error(NO_PROJECT_CHOSEN)], True),
        ]
        run_cases(t, viewer, "platform gone after login", seed["inline"], down,
                  setup=LOGIN + SELECT + [f"open {local}", "wait 200"], base_models=[local])

        # A project without contributions, and one whose contributions hold no IFC file.
        for kind, text in (("empty", "The project has no contributions."), ("no_ifc", "The project has no IFC files.")):
            run_cases(t, viewer, f"project: {kind}", seed[kind], [
                Case("open", [], ["click Open IFC", "wait 200"], [error(text)], True),
                Case("add", [], ["click Add IFC to model", "wait 200"], [error(text)], True),
            ], setup=LOGIN + SELECT + [f"open {local}", "wait 200"], base_models=[local])
        # A chosen file whose name the download refuses: its box, no download request, no file.
        run, made = run_cases(t, viewer, "project: a name the download refuses", seed["refused"], [
            Case("open", [], ["click Open IFC", "wait 200"],
                 [Box(INFO, ONE_FILE + "con.ifc"), error(DOWNLOAD_ERROR + "Invalid file name: con.ifc")], True),
        ], setup=LOGIN + SELECT)
        downloads = [r["target"] for r in made if "/documents/" in r["target"] or
                     r["target"].startswith(API + "/contributions/605?expand=documents&lang_interface=")]
        t.check("project: a name the download refuses: nothing downloaded", not downloads, downloads)
        no_language(t, viewer, seed["inline"])
    return t.finish()


def no_language(t, viewer, seed):
    """Without the language file every text is empty: the buttons are clicked by id, and the boxes
    (the system's OK button) still show, with empty captions and texts."""
    language = viewer.root / "plugins" / "orvanta_data" / "lang.en"
    kept = language.read_bytes()
    language.unlink()
    try:
        control("POST", "reset", seed)
        first = viewer.run(["dump-ribbon"])
        ids = [int(i) for i in re.findall(r"^\s+(?:button|dropdown) (\d+)", first.stdout, re.M)]
        t.check("no language file: five buttons without text",
                len(ids) == 5 and first.stdout.count('""') >= 5, first.stdout)
        if len(ids) != 5:
            return
        login, select, open_, _, put = ids
        control("POST", "faults", [status_500("GET", "/LOGIN/", prefix=True), status_500("GET", "/projects")])
        run = viewer.run(["answer OK", "answer OK", f"click-id {login}",
                          "answer OK", f"click-id {login}", "dump-ribbon",
                          "answer OK", f"click-id {select}",
                          "answer OK", f"click-id {open_}",
                          f"click-id {login}", "dump-ribbon"], timeout=90)
        t.check("no language file: the script ran through", run.returncode == 0, run.stdout)
        seen = [parse_dialog(line) for line in run.stdout.splitlines() if line.startswith("dialog:")]
        t.check("no language file: the boxes of a failed login, a login, a failed choice and an open without "
                "a project, each with empty texts",
                len(seen) == 5 and all(d.get("caption") == "" and d.get("text") == "" and d.get("answer") == "OK"
                                       for d in seen), run.stdout)
        dumps = run.stdout.split("step: dump-ribbon\n")[1:]
        t.check("no language file: logged in, the user in the hint",
                len(dumps) == 2 and "Anna Nowak" in dumps[0] and dumps[0].count("enabled=true") == 3, run.stdout)
        t.check("no language file: logged out at the end",
                len(dumps) == 2 and dumps[1].count("enabled=true") == 1, run.stdout)

        # The project selector's buttons have no text either: it is answered by position. Open the
        # project's file, add a local one and put both: the boxes show with the names alone (the
        # loaded file's with its folder).
        control("POST", "reset", seed)
        local = viewer.root / "pier.ifc"
        local.write_text(TOWER.replace("'Tower'", "'Pier'"), encoding="ascii")
        run = viewer.run(["answer OK", f"click-id {login}", "answer #1", f"click-id {select}",
                          "answer OK", f"click-id {open_}", "wait 500", f"add {windows_path(local)}", "wait 100",
                          "answer OK", "answer Yes", "answer OK", f"click-id {put}", "wait 200", "dump-ribbon"],
                         timeout=90)
        t.check("no language file, open and put: the script ran through", run.returncode == 0, run.stdout)
        seen = [parse_dialog(line) for line in run.stdout.splitlines() if line.startswith("dialog:")]
        t.check("no language file: the selector answered by position, the boxes with the names alone",
                [(d.get("class"), d.get("text", "").split("\\")[-1], d.get("answer")) for d in seen] ==
                [("#32770", "", "OK"), ("TformProjectSelector", "", "#1"), ("#32770", "tower.ifc", "OK"),
                 ("#32770", "tower.ifc", "OK"), ("#32770", "", "Yes"), ("#32770", "", "OK")], run.stdout)
        t.check("no language file: the project's file loaded", len(run.calls("load_ifc")) == 1 and
                'tower.ifc" schema="IFC4"' in run.stdout, run.journal)
        names = [f.get("filename") for c in control("GET", "state")["contributions"] for f in c.get("files", [])]
        t.check("no language file: the local file uploaded", "pier.ifc" in names, names)
    finally:
        language.write_bytes(kept)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The add command and the user's cancels on the way to a downloaded file, in the stand-in viewer
through its script runner, against the mock platform (run under tests/platform/with_mock_platform.py)
and the browser stand-in (the browser_standin fixture):

- add through the open button's drop-down after an open: the second file of the project is
  downloaded and handed to the host as an added model, found alone or chosen in the selector;
- Cancel in the IFC file selector, and Cancel in the progress window while the download is held
  back by the mock, each for the open and for the add command: no file reaches the host, the
  command shows no box and does not refresh the buttons; the progress window says that it is
  cancelling and closes;
- the progress window closed with its title bar's close box while the download is held back:
  only the window goes, the file still reaches the host.

Each case is checked in the host's journal (the script's marks bracket a case), the dialogs and
progress windows the viewer printed, the mock's record of requests and the files left in the
temporary folder. Every dialog and progress window is answered by the script; every wait is
bounded."""
import os
import re
import secrets
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from viewer_run import Checks, Viewer, viewer_arguments, windows_path  # noqa: E402
from platform_under_test import MOCK, control, recorded_requests  # noqa: E402

API = "/v1/ORVANTA"
LISTING = f"{API}/contributions"
# Long enough for the progress window to be read and pressed while the document is on its way.
HELD_BACK_SECONDS = 5


def requests_made():
    return [(r["method"], r["target"]) for r in recorded_requests()]


def ifc(name, schema):
    return ("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');\n"
            f"FILE_SCHEMA(('{schema}'));\nENDSEC;\nDATA;\n#1=IFCPROJECT('{name}',$,'{name}',$,$,$,$,$,$);\n"
            "ENDSEC;\nEND-ISO-10303-21;\n")


class Project:
    """One project with two IFC files in two contributions, named afresh for each run so that a
    file in the temporary folder can only come from that run."""

    def __init__(self):
        tag = secrets.token_hex(4)
        self.first = f"quay-{tag}.ifc"
        self.second = f"crane-{tag}.ifc"
        self.content = {self.first: ifc("Quay", "IFC4"), self.second: ifc("Crane", "IFC2X3")}
        self.document = {self.first: 9101, self.second: 9102}
        self.contribution = {self.first: 601, self.second: 602}

    def seed(self):
        state = control("GET", "state")
        contributions = [{"id": self.contribution[name], "project_id": 201, "name": name,
                          "description": name.split("-")[0].title(), "date_create": "2026-03-01 09:00:00",
                          "size": len(self.content[name]),
                          "files": [{"filename": name, "size": len(self.content[name])}], "folders": [],
                          "documents": [{"id": self.document[name], "name": name, "content": self.content[name]}]}
                         for name in (self.first, self.second)]
        control("POST", "reset", {"users": state["users"], "login_user": state["login_user"],
                                  "clients": state["clients"],
                                  "projects": [dict(state["projects"][0], id=201, name="Harbour", num_contributions=2)],
                                  "contributions": contributions})
        control("POST", "requests/clear")


def dialogs(stdout):
    return [line for line in stdout.splitlines() if line.startswith("dialog:")]


def step_output(stdout, step):
    """What the viewer printed while the given step ran (dialogs, progress windows)."""
    if "step: " + step + "\n" not in stdout:
        return ""
    return stdout.split("step: " + step + "\n", 1)[1].split("\nstep: ", 1)[0]


def printed_between(stdout, start, end):
    """What the viewer printed between two mark steps of the script."""
    return stdout.split(f"step: mark {start}\n", 1)[-1].split(f"step: mark {end}\n", 1)[0]


def between_marks(journal, start, end):
    """The host calls the plug-in made between two marks of the script."""
    try:
        first, last = journal.index(f'mark("{start}")'), journal.index(f'mark("{end}")')
    except ValueError:
        return None
    return journal[first + 1:last]


def ribbon_after(stdout, step):
    part = stdout.split("step: " + step + "\n", 1)[-1]
    return part.split("step: dump-ribbon\n", 1)[1].split("step: ", 1)[0] if "step: dump-ribbon\n" in part else ""


def progress_windows(stdout):
    """Each progress window by its number: the lines that showed it, then whether it closed."""
    windows = {}
    for line in stdout.splitlines():
        shown = re.match(r"progress (\d+): (.*)$", line)
        closed = re.match(r"progress (\d+) closed$", line)
        if shown:
            windows.setdefault(int(shown.group(1)), {"lines": [], "closed": False})["lines"].append(shown.group(2))
        elif closed:
            windows.setdefault(int(closed.group(1)), {"lines": [], "closed": False})["closed"] = True
    return windows


class TempFolder:
    """The temporary folder of the Wine prefix, where the plug-in saves what it downloads."""

    def __init__(self, wine):
        env = dict(os.environ)
        windows = subprocess.run([wine, "cmd", "/c", "echo", "%TEMP%"], capture_output=True, text=True,
                                 timeout=120, env=env).stdout.strip()
        unix = subprocess.run([wine, "winepath", "-u", windows], capture_output=True, text=True,
                              timeout=120, env=env).stdout.strip()
        self.path = Path(unix) if unix else None

    def file(self, name):
        return self.path / name if self.path else None


LOGIN = ["answer OK", "click Log in", "answer OK", "click Select project"]


def add_after_open(t, viewer, temp):
    """Open takes the selector's first file; add then finds one file (the mock leaves the first
    contribution out of the second listing) and adds it to the open model."""
    project = Project()
    project.seed()
    # Only the listings of a file choice expand folders (the put button's check between them does not).
    choice = {"method": "GET", "path": LISTING, "query_contains": "expand=folders"}
    control("POST", "faults", [choice, dict(choice, omit=["records.0"])])
    run = viewer.run(LOGIN + ["answer OK", "click Open IFC", "wait 300", "dump-ribbon",
                              "mark add", "answer OK", "click Add IFC to model", "mark added",
                              "wait 500", "dump-ribbon"], timeout=300)
    control("POST", "faults/clear")
    t.check("add: the script ran through", run.returncode == 0, run.stdout)

    opening = dialogs(step_output(run.stdout, "click Open IFC"))
    t.check("add: the open went through the selector, answered OK",
            len(opening) == 1 and 'caption="IFC files"' in opening[0] and 'answer="OK"' in opening[0], opening)
    adding = dialogs(step_output(run.stdout, "click Add IFC to model"))
    t.check("add: the one file found is named, nothing else is shown",
            len(adding) == 1 and
            f'text="One IFC file found, it will be downloaded: {project.second}"' in adding[0], adding)

    calls = between_marks(run.journal, "add", "added") or []
    added = [c for c in calls if c.startswith("add_ifc(")]
    t.check("add: the downloaded file is handed to the host as an added model",
            len(added) == 1 and added[0].endswith(f'\\{project.second}")') and
            not any(c.startswith("load_ifc(") for c in calls), calls)
    t.check("add: the buttons are refreshed after the add",
            any(c.startswith("set_button_state(") for c in calls[calls.index(added[0]):] if added), calls)

    ribbon = ribbon_after(run.stdout, "mark added")
    models = re.findall(r'^model "([^"]*)" schema="([^"]*)"$', ribbon, re.M)
    t.check("add: both models loaded, each with its schema",
            [(Path(m.replace("\\", "/")).name, s) for m, s in models] ==
            [(project.first, "IFC4"), (project.second, "IFC2X3")], ribbon)
    t.check("add: both files in the project: add enabled, put disabled",
            re.findall(r"enabled=(true|false)", ribbon) == ["true", "true", "true", "true", "false"], ribbon)

    made = requests_made()
    listings = [i for i, (_, target) in enumerate(made)
                if target.split("?")[0] == LISTING and "expand=folders" in target]
    t.check("add: the project's files listed for the open and for the add",
            len(listings) == 2 and all("project_id=201" in made[i][1] for i in listings), made)
    second = project.contribution[project.second]
    tail = made[listings[1]:] if len(listings) == 2 else []
    t.check("add: after its listing, the second file's contribution and document are fetched",
            ("GET", f"{API}/contributions/{second}?expand=documents&lang_interface=en") in tail and
            ("GET", f"{API}/documents/{project.document[project.second]}?lang_interface=en") in tail and
            not any(target.startswith(f"{API}/documents/{project.document[project.first]}") for _, target in tail),
            tail)
    saved = temp.file(project.second)
    t.check("add: the file in the temporary folder is the document, whole",
            saved is not None and saved.exists() and
            saved.read_text(encoding="ascii") == project.content[project.second], saved)


def add_chosen_in_selector(t, viewer):
    """Open takes the selector's first file; add lists both files again and the user moves to the
    second row before OK: that file is the one downloaded and added."""
    project = Project()
    project.seed()
    run = viewer.run(LOGIN + ["answer OK", "click Open IFC", "wait 300",
                              "mark add", "answer OK down 1", "click Add IFC to model", "mark added",
                              "wait 500", "dump-ribbon"], timeout=300)
    t.check("chosen add: the script ran through", run.returncode == 0, run.stdout)
    adding = dialogs(step_output(run.stdout, "click Add IFC to model"))
    t.check("chosen add: the selector, answered on its second row",
            len(adding) == 1 and 'caption="IFC files"' in adding[0] and 'answer="OK down 1"' in adding[0], adding)
    added = [c for c in between_marks(run.journal, "add", "added") or [] if c.startswith("add_ifc(")]
    t.check("chosen add: the second file is handed to the host as an added model",
            len(added) == 1 and added[0].endswith(f'\\{project.second}")'), added)
    models = re.findall(r'^model "([^"]*)"', ribbon_after(run.stdout, "mark added"), re.M)
    t.check("chosen add: both files loaded, the first once",
            [Path(m.replace("\\", "/")).name for m in models] == [project.first, project.second], models)


CANCELS = [
    # (command, whether a model must be open first)
    ("Open IFC", False),
    ("Add IFC to model", True),
]


def cancels(t, viewer, temp):
    """For each command: Cancel in the selector, then Cancel in the progress window of a download
    that the mock holds back, then the close box of that window during another such download."""
    for command, needs_model in CANCELS:
        project = Project()
        project.seed()
        local = viewer.root / "local.ifc"
        local.write_text(ifc("Local", "IFC4"), encoding="ascii")
        document, other = project.document[project.first], project.document[project.second]
        # Both downloads are held back; the third file choice finds the second file alone.
        choice = {"method": "GET", "path": LISTING, "query_contains": "expand=folders"}
        control("POST", "faults", [{"method": "GET", "path": f"{API}/documents/{document}", "delay": HELD_BACK_SECONDS},
                                   {"method": "GET", "path": f"{API}/documents/{other}", "delay": HELD_BACK_SECONDS},
                                   choice, choice, dict(choice, omit=["records.0"])])
        steps = LOGIN + ([f"open {windows_path(local)}", "wait 200"] if needs_model else []) + [
            "mark selector", "answer Cancel", f"click {command}", "mark selector done", "wait 300",
            "mark transfer", "answer OK", f"progress Cancel when {project.first}", f"click {command}",
            "mark transfer done", "wait 1500", "dump-ribbon",
            "mark closing", "answer OK", f"progress-close when {project.second}", f"click {command}",
            "mark closing done", "wait 300", "dump-ribbon"]
        run = viewer.run(steps, timeout=300)
        control("POST", "faults/clear")
        made = requests_made()
        t.check(f"{command}: the script ran through", run.returncode == 0, run.stdout)

        # Cancel in the selector: nothing downloaded, handed over, shown or refreshed.
        shown = dialogs(step_output(run.stdout, "click " + command))
        t.check(f"{command}, selector: the selector only, answered Cancel",
                len(shown) == 1 and 'caption="IFC files"' in shown[0] and 'answer="Cancel"' in shown[0], shown)
        calls = between_marks(run.journal, "selector", "selector done")
        t.check(f"{command}, selector: no file to the host, no refresh of the buttons",
                calls is not None and not any(c.startswith(("load_ifc(", "add_ifc(", "set_button_state("))
                                              for c in calls), calls)

        # Cancel in the progress window while the document is held back.
        steps_output = printed_between(run.stdout, "transfer", "transfer done")
        shown = dialogs(steps_output)
        t.check(f"{command}, transfer: the selector answered OK, then no box",
                len(shown) == 1 and 'caption="IFC files"' in shown[0] and 'answer="OK"' in shown[0], shown)
        calls = between_marks(run.journal, "transfer", "transfer done")
        t.check(f"{command}, transfer: no file to the host, no refresh of the buttons",
                calls is not None and not any(c.startswith(("load_ifc(", "add_ifc(", "set_button_state("))
                                              for c in calls), calls)
        # The window answers while the viewer's thread waits for the document: it is pressed, says
        # that it is cancelling and closes before the command has ended.
        windows = progress_windows(steps_output)
        pressed = [w for w in windows.values() if any('answer="Cancel"' in line for line in w["lines"])]
        lines = pressed[0]["lines"] if pressed else [""]
        press = next((i for i, line in enumerate(lines) if 'answer="Cancel"' in line), 0)
        t.check(f"{command}, transfer: the download's window, pressed while the file is on its way",
                len(pressed) == 1 and
                f'caption="Orvanta" label="Downloading" label="{project.first}"' in lines[press] and
                'button="Cancel"' in lines[press], windows)
        t.check(f"{command}, transfer: the window says it is cancelling, then closes, before the command ends",
                len(pressed) == 1 and pressed[0]["closed"] and
                any('label="Error: Cancelling..." button="Close"' in line for line in lines[press + 1:]),
                pressed)
        listing_windows = [w for w in progress_windows(run.stdout).values()
                           if any("Loading the project's files" in line for line in w["lines"])]
        t.check(f"{command}: each listing window completed and closed",
                len(listing_windows) == 3 and
                all(any('label="Completed"' in line for line in w["lines"]) and w["closed"] for w in listing_windows),
                run.stdout)

        ribbon = ribbon_after(run.stdout, "wait 1500")
        models = re.findall(r'^model "([^"]*)"', ribbon, re.M)
        t.check(f"{command}: no model from the project loaded",
                [Path(m.replace("\\", "/")).name for m in models] == (["local.ifc"] if needs_model else []), ribbon)

        # The close box: the window goes, the transfer does not.
        closing_output = printed_between(run.stdout, "closing", "closing done")
        shown = dialogs(closing_output)
        t.check(f"{command}, close box: the one file found is named, then no box",
                len(shown) == 1 and
                f'text="One IFC file found, it will be downloaded: {project.second}"' in shown[0], shown)
        closed = [w for w in progress_windows(closing_output).values()
                  if any('answer="close box"' in line for line in w["lines"])]
        t.check(f"{command}, close box: the download's window closed while the file is on its way, not cancelling",
                len(closed) == 1 and closed[0]["closed"] and
                any(f'label="Downloading" label="{project.second}"' in line for line in closed[0]["lines"]) and
                not any("Cancelling" in line for line in closed[0]["lines"]), closed)
        calls = between_marks(run.journal, "closing", "closing done") or []
        handed = [c for c in calls if c.startswith(("load_ifc(", "add_ifc("))]
        t.check(f"{command}, close box: the file handed to the host, then the buttons refreshed",
                len(handed) == 1 and handed[0].startswith("load_ifc(" if not needs_model else "add_ifc(") and
                handed[0].endswith(f'\\{project.second}")') and
                any(c.startswith("set_button_state(") for c in calls[calls.index(handed[0]):]), calls)
        ribbon = ribbon_after(run.stdout, "mark closing done")
        models = re.findall(r'^model "([^"]*)"', ribbon, re.M)
        t.check(f"{command}, close box: the project's file loaded",
                [Path(m.replace("\\", "/")).name for m in models] ==
                (["local.ifc"] if needs_model else []) + [project.second], ribbon)

        listings = [target for _, target in made if target.split("?")[0] == LISTING and "expand=folders" in target]
        documents = [target for _, target in made if target.startswith(f"{API}/documents/")]
        t.check(f"{command}: three listings, one document request for each file (both held back)",
                len(listings) == 3 and documents == [f"{API}/documents/{document}?lang_interface=en",
                                                     f"{API}/documents/{other}?lang_interface=en"], made)
        # The client does not stop a download once it has started: the cancelled file arrives
        # whole all the same (it is only not handed over).
        for name in (project.first, project.second):
            saved = temp.file(name)
            t.check(f"{command}: {name.split('-')[0]} saved whole in the temporary folder",
                    saved is not None and saved.exists() and
                    saved.read_text(encoding="ascii") == project.content[name], saved)


def main():
    args = viewer_arguments()
    t = Checks()
    if not MOCK:
        print("run under with_mock_platform.py")
        return 2
    temp = TempFolder(args.wine)
    t.check("the prefix's temporary folder", temp.path is not None and temp.path.is_dir(), temp.path)
    with Viewer(args.stage, args.wine) as viewer:
        add_after_open(t, viewer, temp)
        add_chosen_in_selector(t, viewer)
        cancels(t, viewer, temp)
    return t.finish()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Log in, select a project, open an IFC file of it, put the loaded files and log out in the
stand-in viewer, through its script runner, against
the mock platform (run under tests/platform/with_mock_platform.py) and the browser stand-in (named
in the test prefix by the browser_standin fixture). Each step is checked in the viewer's output
(the ribbon and every dialog it answered), the host's journal, the browser's record and the
mock's record of requests. Every dialog is answered by the script; every wait is bounded."""
import json
import os
import re
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from viewer_run import Checks, Viewer, viewer_arguments, windows_path  # noqa: E402
from platform_under_test import MOCK, control, recorded_requests  # noqa: E402



def requests():
    return [(r["method"], r["path"]) for r in recorded_requests()]


def dialogs(stdout):
    return [line for line in stdout.splitlines() if line.startswith("dialog:")]


def states(ribbon):
    """The enabled states in the ribbon's order: log in, select, open, add, put."""
    return re.findall(r"enabled=(true|false)", ribbon)


def ribbon_after(stdout, step):
    """The ribbon dump that follows the given step."""
    part = stdout.split("step: " + step + "\n", 1)[-1]
    return part.split("step: dump-ribbon\n", 1)[1].split("step: ", 1)[0] if "step: dump-ribbon\n" in part else ""


def main():
    args = viewer_arguments()
    t = Checks()
    if not MOCK:
        print("run under with_mock_platform.py")
        return 2

    with Viewer(args.stage, args.wine) as viewer, tempfile.TemporaryDirectory(prefix="browser-") as folder:
        record = Path(folder) / "browser.jsonl"
        os.environ["ORVANTA_BROWSER_RECORD"] = str(record)

        # Login and the project choice (the selector picks its first project, by name: Archive).
        control("POST", "reset")
        control("POST", "requests/clear")
        run = viewer.run(["answer OK", "click Log in", "dump-ribbon",
                          "answer OK", "click Select project", "dump-ribbon",
                          "answer Cancel", "answer OK", "click Select project", "dump-ribbon",
                          "click Log out", "dump-ribbon"], timeout=240)
        t.check("the script ran through", run.returncode == 0, run.stdout)

        seen = dialogs(run.stdout)
        t.check("the authorisation box, answered",
                len(seen) > 0 and 'caption="Orvanta authorisation"' in seen[0] and
                'text="Sign in to Orvanta in the browser window that has opened, then press OK."' in seen[0] and
                'answer="OK"' in seen[0], seen)
        opened = [json.loads(line) for line in record.read_text(encoding="utf-8").splitlines()] if record.exists() else []
        t.check("the authorisation address went to the browser whole",
                len(opened) == 1 and opened[0]["url"].startswith(MOCK + "/authorize?session_temp=") and
                opened[0]["status"] == 200, opened)
        after_login = ribbon_after(run.stdout, "click Log in")
        t.check("logged in: log-out text, the user in the hint",
                'button 2 "Log out" hint="Anna Nowak\nanna.nowak@example.com"' in after_login, after_login)
        t.check("logged in without a model: select and open enabled, add and put disabled",
                'button 3 "Select project"' in after_login and
                after_login.count("enabled=true") == 3 and
                '"Add IFC to model" hint="" small_image' in after_login, after_login)

        t.check("the project selector, answered OK",
                len(seen) > 1 and 'caption="Select project"' in seen[1] and 'answer="OK"' in seen[1], seen)
        t.check("a cancelled choice: the selector, then the error box",
                len(seen) == 4 and 'caption="Select project"' in seen[2] and 'answer="Cancel"' in seen[2] and
                'caption="Error" text="No project was selected."' in seen[3] and 'answer="OK"' in seen[3], seen)

        after_logout = ribbon_after(run.stdout, "click Log out")
        t.check("logged out: log-in text and hint, the others disabled",
                'button 2 "Log in" hint="Not logged in to Orvanta"' in after_logout and
                after_logout.count("enabled=true") == 1, after_logout)

        made = requests()
        logins = [r for r in made if r[1].startswith("/v1/ORVANTA/LOGIN")]
        t.check("the two login steps", [m for m, _ in logins] == ["POST", "GET"] and
                logins[1][1].startswith("/v1/ORVANTA/LOGIN/"), made)
        t.check("the user asked once, the projects listed for each choice",
                made.count(("GET", "/v1/ORVANTA/SESSION")) == 1 and
                made.count(("GET", "/v1/ORVANTA/projects")) == 2, made)
        t.check("log out sends nothing", made[-1] == ("GET", "/v1/ORVANTA/projects"), made)

        # The session request fails with an error status, or its connection drops (the client lets
        # that exception out): the login box, then the failure box; still logged out.
        for name, fault in (("status 500", {"status": 500, "body": ""}), ("dropped connection", {"drop": True})):
            control("POST", "reset")
            control("POST", "faults", {"path_prefix": "/v1/ORVANTA/LOGIN/", **fault})
            run = viewer.run(["answer OK", "answer OK", "click Log in", "dump-ribbon"], timeout=240)
            seen = dialogs(run.stdout)
            t.check(f"{name}: the failure box", run.returncode == 0 and len(seen) == 2 and
                    'caption="Login failed" text="The login to Orvanta did not succeed."' in seen[1], run.stdout)
            t.check(f"{name}: the buttons as before login",
                    'button 2 "Log in" hint="Not logged in to Orvanta"' in ribbon_after(run.stdout, "click Log in"),
                    run.stdout)
            control("POST", "faults/clear")
        open_and_put(t, viewer)
        put_refused(t, viewer)
    return t.finish()


TOWER = ("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');\n"
         "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n#1=IFCPROJECT('0001',$,'Tower',$,$,$,$,$,$);\nENDSEC;\n"
         "END-ISO-10303-21;\n")


def open_and_put(t, viewer):
    """One project with one IFC file: the file is downloaded and loaded; a second, local file is
    put into the project after the question, the first is reported as already there."""
    state = control("GET", "state")
    project = dict(state["projects"][0], id=201, name="Tower", num_contributions=1)
    seed = {"users": state["users"], "login_user": state["login_user"], "clients": state["clients"],
            "projects": [project],
            "contributions": [{"id": 601, "project_id": 201, "name": "tower.ifc", "description": "Tower",
                               "date_create": "2026-03-01 09:00:00", "size": len(TOWER),
                               "files": [{"filename": "tower.ifc", "size": len(TOWER)}], "folders": [],
                               "documents": [{"id": 9101, "name": "tower.ifc", "content": TOWER}]}]}
    control("POST", "reset", seed)
    local = viewer.root / "annex.ifc"
    local.write_text(TOWER.replace("'Tower'", "'Annex'"), encoding="ascii")
    run = viewer.run(["answer OK", "click Log in", "answer OK", "click Select project",
                      "answer OK", "click Open IFC", "wait 500", "dump-ribbon",
                      f"add {windows_path(local)}", "wait 100", "dump-ribbon",
                      "answer OK", "answer Yes", "answer OK", "click Put IFC", "wait 200"], timeout=300)
    t.check("open and put: the script ran through", run.returncode == 0, run.stdout)
    seen = dialogs(run.stdout)
    t.check("one IFC file: the information box names it",
            any('caption="Information" text="One IFC file found, it will be downloaded: tower.ifc"' in d
                for d in seen), seen)
    opened = ribbon_after(run.stdout, "wait 500")
    t.check("the downloaded file is loaded, its schema read",
            'tower.ifc" schema="IFC4"' in opened and run.calls("load_ifc") != [], opened)
    t.check("every loaded file in the project: add enabled, put disabled",
            '"Add IFC to model" hint="" small_image' in opened and
            states(opened) == ["true", "true", "true", "true", "false"], opened)
    added = ribbon_after(run.stdout, "wait 100")
    t.check("a file not in the project: put enabled", states(added) == ["true"] * 5, added)
    t.check("put: the first file is already there, the second is asked for and uploaded",
            any('text="This file is already in the project: ' in d and "tower.ifc" in d for d in seen) and
            any('answer="Yes"' in d and "annex.ifc" in d for d in seen) and
            any('caption="Success"' in d for d in seen), seen)
    names = [f.get("filename") for c in control("GET", "state")["contributions"] for f in c.get("files", [])]
    t.check("the platform holds the uploaded file", "annex.ifc" in names, names)


def put_refused(t, viewer):
    """Three local files, none of them in the project: each refresh of the buttons asks the
    platform about the first loaded file only (it is not there, so put is offered at once); put
    answered No for every file uploads nothing and shows nothing but the three questions."""
    paths = []
    for name in ("pier", "deck", "mast"):
        path = viewer.root / f"{name}.ifc"
        path.write_text(TOWER.replace("'Tower'", f"'{name}'"), encoding="ascii")
        paths.append(windows_path(path))
    control("POST", "requests/clear")
    run = viewer.run(["answer OK", "click Log in", "answer OK", "click Select project",
                      f"open {paths[0]}", "wait 100", f"add {paths[1]}", "wait 100", f"add {paths[2]}", "wait 100",
                      "dump-ribbon", "answer No", "answer No", "answer No", "click Put IFC", "wait 200"], timeout=300)
    t.check("put refused: the script ran through", run.returncode == 0, run.stdout)
    t.check("three models loaded, put enabled",
            states(ribbon_after(run.stdout, "wait 100")) == ["true"] * 5, run.stdout)
    questions = dialogs(run.stdout.split("step: click Put IFC\n", 1)[-1])
    t.check("put: one question a file, each answered No, no other box",
            len(questions) == 3 and all('answer="No"' in q for q in questions) and
            [name in q for name, q in zip(("pier.ifc", "deck.ifc", "mast.ifc"), questions)] == [True] * 3, questions)
    made = recorded_requests()
    checks = [r for r in made if r["method"] == "GET" and r["path"] == "/v1/ORVANTA/contributions" and
              "expand=folders" not in r["target"]]
    # One check for each of the three refreshes (the first file is not in the project), then one
    # for each file that put asks about.
    t.check("each refresh asks about the first file only", len(checks) == 6, [r["target"] for r in checks])
    t.check("nothing uploaded", not any(r["method"] == "POST" and r["path"] != "/v1/ORVANTA/LOGIN" for r in made),
            [(r["method"], r["path"]) for r in made])


if __name__ == "__main__":
    sys.exit(main())

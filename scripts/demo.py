#!/usr/bin/env python3
"""The demonstration that scripts/run.sh demo runs once the viewer folder is built:

    demo.py --stage build/win64/viewer --out FOLDER

Starts the mock platform with a sample project of small IFC files written here, names the browser
stand-in as the prefix's browser (so that the login completes by itself), runs the stand-in viewer
with the plug-in through its script runner (log in, select the project, open its first IFC file,
add its second, have the viewer add a local file, put the loaded files, log out; every dialog
answered), prints what happened step by step and leaves the ribbon's and every dialog's pictures
in FOLDER. Everything it starts is stopped again; every wait is bounded. Needs DISPLAY (run.sh starts a virtual one)."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "platform"))
sys.path.insert(0, str(ROOT / "tests" / "support"))
sys.path.insert(0, str(ROOT / "tests" / "support" / "browser"))
from mock_control import MockPlatform  # noqa: E402
from viewer_run import windows_path  # noqa: E402
import browser_install  # noqa: E402

WINE = ROOT / "scripts" / "wine-exec.sh"
RUN_SECONDS = 150


def ifc(name, schema, storeys):
    """A small IFC file of our own: a project, a site, a building and its storeys."""
    lines = [f"#1=IFCPROJECT('{name}-project',$,'{name}',$,$,$,$,$,$);",
             f"#2=IFCSITE('{name}-site',$,'Site',$,$,$,$,$,.ELEMENT.,$,$,$,$,$);",
             f"#3=IFCBUILDING('{name}-building',$,'{name}',$,$,$,$,$,.ELEMENT.,$,$,$);"]
    for n in range(storeys):
        lines.append(f"#{4 + n}=IFCBUILDINGSTOREY('{name}-storey-{n}',$,'Level {n}',$,$,$,$,$,.ELEMENT.,{3.0 * n});")
    return ("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');\n"
            f"FILE_NAME('{name.lower()}.ifc','2026-03-01T09:00:00',('Orvanta demo'),(''),'','','');\n"
            f"FILE_SCHEMA(('{schema}'));\nENDSEC;\nDATA;\n" + "\n".join(lines) + "\nENDSEC;\nEND-ISO-10303-21;\n")


def contribution(cid, document, name, description, content):
    """A contribution of the sample project holding one IFC file."""
    return {"id": cid, "project_id": 301, "name": name, "description": description,
            "date_create": "2026-03-01 09:00:00", "size": len(content),
            "files": [{"filename": name, "size": len(content)}], "folders": [],
            "documents": [{"id": document, "name": name, "content": content}]}


def sample_seed(base):
    """The mock's own users and clients, and one project holding two IFC files."""
    return {"users": base["users"], "login_user": base["login_user"], "clients": base["clients"],
            "projects": [dict(base["projects"][0], id=301, name="Riverside", num_contributions=2)],
            "contributions": [
                contribution(701, 9301, "riverside.ifc", "Riverside, the building", ifc("Riverside", "IFC4", 3)),
                contribution(702, 9302, "garage.ifc", "Riverside, the garage", ifc("Garage", "IFC2X3", 1))]}


def describe(line):
    """A line of the viewer's output as a step of the story, or None for the ribbon dumps."""
    if line.startswith("step: "):
        step = line[6:]
        if step.startswith("click "):
            return f"  pressed the ribbon button {step[6:]!r}"
        if step.startswith("add "):
            return f"  the viewer itself added the local file {step[4:]}"
        if step.startswith("answer "):
            return None
        if step.startswith("screenshot "):
            return f"  picture of the viewer: {step[11:]}"
        return None
    if line.startswith("dialog: "):
        return "  dialog " + line[8:]
    if line.startswith("picture: "):
        return "    its picture: " + line[9:]
    if line.startswith("script error"):
        return "  ! " + line
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--stage", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        print("demo.py: DISPLAY is not set", file=sys.stderr)
        return 2
    out = Path(args.out).resolve()
    out.mkdir(parents=True, exist_ok=True)

    with tempfile.TemporaryDirectory(prefix="orvanta-demo-") as work, MockPlatform() as mock:
        viewer = Path(work) / "viewer"
        shutil.copytree(args.stage, viewer)
        mock.reset(sample_seed(mock.state()))
        print(f"The mock platform listens at {mock.origin}, with the project Riverside "
              "(riverside.ifc, garage.ifc).")
        annex = viewer / "annex.ifc"
        annex.write_text(ifc("Annex", "IFC4X3", 2), encoding="ascii")
        print(f"A local IFC file of our own, not in the project: {annex.name}")

        had_browser = browser_install.installed() if hasattr(browser_install, "installed") else False
        browser_install.install()
        record = Path(work) / "browser.jsonl"
        pictures = windows_path(out)
        steps = [f"dialog-pictures {pictures}",
                 "wait 300", f"screenshot {pictures}\\ribbon-1-logged-out.png",
                 "answer OK", "click Log in", "wait 300", f"screenshot {pictures}\\ribbon-2-logged-in.png",
                 "answer OK", "click Select project",
                 "answer OK", "click Open IFC", "wait 500", f"screenshot {pictures}\\ribbon-3-file-open.png",
                 "answer OK down 1", "click Add IFC to model", "wait 500",
                 f"add {windows_path(annex)}", "wait 300", f"screenshot {pictures}\\ribbon-4-three-files.png",
                 "answer OK", "answer OK", "answer Yes", "answer OK", "click Put IFC", "wait 500",
                 "click Log out", "wait 300", f"screenshot {pictures}\\ribbon-5-logged-out-again.png"]
        script = viewer / "demo-script.txt"
        script.write_text("\n".join(steps) + "\n", encoding="utf-8")
        journal = viewer / "journal.txt"
        env = {**os.environ, **mock.env(), "ORVANTA_BROWSER_RECORD": str(record)}
        command = [str(WINE), str(viewer / "lumora.exe"), "--lang", "en", "--journal", windows_path(journal),
                   "--script", windows_path(script)]
        print("Starting the viewer with the plug-in and its script:")
        try:
            done = subprocess.run(command, capture_output=True, text=True, timeout=RUN_SECONDS, env=env,
                                  encoding="utf-8", errors="replace")
            code, output, errors = done.returncode, done.stdout, done.stderr
        except subprocess.TimeoutExpired as expired:
            code, output, errors = None, expired.stdout or "", expired.stderr or ""
            output = output.decode("utf-8", "replace") if isinstance(output, bytes) else output
            errors = errors.decode("utf-8", "replace") if isinstance(errors, bytes) else errors
        finally:
            if not had_browser:
                browser_install.remove()

        for line in output.splitlines():
            text = describe(line)
            if text:
                print(text)
        (out / "viewer-output.txt").write_text(output, encoding="utf-8")
        (out / "viewer-errors.txt").write_text(errors, encoding="utf-8")
        if journal.exists():
            shutil.copy(journal, out / "host-journal.txt")
        requests = mock.requests()
        print("The platform was asked:")
        for r in requests:
            print(f"  {r['method']} {r['path'].split('?')[0]}")
        names = [f.get("filename") for c in mock.state()["contributions"] for f in c.get("files", [])]
        print("The project now holds: " + ", ".join(names))
        if code is None:
            print(f"The viewer did not end within {RUN_SECONDS} s and was stopped.")
            return 1
        print("The viewer ended " + ("cleanly." if code == 0 else f"with exit code {code} (see viewer-output.txt)."))
        return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

"""Runs the stand-in viewer (lumora.exe) with the plug-in under Wine, in a private copy of the
staged viewer folder, and hands back what it printed and what the plug-in called."""
import argparse
import shutil
import subprocess
import tempfile
from dataclasses import dataclass
from pathlib import Path


def viewer_arguments():
    """The arguments every viewer test takes: the staged viewer folder and the Wine launcher."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--stage", required=True)
    ap.add_argument("--wine", required=True)
    return ap.parse_args()


def windows_path(path):
    """Wine maps the Linux root to drive Z:."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


@dataclass
class ViewerRun:
    returncode: int
    stdout: str
    journal: list  # the plug-in's calls into the host, "name(args)" each
    stderr: str = ""  # Wine's own messages: a crash's backtrace, say

    def outcome(self):
        """How the run ended, for a failed check: the exit code, what it printed, Wine's last words."""
        return f"exit code {self.returncode}\n{self.stdout}\n{self.stderr[-3000:]}"

    def calls(self, name):
        return [line for line in self.journal if line.startswith(name + "(")]


class Viewer:
    """A private viewer folder: lumora.exe, plugins_x64\\orvanta.dll, plugins\\orvanta_data\\."""

    def __init__(self, stage, wine):
        self.wine = wine
        self.tmp = tempfile.TemporaryDirectory(prefix="viewer-")
        self.root = Path(self.tmp.name) / "viewer"
        shutil.copytree(stage, self.root)

    def close(self):
        self.tmp.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def run(self, steps, lang="en", timeout=120, extra_args=()):
        script = self.root / "script.txt"
        script.write_text("\n".join(steps) + "\n", encoding="utf-8")
        journal = self.root / "journal.txt"
        if journal.exists():
            journal.unlink()
        cmd = [self.wine, str(self.root / "lumora.exe"), "--hidden", "--lang", lang,
               "--journal", windows_path(journal), "--script", windows_path(script), *extra_args]
        done = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, encoding="utf-8", errors="replace")
        lines = journal.read_text(encoding="utf-8").splitlines() if journal.exists() else []
        return ViewerRun(done.returncode, done.stdout, lines, done.stderr)


class Checks:
    """Collects named checks and prints the closing 'N passed, N failed' line."""

    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, condition, detail=""):
        if condition:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL: {name}" + (f"\n  {detail}" if detail else ""))

    def finish(self):
        print(f"{self.passed} passed, {self.failed} failed")
        return 1 if self.failed else 0

#!/usr/bin/env python3
"""TRegistry seen from outside the program: the helper program writes values, which Wine's own
regedit exports and Python parses; values that Python imports with regedit the helper reads back;
a deleted key is gone for regedit too. The test key is removed at the end whatever happened."""
import os
import re
import struct
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "support"))
from child_checks import ChildChecks, main  # noqa: E402
from viewer_run import windows_path  # noqa: E402

NAME = "Zażółć gęślą jaźń \"cytat\" C:\\ścieżka"
PLAN = struct.pack("<9i", 2, 80, 1, 0, 40, 1, 1, 60, 0)
# TRegDataType: rdUnknown, rdString, rdExpandString, rdInteger, rdBinary
RD_STRING, RD_EXPAND, RD_INTEGER, RD_BINARY, RD_UNKNOWN = 1, 2, 3, 4, 0


def parse_reg_export(data):
    """{key: {value name: (kind, python value)}} from a regedit export (UTF-16 with its BOM)."""
    text = data.decode("utf-16")
    # A long hex value goes on over several lines, each ending in a backslash.
    text = re.sub(r"\\\r?\n\s*", "", text)
    keys, current = {}, None
    for line in text.splitlines():
        if line.startswith("[") and line.endswith("]"):
            current = keys.setdefault(line[1:-1], {})
            continue
        m = re.match(r'^"((?:[^"\\]|\\.)*)"=(.*)$', line)
        if not m or current is None:
            continue
        name = re.sub(r"\\(.)", r"\1", m.group(1))
        raw = m.group(2)
        if raw.startswith('"'):
            current[name] = ("sz", re.sub(r"\\(.)", r"\1", raw[1:-1]))
        elif raw.startswith("dword:"):
            current[name] = ("dword", struct.unpack("<i", struct.pack("<I", int(raw[6:], 16)))[0])
        elif raw.startswith("hex:"):
            current[name] = ("binary", bytes(int(b, 16) for b in raw[4:].split(",") if b))
        elif m2 := re.match(r"hex\((\w+)\):(.*)", raw):
            current[name] = (f"hex({m2.group(1)})", bytes(int(b, 16) for b in m2.group(2).split(",") if b))
    return keys


def reg_text(value):
    return value.replace("\\", "\\\\").replace('"', '\\"')


class Checks(ChildChecks):
    def __init__(self, wine, child, folder):
        super().__init__(wine, child, folder)
        self.key = f"Software\\OrvantaTests\\external.{os.getpid()}"
        self.full = "HKEY_CURRENT_USER\\" + self.key

    def regedit(self, *args):
        return subprocess.run([self.wine, "regedit", *args], capture_output=True, timeout=120)

    def export(self, key):
        """The key's export, or None when regedit finds no such key."""
        out = self.folder / "export.reg"
        if out.exists():
            out.unlink()
        self.regedit("/E", windows_path(out), key)
        return parse_reg_export(out.read_bytes()) if out.exists() and out.stat().st_size else None

    def written_values_seen_by_regedit(self):
        run = self.run("write", self.key)
        self.expect("the helper wrote its values", run.returncode == 0, f"rc {run.returncode} {run.stdout}")
        keys = self.export(self.full)
        values = (keys or {}).get(self.full, {})
        self.expect("regedit finds the key", keys is not None and self.full in keys, str(keys))
        self.expect("Plan: REG_BINARY, three 12-byte column records", values.get("Plan") == ("binary", PLAN),
                    str(values.get("Plan")))
        self.expect("Count: REG_DWORD -7", values.get("Count") == ("dword", -7), str(values.get("Count")))
        self.expect("Name: REG_SZ with Polish letters, quotes and a backslash", values.get("Name") == ("sz", NAME),
                    str(values.get("Name")))
        self.expect("nothing else was written", sorted(values) == ["Count", "Name", "Plan"], str(sorted(values)))

    def imported_values_read_by_tregistry(self):
        key = self.full + "\\Imported"
        lines = ["Windows Registry Editor Version 5.00", "", f"[{key}]",
                 f'"Plan"=hex:{",".join(f"{b:02x}" for b in PLAN)}',
                 '"Count"=dword:fffffff9',
                 f'"Name"="{reg_text(NAME)}"',
                 # REG_EXPAND_SZ "%TEMP%\x", stored as UTF-16 with its terminating zero.
                 '"Path"=hex(2):' + ",".join(f"{b:02x}" for b in "%TEMP%\\x\0".encode("utf-16-le")),
                 '"Empty"=hex:', ""]
        source = self.folder / "import.reg"
        source.write_bytes("\r\n".join(lines).encode("utf-16"))
        self.regedit("/S", windows_path(source))
        run = self.run("read", self.key + "\\Imported")
        got = {}
        for line in run.stdout.splitlines():
            parts = line.split(" ")
            if len(parts) == 4:
                name = bytes.fromhex(parts[0]).decode("utf-16-le")
                got[name] = (int(parts[1]), int(parts[2]), parts[3])

        def text_hex(s):
            return s.encode("utf-16-le").hex() or "-"

        want = {
            "Plan": (RD_BINARY, 36, PLAN.hex()),
            "Count": (RD_INTEGER, 4, "-7"),
            "Name": (RD_STRING, 2 * (len(NAME) + 1), text_hex(NAME)),
            "Path": (RD_EXPAND, 18, text_hex("%TEMP%\\x")),
            "Empty": (RD_BINARY, 0, "-"),
        }
        for name, expected in want.items():
            self.expect(f"imported {name} reads back as {expected[:2]}", got.get(name) == expected,
                        f"{got.get(name)} (rc {run.returncode}, {run.stdout!r})")

    def deleted_key_gone(self):
        run = self.run("delete", "\\" + self.key)
        self.expect("DeleteKey removes the key with its sub-key", run.stdout.strip() == "deleted", run.stdout)
        self.expect("regedit no longer finds it", self.export(self.full) is None)
        run = self.run("read", self.key)
        self.expect("a deleted key does not open", run.stdout.strip() == "missing", run.stdout)
        run = self.run("delete", "\\" + self.key)
        self.expect("deleting it again is refused", run.stdout.strip() == "refused", run.stdout)

    def cleanup(self):
        subprocess.run([self.wine, "reg", "delete", self.full, "/f"], capture_output=True, timeout=120)


def run_all(checks):
    try:
        checks.written_values_seen_by_regedit()
        checks.imported_values_read_by_tregistry()
        checks.deleted_key_gone()
    finally:
        checks.cleanup()


if __name__ == "__main__":
    sys.exit(main(Checks, run_all))

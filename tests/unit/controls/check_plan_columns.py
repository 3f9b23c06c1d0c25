#!/usr/bin/env python3
"""The plan's column layout seen from outside the program: what the helper saves, exported by
Wine's regedit and decoded with struct; layouts that Python writes into .reg files and regedit
imports, loaded by the helper: the documented three-column example, every order of four and five
columns, and values that must be refused. The test's values are removed at the end."""
import itertools
import os
import re
import struct
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "support"))
from child_checks import ChildChecks, main  # noqa: E402
from viewer_run import windows_path  # noqa: E402

KEY = "HKEY_CURRENT_USER\\Software\\Veltraxo\\Common"


def records(*triples):
    return b"".join(struct.pack("<iii", *t) for t in triples)


class Checks(ChildChecks):
    def __init__(self, wine, child, folder):
        super().__init__(wine, child, folder)
        self.prefix = f"plan-layout.{os.getpid()}."
        self.names = []

    def name(self, label):
        name = self.prefix + label
        self.names.append(name)
        return name

    def regedit(self, *args):
        return subprocess.run([self.wine, "regedit", *args], capture_output=True, timeout=120)

    def import_reg(self, lines):
        source = self.folder / "import.reg"
        source.write_bytes("\r\n".join(["Windows Registry Editor Version 5.00", "", f"[{KEY}]", *lines, ""])
                           .encode("utf-16"))
        self.regedit("/S", windows_path(source))

    def exported_binary(self, name):
        """The value's bytes as regedit exports them, or None."""
        out = self.folder / "export.reg"
        if out.exists():
            out.unlink()
        self.regedit("/E", windows_path(out), KEY)
        if not out.exists():
            return None
        text = re.sub(r"\\\r?\n\s*", "", out.read_bytes().decode("utf-16"))
        m = re.search(r'^"' + re.escape(name) + r'"=hex:([0-9a-f,]*)\s*$', text, re.M)
        return bytes(int(b, 16) for b in m.group(1).split(",") if b) if m else None

    def key_exists(self):
        out = self.folder / "probe.reg"
        if out.exists():
            out.unlink()
        self.regedit("/E", windows_path(out), KEY)
        return out.exists() and out.stat().st_size > 0

    def load(self, count, names):
        """{name: (applied, order, widths, visible, total)} from the helper."""
        run = self.run("load", str(count), *names)
        got = {}
        for line in run.stdout.splitlines():
            parts = line.split(" ")
            if len(parts) == 6:
                got[parts[0]] = (parts[1] == "true", [int(x) for x in parts[2].split(",")],
                                 [int(x) for x in parts[3].split(",")], [int(x) for x in parts[4].split(",")],
                                 int(parts[5]))
        self.expect(f"the helper answered for {len(names)} layouts of {count}", len(got) == len(names),
                    f"rc {run.returncode}: {run.stdout!r} {run.stderr!r}")
        return got

    def missing_key(self):
        if self.key_exists():
            print("skip a missing key: the prefix already holds the layout key")
            return
        name = self.name("no-key")
        got = self.load(3, [name])
        self.expect("a key that does not exist: nothing applied", got.get(name, (True,))[0] is False, str(got))

    def saved_layout(self):
        name = self.name("saved")
        run = self.run("save", name)
        self.expect("the helper saved", run.returncode == 0, f"rc {run.returncode} {run.stderr}")
        data = self.exported_binary(name)
        self.expect("regedit exports a REG_BINARY of 48 bytes", data is not None and len(data) == 48, repr(data))
        if data is not None and len(data) == 48:
            got = [struct.unpack_from("<iii", data, 12 * k) for k in range(4)]
            want = [(1, 10, 1), (2, 20, 0), (3, 77, 1), (0, 40, 1)]
            self.expect("records by ID: index, width, visibility", got == want, str(got))

    def imported_layouts(self):
        cases3 = {}
        example = self.name("example")
        cases3[example] = records((2, 80, 1), (0, 40, 1), (1, 60, 0))
        bad = {
            "35-bytes": cases3[example][:35],
            "37-bytes": cases3[example] + b"\0",
            "index-twice": records((0, 80, 1), (0, 40, 1), (1, 60, 0)),
            "index-past-end": records((3, 80, 1), (0, 40, 1), (1, 60, 0)),
            "negative-index": records((-1, 80, 1), (0, 40, 1), (1, 60, 0)),
            "negative-width": records((2, -80, 1), (0, 40, 1), (1, 60, 0)),
        }
        bad_names = {}
        for label, data in bad.items():
            bad_names[self.name(label)] = data
        text_name = self.name("text")
        orders = {4: {}, 5: {}}
        for count in (4, 5):
            for perm in itertools.permutations(range(count)):
                name = self.name(f"{count}-" + "".join(map(str, perm)))
                orders[count][name] = perm
        lines = [f'"{n}"=hex:{",".join(f"{b:02x}" for b in d)}' for n, d in {**cases3, **bad_names}.items()]
        lines.append(f'"{text_name}"="{cases3[example].hex()}"')
        for count in (4, 5):
            for name, perm in orders[count].items():
                data = records(*[(perm[k], 11 + k, k % 2) for k in range(count)])
                lines.append(f'"{name}"=hex:{",".join(f"{b:02x}" for b in data)}')
        self.import_reg(lines)

        got = self.load(3, [example, *bad_names, text_name, self.prefix + "never-written"])
        self.expect("the example: order ID1, ID2, ID0, ID2 hidden",
                    got.get(example) == (True, [1, 2, 0], [80, 40, 60], [1, 1, 0], 120), str(got.get(example)))
        untouched = (False, [0, 1, 2], [10, 20, 30], [1, 1, 1], 60)
        for name in [*bad_names, text_name, self.prefix + "never-written"]:
            self.expect(f"{name[len(self.prefix):]}: refused, columns untouched", got.get(name) == untouched,
                        str(got.get(name)))
        for count in (4, 5):
            got = self.load(count, list(orders[count]))
            wrong = []
            for name, perm in orders[count].items():
                order = [k for _, k in sorted((perm[k], k) for k in range(count))]
                want = (True, order, [11 + k for k in range(count)], [k % 2 for k in range(count)],
                        sum(11 + k for k in range(count) if k % 2))
                if got.get(name) != want:
                    wrong.append(f"{perm}: {got.get(name)}")
            self.expect(f"every order of {count} columns comes back", not wrong, "; ".join(wrong[:5]))

    def cleanup(self):
        if self.names:
            self.import_reg([f'"{n}"=-' for n in self.names])


def run(checks):
    try:
        checks.missing_key()
        checks.saved_layout()
        checks.imported_layouts()
    finally:
        checks.cleanup()
    leftover = checks.exported_binary(checks.prefix + "saved")
    checks.expect("the test's values are gone", leftover is None)


if __name__ == "__main__":
    sys.exit(main(Checks, run))

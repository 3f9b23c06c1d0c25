#!/usr/bin/env python3
"""The workbook writer against Python's zipfile and openpyxl: runs the helper program under Wine
and reads what it wrote from outside."""
import math
import os
import random
import re
import stat
import struct
import sys
import xml.etree.ElementTree as ET
import zipfile
from fractions import Fraction
from pathlib import Path

import openpyxl

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "support"))
from child_checks import ChildChecks, main  # noqa: E402

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
PARTS = {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
         "xl/worksheets/sheet1.xml", "xl/styles.xml", "xl/sharedStrings.xml"}


def ecma_width(pixels):
    """Column width for a pixel width by ECMA-376 (Part 1, 18.3.1.13), maximum digit width 7."""
    chars = Fraction(math.trunc((Fraction(pixels - 5, 7) * 100 + Fraction(1, 2)))) / 100
    return min(float(Fraction(math.trunc((chars * 7 + 5) / 7 * 256), 256)), 255.0)


def ecma_unescape(text):
    """A cell text as readers take it: "_xHHHH_" is the character HHHH (ECMA-376 Part 1, 22.9.2.19)."""
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)


def lines_file(path, lines):
    with open(path, "w") as f:
        f.write("".join(line + "\n" for line in lines))


class Checks(ChildChecks):
    def written(self, what, *args):
        """Runs the child; the path of the workbook when it says it wrote it."""
        run = self.run(*args)
        ok = run.returncode == 0 and run.stdout.splitlines()[-1:] == ["written"]
        self.expect(what + ": written", ok, f"{run.returncode} {run.stdout} {run.stderr}")
        return ok

    def container(self, what, path):
        """The zip by Python's zipfile: the parts, deflated, CRCs right, every part well-formed XML."""
        try:
            with zipfile.ZipFile(path) as z:
                self.expect(what + ": zip CRCs", z.testzip() is None)
                self.expect(what + ": parts", set(z.namelist()) == PARTS, z.namelist())
                self.expect(what + ": every part deflated",
                            all(i.compress_type == zipfile.ZIP_DEFLATED for i in z.infolist()))
                parts = {name: z.read(name) for name in z.namelist()}
        except zipfile.BadZipFile as e:
            self.expect(what + ": a zip file", False, str(e))
            return None
        for name, data in parts.items():
            try:
                ET.fromstring(data)
            except ET.ParseError as e:
                self.expect(f"{what}: {name} is XML", False, str(e))
        return parts

    # ---- Looks, merges and sizes ----------------------------------------------------------------

    CELLS = [
        # cell, value, horizontal, vertical, wrap
        ("A1", "left top", "left", "top", None),
        ("B1", "centre", "center", "center", None),
        ("C1", "right bottom", "right", "bottom", None),
        ("D1", "line one\nline two", None, "bottom", True),
    ]
    FONTS = [
        # cell, value, name, size, charset, bold, italic, strike, colour
        ("A2", "Arial", "Arial", 14, 238, True, True, False, "FF123456"),
        ("B2", 2.5, "Calibri", 11, None, False, False, True, "FFFF0000"),
    ]
    BORDERS = [
        # cell, (style, colour) of left, right, top, bottom (colour None: automatic)
        ("C2", [("thin", "FF000000")] * 4),
        ("D2", [("medium", None), (None, None), ("double", "FFFFFFFF"), ("thick", "FF000000")]),
    ]
    WIDTHS = {"A": 64, "B": 100, "C": 5, "E": 0, "F": 2000, "G": 1}
    HIDDEN_COLUMNS = {"D", "E", "H"}
    HEIGHTS = {1: 20, 2: 40, 3: 1, 6: 33, 8: 1000}
    HIDDEN_ROWS = {4}

    def look(self):
        p = self.path("look.xlsx")
        if not self.written("look", "look", p):
            return
        parts = self.container("look", p)
        if parts is None:
            return
        dimension = ET.fromstring(parts["xl/worksheets/sheet1.xml"]).find(MAIN + "dimension").get("ref")
        self.expect("look: the cells' extent", dimension == "A1:AB10", dimension)
        ws = openpyxl.load_workbook(p).worksheets[0]
        self.expect("look: one sheet named Sheet1", ws.title == "Sheet1", ws.title)
        for ref, value, horiz, vert, wrap in self.CELLS:
            c = ws[ref]
            # No vertical alignment is the file format's default, bottom.
            got = (c.value, c.alignment.horizontal, c.alignment.vertical or "bottom", c.alignment.wrap_text)
            self.expect(f"look: {ref} alignment and wrap", got == (value, horiz, vert, wrap), got)
        for ref, value, name, size, charset, b, i, strike, colour in self.FONTS:
            f = ws[ref].font
            got = (ws[ref].value, f.name, f.sz, f.charset, bool(f.b), bool(f.i), bool(f.strike),
                   f.color.rgb if f.color is not None else None)
            want = (value, name, size, charset, b, i, strike, colour)
            self.expect(f"look: {ref} font", got == want, f"{got} != {want}")
        fill = ws["B2"].fill
        self.expect("look: B2 solid green fill", (fill.fill_type, fill.fgColor.rgb) == ("solid", "FF00FF00"),
                    (fill.fill_type, fill.fgColor.rgb))
        self.expect("look: A2 no fill", ws["A2"].fill.fill_type is None, ws["A2"].fill.fill_type)
        for ref, sides in self.BORDERS:
            b = ws[ref].border
            got = []
            for side in (b.left, b.right, b.top, b.bottom):
                colour = side.color.rgb if side.color is not None and side.color.type == "rgb" else None
                got.append((side.style, colour))
            self.expect(f"look: {ref} borders", got == sides, f"{got} != {sides}")
        merged = sorted(str(r) for r in ws.merged_cells.ranges)
        self.expect("look: merged areas", merged == ["A5:C5", "B7:B9", "Z10:AA10"], merged)
        self.expect("look: a cell past Z", ws["AB10"].value == "far", ws["AB10"].value)
        for letter, pixels in self.WIDTHS.items():
            d = ws.column_dimensions[letter]
            want = ecma_width(pixels) if pixels > 0 else 0
            self.expect(f"look: column {letter} width for {pixels} px", d.width == want, f"{d.width} != {want}")
        self.expect("look: 64 px is 9.140625", ws.column_dimensions["A"].width == 9.140625)
        for letter in "ABCDEFGH":
            hidden = bool(ws.column_dimensions[letter].hidden)
            self.expect(f"look: column {letter} hidden", hidden == (letter in self.HIDDEN_COLUMNS), hidden)
        for row, pixels in self.HEIGHTS.items():
            h = ws.row_dimensions[row].height
            self.expect(f"look: row {row} height for {pixels} px", h == min(pixels * 0.75, 409), h)
        for row in range(1, 10):
            hidden = bool(ws.row_dimensions[row].hidden)
            self.expect(f"look: row {row} hidden", hidden == (row in self.HIDDEN_ROWS), hidden)

    # ---- Numbers ----------------------------------------------------------------------------

    def numbers(self):
        values = [0.0, -0.0, 1.0, -1.0, 0.1, 0.2 + 0.1, 1 / 3, 2 / 3, 1e21, 1e22, 1e-7, 123456789.123,
                  2.0 ** 53 + 2, 2.0 ** 60, -(2.0 ** 70), 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                  -1.7976931348623157e308, 9007199254740993.0, 0.30000000000000004, 100.0, 1e15 + 0.3]
        rng = random.Random(4107)
        while len(values) < 400:
            v = struct.unpack("<d", struct.pack("<Q", rng.getrandbits(64)))[0]
            if math.isfinite(v):
                values.append(v)
        values += [math.inf, -math.inf, math.nan]
        listing = self.path("numbers.txt")
        lines_file(listing, [struct.pack("<d", v)[::-1].hex() for v in values])
        p = self.path("numbers.xlsx")
        if not self.written("numbers", "numbers", p, listing):
            return
        parts = self.container("numbers", p)
        if parts is None:
            return
        ws = openpyxl.load_workbook(p).worksheets[0]
        # The raw text of each <v> by Python's float, and the value openpyxl gives.
        raw = {c.get("r"): c.findtext(MAIN + "v") for c in ET.fromstring(parts["xl/worksheets/sheet1.xml"]).iter(MAIN + "c")}
        wrong = []
        for row, v in enumerate(values, start=1):
            got = ws.cell(row, 1).value
            if not math.isfinite(v):
                if got != "#NUM!":
                    wrong.append((v, got))
                continue
            text = raw.get(f"A{row}")
            # Bit for bit, but for the sign of zero.
            if text is None or float(text) != v or (v != 0 and struct.pack("<d", float(text)) != struct.pack("<d", v)):
                wrong.append((v, text))
            elif not isinstance(got, (int, float)) or float(got) != v:
                wrong.append((v, got))
        self.expect(f"numbers: {len(values)} values read back exactly (infinite and NaN as #NUM!)", not wrong, wrong[:5])

    # ---- Texts -------------------------------------------------------------------------------

    TEXTS = [
        # UTF-16 units, expected text
        ("plain", "plain"),
        ("  leading and trailing  ", "  leading and trailing  "),
        ("\ttab\t", "\ttab\t"),
        ("line\r\nbreak\nend\r", "line\r\nbreak\nend\r"),
        ("a\x00b\x01c\x08d\x0be\x0cf\x0eg\x1fh\x7fi", "abcdefgh\x7fi"),
        ("x\ufffey\uffffz", "xyz"),
        ("\ud800x", "\ufffdx"),
        ("x\udc00", "x\ufffd"),
        ("\udc00\ud800", "\ufffd\ufffd"),
        ("\ud83d\ude00 smile", "\U0001F600 smile"),
        ("<&>\"' ]]>", "<&>\"' ]]>"),
        ("_x0041_ and _x12_ and _X0041_ and _x00e9", "_x0041_ and _x12_ and _X0041_ and _x00e9"),
        ("_x005F_ and _x00e9_", "_x005F_ and _x00e9_"),
        ("Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144", "Zażółć gęślą jaźń"),
        ("y" * 40000, "y" * 32767),  # the most a cell holds
        ("z" * 32766 + "\ud83d\ude00", "z" * 32766),  # a pair is not split
        ("\x01\x02", None),  # nothing left: a blank cell
        ("", None),
        ("plain", "plain"),  # again: one shared text
    ]

    def texts(self):
        def units(s):
            b = s.encode("utf-16-le", "surrogatepass")
            return " ".join(f"{u:04x}" for u in struct.unpack(f"<{len(b) // 2}H", b)) or "-"

        listing = self.path("texts.txt")
        lines_file(listing, [units(t) for t, _ in self.TEXTS])
        p = self.path("texts.xlsx")
        if not self.written("texts", "texts", p, listing):
            return
        parts = self.container("texts", p)
        if parts is None:
            return
        ws = openpyxl.load_workbook(p).worksheets[0]
        sst = ET.fromstring(parts["xl/sharedStrings.xml"])
        items = [ecma_unescape("".join(si.itertext())) for si in sst]
        for row, (text, want) in enumerate(self.TEXTS, start=1):
            got = (ws.cell(row, 1).value, ws.cell(row, 2).value)
            # openpyxl reads "_x005F_" as an escaped underscore but takes other escapes as they are.
            if "_x005F_" not in text:
                self.expect(f"texts: {text[:40]!r} by openpyxl", got == (want, want), f"{got!r} != {want!r}"[:300])
            cell = ET.fromstring(parts["xl/worksheets/sheet1.xml"]).find(f".//{MAIN}c[@r='A{row}']")
            index = cell.findtext(MAIN + "v") if cell is not None else None
            got = items[int(index)] if index is not None else None
            self.expect(f"texts: {text[:40]!r} by the file format's escapes", got == want, f"{got!r} != {want!r}"[:300])
        distinct = len({w for _, w in self.TEXTS if w is not None})
        self.expect("texts: each distinct text once in the shared table",
                    (sst.get("uniqueCount"), len(sst)) == (str(distinct), distinct), (sst.get("uniqueCount"), len(sst)))
        cells = 2 * sum(1 for _, w in self.TEXTS if w is not None)
        self.expect("texts: the table counts every cell's reference", sst.get("count") == str(cells), sst.get("count"))

    # ---- One format per look ------------------------------------------------------------------

    def looks(self):
        p = self.path("looks.xlsx")
        if not self.written("looks", "looks", p):
            return
        parts = self.container("looks", p)
        if parts is None:
            return
        styles = ET.fromstring(parts["xl/styles.xml"])

        def count(tag):
            element = styles.find(MAIN + tag)
            return int(element.get("count")), len(element)

        # Records: the default ones, plus Arial regular and bold; the grey pattern and three solid
        # fills; thin black on all sides; header, left, right in two row fills and the header.
        for tag, want in (("fonts", 3), ("fills", 5), ("borders", 2), ("cellXfs", 6)):
            got = count(tag)
            self.expect(f"looks: {tag} deduplicated", got == (want, want), got)
        ws = openpyxl.load_workbook(p).worksheets[0]
        samples = {
            "A1": ("Head", "center", True, "FFC0C0C0"),
            "H1": ("Head", "center", True, "FFC0C0C0"),
            "A2": ("cell", "left", False, "FFFFFFFF"),
            "B3": ("cell", "left", False, "FFF0F0F0"),
            "G300": (2996.25, "right", False, "FFFFFFFF"),
            "H299": (2987.25, "right", False, "FFF0F0F0"),
        }
        for ref, want in samples.items():
            c = ws[ref]
            got = (c.value, c.alignment.horizontal, bool(c.font.b), c.fill.fgColor.rgb)
            ok = got == want and c.font.name == "Arial" and c.font.charset == 238 and c.border.left.style == "thin"
            self.expect(f"looks: {ref}", ok, f"{got} != {want}")

    # ---- Writing in place of an old file -------------------------------------------------------

    def folder_listing(self, folder):
        return sorted(os.listdir(folder))

    def old_file_kept(self, what, target, run, folder):
        self.expect(what + ": refused, naming the file",
                    run.returncode == 3 and run.stdout.startswith("error: ") and target.name in run.stdout,
                    f"{run.returncode} {run.stdout} {run.stderr}")
        with open(target, "rb") as f:
            self.expect(what + ": the old file kept", f.read() == b"old contents")

    def replacing(self):
        folder = self.folder / "replace"
        folder.mkdir()
        target = folder / "book.xlsx"

        # Over an old file: replaced whole, nothing else left in the folder.
        target.write_bytes(b"old contents")
        if self.written("over an old file", "write", str(target), "plain"):
            self.expect("over an old file: the new workbook", openpyxl.load_workbook(target).worksheets[0]["A1"].value == "new")
        self.expect("over an old file: nothing else left", self.folder_listing(folder) == ["book.xlsx"],
                    self.folder_listing(folder))
        if self.written("written twice", "write", str(target), "twice"):
            self.expect("written twice: the second workbook", openpyxl.load_workbook(target).worksheets[0]["A1"].value == "newer")

        # Held open by another handle without sharing: refused, the old file kept.
        target.write_bytes(b"old contents")
        self.old_file_kept("a file held open", target, self.run("write", str(target), "locked"), folder)
        self.expect("a file held open: nothing else left", self.folder_listing(folder) == ["book.xlsx"],
                    self.folder_listing(folder))

        # Read-only: refused, the old file kept.
        target.write_bytes(b"old contents")
        os.chmod(target, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        self.old_file_kept("a read-only file", target, self.run("write", str(target), "plain"), folder)
        os.chmod(target, stat.S_IRUSR | stat.S_IWUSR)
        self.expect("a read-only file: nothing else left", self.folder_listing(folder) == ["book.xlsx"],
                    self.folder_listing(folder))

        # Targets that cannot be files at all.
        (folder / "a folder.xlsx").mkdir()
        for what, path in (("a folder of that name", folder / "a folder.xlsx"),
                           ("a missing folder", folder / "missing" / "book.xlsx"),
                           ("a name with a wildcard", folder / "bo?k.xlsx"),
                           ("no name", "")):
            run = self.run("write", str(path), "plain")
            self.expect(what + ": refused", run.returncode == 3 and run.stdout.startswith("error: "),
                        f"{run.returncode} {run.stdout} {run.stderr}")
        listing = self.folder_listing(folder)
        self.expect("refused targets: nothing left", listing == ["a folder.xlsx", "book.xlsx"], listing)
        self.expect("a folder of that name: still an empty folder", os.listdir(folder / "a folder.xlsx") == [])


def run(checks):
    checks.look()
    checks.numbers()
    checks.texts()
    checks.looks()
    checks.replacing()


if __name__ == "__main__":
    sys.exit(main(Checks, run))

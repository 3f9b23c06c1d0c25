#!/usr/bin/env python3
"""The column grid's export read back from outside: its CSV by Python's csv (in the code page the
program reports as its ANSI code page), its workbook by zipfile and openpyxl."""
import csv
import io
import math
import sys
import zipfile
from fractions import Fraction
from pathlib import Path

import openpyxl

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "support"))
from child_checks import ChildChecks, main  # noqa: E402

# The sample grid in sheet order: the selection column, then Nazwa, Liczba, Cena, Uwagi (the
# hidden column Ukryta left out, the ones after it moved left).
HEADER = ["Nazwa", "Liczba", "Cena", "Uwagi"]
CSV_ROWS = [
    HEADER,
    ["Größe café", "1\u00a0234,56", "12 kg", "1234"],
    ["", "", "", "after"],
    ['He said "hi";x', "-7.5", "", "line one\nline two"],
]


def ecma_width(pixels):
    """Column width for a pixel width by ECMA-376 (Part 1, 18.3.1.13), maximum digit width 7."""
    chars = Fraction(math.trunc((Fraction(pixels - 5, 7) * 100 + Fraction(1, 2)))) / 100
    return min(float(Fraction(math.trunc((chars * 7 + 5) / 7 * 256), 256)), 255.0)


class Checks(ChildChecks):
    def facts(self, what, *args):
        """Runs the child; its facts ({"acp": ..., ...}) when it wrote the file, else None."""
        run = self.run(*args)
        lines = run.stdout.splitlines()
        ok = run.returncode == 0 and lines[-1:] == ["written"]
        self.expect(what + ": written", ok, f"{run.returncode} {run.stdout} {run.stderr}")
        if not ok:
            return None
        return dict(line.split(" ", 1) for line in lines[:-1])

    def csv_sample(self):
        p = self.path("sample.csv")
        facts = self.facts("csv", "csv", p)
        if facts is None:
            return
        data = Path(p).read_bytes()
        self.expect("csv: every line ends with CR LF", data.count(b"\r\n") == data.count(b"\n") - 1
                    and data.endswith(b"\r\n"), data[:200])
        text = data.decode(f"cp{facts['acp']}")
        rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=";"))
        # Every field ends with ";", so each row has an empty field after the last one.
        self.expect("csv: a closing empty field per row", all(r and r[-1] == "" for r in rows), rows)
        fields = [r[:-1] for r in rows]
        want = CSV_ROWS
        self.expect("csv: the rows as Python's csv reads them", fields == want, f"{fields} != {want}")
        self.expect("csv: quotes doubled in the file", b'"He said ""hi"";x";' in data, data)

    def csv_one_column(self):
        p = self.path("one.csv")
        if self.facts("csv of one column", "csv1", p) is None:
            return
        data = Path(p).read_bytes()
        self.expect("csv of one column: four empty lines", data == b"\r\n" * 4, data)

    def workbook(self):
        p = self.path("sample.xlsx")
        facts = self.facts("xlsx", "xlsx", p)
        if facts is None:
            return
        with zipfile.ZipFile(p) as z:
            self.expect("xlsx: zip CRCs", z.testzip() is None)
        ws = openpyxl.load_workbook(p).worksheets[0]
        values = [[c.value for c in row] for row in ws.iter_rows(min_row=1, max_row=4, min_col=2, max_col=5)]
        want = [
            HEADER,
            ["Größe café", 1234.56, "12 kg", "1234"],
            # openpyxl reads the cells a merged area covers as empty.
            ["merged", None, None, None],
            ['He said "hi";x', -7.5, None, "line one\nline two"],
        ]
        self.expect("xlsx: values, numbers only for right-aligned number texts", values == want, f"{values} != {want}")
        self.expect("xlsx: the right-aligned number is a number cell", ws["C2"].data_type == "n", ws["C2"].data_type)
        self.expect("xlsx: the hidden column is left out", ws["F1"].value is None, ws["F1"].value)
        merged = sorted(str(r) for r in ws.merged_cells.ranges)
        self.expect("xlsx: three merged cells and the next one: one area of four", merged == ["B3:E3"], merged)

        self.expect("xlsx: header centred", (ws["B1"].alignment.horizontal, ws["B1"].alignment.vertical) ==
                    ("center", "center"), ws["B1"].alignment)
        self.expect("xlsx: right-aligned number", ws["C2"].alignment.horizontal == "right", ws["C2"].alignment)
        self.expect("xlsx: plain text left and top", (ws["B2"].alignment.horizontal, ws["B2"].alignment.vertical) ==
                    ("left", "top"), ws["B2"].alignment)
        note = ws["E4"].alignment
        self.expect("xlsx: wrapped at the bottom", (bool(note.wrap_text), note.vertical or "bottom") ==
                    (True, "bottom"), note)

        name, size, charset = facts["font"].split("|")
        f = ws["B2"].font
        self.expect("xlsx: the grid's data font", (f.name, f.sz, f.charset) == (name, float(size), int(charset)),
                    (f.name, f.sz, f.charset, facts["font"]))
        f = ws["B4"].font
        self.expect("xlsx: bold, italic, strike-out", (bool(f.b), bool(f.i), bool(f.strike)) == (True, True, True),
                    (f.b, f.i, f.strike))
        self.expect("xlsx: text colour as red-green-blue", f.color is not None and f.color.rgb == "FF332211",
                    f.color)
        fill = ws["B4"].fill
        self.expect("xlsx: fill colour as red-green-blue", (fill.fill_type, fill.fgColor.rgb) == ("solid", "FFEEFFCC"),
                    (fill.fill_type, fill.fgColor.rgb))
        near_black = []
        for row in ws.iter_rows(min_row=1, max_row=4, min_col=1, max_col=5):
            for c in row:
                for colour in (c.fill.fgColor.rgb, c.font.color.rgb if c.font.color is not None else None):
                    # A system colour read as a colour: its index in the red byte, nothing else.
                    if isinstance(colour, str) and colour[4:] == "0000" and 0 < int(colour[2:4], 16) < 0x20:
                        near_black.append((c.coordinate, colour))
        self.expect("xlsx: system colours resolved, not near-black indexes", not near_black, near_black)
        for row in ws.iter_rows(min_row=1, max_row=4, min_col=1, max_col=5):
            for c in row:
                if isinstance(c, openpyxl.cell.cell.MergedCell):
                    continue  # openpyxl gives a covered cell the area's outer edges only
                sides = [(s.style, s.color.rgb if s.color is not None else None)
                         for s in (c.border.left, c.border.right, c.border.top, c.border.bottom)]
                if sides != [("thin", "FF000000")] * 4:
                    self.expect(f"xlsx: {c.coordinate} thin black borders", False, sides)
                    break

        widths = [int(w) for w in facts["widths"].split(",")]
        got = [ws.column_dimensions[letter].width for letter in "ABCDE"]
        want = [ecma_width(w) for w in widths]
        self.expect("xlsx: column widths from the grid's pixels", got == want, f"{got} != {want} ({widths})")
        heights = [int(h) for h in facts["heights"].split(",")]
        got = [ws.row_dimensions[r].height for r in range(1, len(heights) + 1)]
        self.expect("xlsx: row heights in points", got == [h * 0.75 for h in heights], f"{got} ({heights})")


def run(checks):
    checks.csv_sample()
    checks.csv_one_column()
    checks.workbook()


if __name__ == "__main__":
    sys.exit(main(Checks, run))

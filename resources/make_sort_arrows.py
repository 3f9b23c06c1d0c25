#!/usr/bin/env python3
"""Writes the grids' sort-arrow bitmaps sort_up.bmp and sort_down.bmp (7 x 8, 24-bit): a black
triangle on white, rows 2..5 of widths 7, 5, 3, 1 pointing down, or the reverse pointing up."""
import os
import struct

WIDTH, HEIGHT = 7, 8


def pixels(up):
    rows = []
    for y in range(HEIGHT):
        band = 5 - y if up else y - 2
        rows.append([0 <= band < 4 and band <= x < WIDTH - band for x in range(WIDTH)])
    return rows


def bmp(rows):
    stride = (WIDTH * 3 + 3) & ~3
    data = b""
    for row in reversed(rows):  # bottom-up
        line = b"".join(b"\x00\x00\x00" if black else b"\xff\xff\xff" for black in row)
        data += line + b"\x00" * (stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    return file_header + header + data


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, up in (("sort_up.bmp", True), ("sort_down.bmp", False)):
        with open(os.path.join(here, name), "wb") as out:
            out.write(bmp(pixels(up)))

#!/usr/bin/env python3
"""Draws the plug-in's ribbon images (32 and 16 pixels, RGBA PNG) into plugin/data/.

    python3 scripts/draw_ribbon_images.py [output folder]

Each image is drawn from simple shapes on a 32-unit canvas and sampled 4x4 per pixel, so the
16-pixel image is the same drawing, smoothed. Standard library only (zlib, struct).
"""
import struct
import sys
import zlib
from pathlib import Path

BLUE = (32, 96, 176)
TEAL = (20, 140, 130)
ORANGE = (230, 130, 30)
GREEN = (40, 150, 60)
WHITE = (255, 255, 255)


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def polygon(points):
    def inside(x, y):
        hit = False
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    return inside


def person():  # login: a head and shoulders
    return [(circle(16, 10, 6), BLUE), (polygon([(5, 30), (7, 21), (12, 18), (20, 18), (25, 21), (27, 30)]), BLUE)]


def folder():  # select project: a folder with a tick
    return [(polygon([(3, 8), (12, 8), (14, 11), (29, 11), (29, 27), (3, 27)]), ORANGE),
            (polygon([(9, 19), (12, 16), (15, 19), (22, 12), (25, 15), (15, 25)]), WHITE)]


def cube():  # open IFC: a building block
    return [(polygon([(16, 3), (29, 9), (16, 15), (3, 9)]), (90, 160, 220)),
            (polygon([(3, 9), (16, 15), (16, 29), (3, 23)]), BLUE),
            (polygon([(16, 15), (29, 9), (29, 23), (16, 29)]), (20, 70, 140))]


def plus():  # add IFC: a green plus on a block
    return cube() + [(circle(22, 22, 9), GREEN), (rect(17, 20.5, 27, 23.5), WHITE), (rect(20.5, 17, 23.5, 27), WHITE)]


def upload():  # put IFC: a sheet with an upward arrow
    return [(polygon([(6, 3), (20, 3), (26, 9), (26, 29), (6, 29)]), (235, 235, 235)),
            (polygon([(16, 8), (23, 16), (19, 16), (19, 25), (13, 25), (13, 16), (9, 16)]), TEAL)]


IMAGES = {"login": person, "selectProject": folder, "openIfc": cube, "addIfc": plus, "addFile": upload}


def render(shapes, size, samples=4):
    scale = 32.0 / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    colour = None
                    for shape, fill in shapes:
                        if fill is not None and shape(x, y):
                            colour = fill
                    if colour:
                        for i in range(3):
                            acc[i] += colour[i]
                        acc[3] += 1
            n = samples * samples
            alpha = acc[3] / n
            if acc[3]:
                row += bytes(round(acc[i] / acc[3]) for i in range(3)) + bytes([round(alpha * 255)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[1] / "plugin" / "data"
    out.mkdir(parents=True, exist_ok=True)
    for name, draw in IMAGES.items():
        # The add command sits in a drop-down, where only its small image is shown.
        for size in (16,) if name == "addIfc" else (32, 16):
            (out / f"{name}{size}.png").write_bytes(png(render(draw(), size), size))
    return 0


if __name__ == "__main__":
    sys.exit(main())

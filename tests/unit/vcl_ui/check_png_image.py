#!/usr/bin/env python3
"""TPngImage against PNG files that Python writes and reads with zlib and struct: pictures with
alpha (RGBA, grey with alpha, a palette with transparency) drawn over a patterned bitmap give
the blend that Python computes; saved again they decode in Python to the same pixels; a bitmap
saved as PNG decodes to the bitmap's pixels."""
import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "support"))
from child_checks import ChildChecks, main  # noqa: E402
from viewer_run import windows_path  # noqa: E402

SIGNATURE = b"\x89PNG\r\n\x1a\n"
ALPHAS = [0, 1, 2, 64, 127, 128, 129, 200, 253, 254, 255]


def background(x, y):
    """The pattern of bitmap_pattern.h, as (r, g, b)."""
    return ((x * 13 + y * 7 + 100) & 0xFF, (x * 5 + y * 29) & 0xFF, (x * 37 + y * 11) & 0xFF)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, colour_type, rows, palette=None, transparency=None):
    """rows: one bytes object per row, already in the colour type's layout (8 bits per sample)."""
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    data = SIGNATURE + chunk(b"IHDR", header)
    if palette:
        data += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if transparency:
        data += chunk(b"tRNS", bytes(transparency))
    data += chunk(b"IDAT", zlib.compress(b"".join(b"\0" + r for r in rows)))
    data += chunk(b"IEND", b"")
    Path(path).write_bytes(data)


def read_png(path):
    """(colour type, [[(r, g, b, a)] per row]) of an 8-bit, non-interlaced RGB or RGBA file."""
    data = Path(path).read_bytes()
    assert data[:8] == SIGNATURE, "signature"
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        assert zlib.crc32(kind + body) & 0xFFFFFFFF == struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    assert depth == 8 and interlace == 0 and colour_type in (2, 6), header
    bpp = 3 if colour_type == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, scan = line[0], bytearray(line[1:])
        for i in range(stride):
            a = scan[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                scan[i] = (scan[i] + a) & 0xFF
            elif kind == 2:
                scan[i] = (scan[i] + b) & 0xFF
            elif kind == 3:
                scan[i] = (scan[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                scan[i] = (scan[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append([tuple(scan[x * bpp:x * bpp + bpp]) + ((255,) if bpp == 3 else ()) for x in range(width)])
        previous = scan
    return colour_type, rows


class Picture:
    """A test picture: what each pixel is as straight (r, g, b, a), and how to write it."""

    def __init__(self, name, width, height, pixel, colour_type):
        self.name, self.width, self.height, self.colour_type = name, width, height, colour_type
        self.pixels = [[pixel(x, y) for x in range(width)] for y in range(height)]

    def write(self, path):
        if self.colour_type == 6:
            rows = [b"".join(bytes(p) for p in row) for row in self.pixels]
        elif self.colour_type == 4:
            rows = [b"".join(bytes((p[0], p[3])) for p in row) for row in self.pixels]
        else:
            rows = [b"".join(bytes(p[:3]) for p in row) for row in self.pixels]
        write_png(path, self.width, self.height, self.colour_type, rows)


class PalettePicture(Picture):
    PALETTE = [(200, 30, 40), (10, 220, 90), (0, 0, 255), (250, 250, 0), (90, 60, 30), (255, 255, 255)]
    ALPHA = [0, 80, 160, 255, 255, 30]

    def __init__(self):
        self.index = lambda x, y: (x + 2 * y) % 6
        super().__init__("palette with tRNS", 8, 6, lambda x, y: self.PALETTE[self.index(x, y)] +
                         (self.ALPHA[self.index(x, y)],), 3)

    def write(self, path):
        rows = [bytes(self.index(x, y) for x in range(self.width)) for y in range(self.height)]
        write_png(path, self.width, self.height, 3, rows, self.PALETTE, self.ALPHA)


def pictures():
    def alpha(x, y):
        return ALPHAS[(x + 3 * y) % len(ALPHAS)]
    return [
        Picture("RGBA", 24, 16, lambda x, y: ((x * 11) & 255, (y * 17 + 5) & 255, (x * y * 3 + 40) & 255, alpha(x, y)), 6),
        Picture("grey with alpha", 9, 7, lambda x, y: ((x * 29 + y * 53) & 255,) * 3 + (alpha(x + 1, y),), 4),
        PalettePicture(),
        Picture("opaque RGB", 5, 5, lambda x, y: ((x * 50) & 255, (y * 60) & 255, 77, 255), 2),
    ]


def blend(pixel, under):
    """The picture's pixel over the background: straight alpha, exact."""
    a = pixel[3]
    return tuple(round((c * a + u * (255 - a)) / 255) for c, u in zip(pixel[:3], under))


class Checks(ChildChecks):
    def succeeds(self, *args):
        """Whether the helper program succeeded, and what it said."""
        run = self.run(*args)
        return run.returncode == 0, f"rc {run.returncode} {run.stdout.strip()} {run.stderr.strip()[-300:]}"

    def drawn_over_background(self, picture):
        source, out = self.folder / f"{picture.colour_type}.png", self.folder / f"{picture.colour_type}.bgr"
        picture.write(source)
        ok, detail = self.succeeds("draw", windows_path(source), windows_path(out))
        self.expect(f"{picture.name}: loaded and drawn", ok and out.exists(), detail)
        if not (ok and out.exists()):
            return
        raw = out.read_bytes()
        worst, where = 0, None
        for y in range(picture.height):
            for x in range(picture.width):
                at = (y * picture.width + x) * 3
                got = (raw[at + 2], raw[at + 1], raw[at])
                want = blend(picture.pixels[y][x], background(x, y))
                off = max(abs(g - w) for g, w in zip(got, want))
                if off > worst:
                    worst, where = off, (x, y, picture.pixels[y][x], got, want)
        limit = 0 if picture.colour_type == 2 else 1
        self.expect(f"{picture.name}: every pixel is Python's blend over the background (within {limit})",
                    len(raw) == picture.width * picture.height * 3 and worst <= limit,
                    f"off by {worst} at (x, y, pixel, got, want) {where}")

    def saved_again(self, picture):
        source, out = self.folder / f"{picture.colour_type}.png", self.folder / f"{picture.colour_type}-saved.png"
        picture.write(source)
        ok, detail = self.succeeds("resave", windows_path(source), windows_path(out))
        self.expect(f"{picture.name}: saved again", ok and out.exists(), detail)
        if not (ok and out.exists()):
            return
        colour_type, rows = read_png(out)
        translucent = any(p[3] != 255 for row in picture.pixels for p in row)
        self.expect(f"{picture.name}: saved as {'RGBA' if translucent else 'RGB'}",
                    colour_type == (6 if translucent else 2), f"colour type {colour_type}")
        self.expect(f"{picture.name}: the saved file decodes in Python to the same pixels", rows == picture.pixels,
                    next(((x, y, rows[y][x], p) for y, row in enumerate(picture.pixels) for x, p in enumerate(row)
                          if y < len(rows) and x < len(rows[y]) and rows[y][x] != p), "sizes differ"))

    def bitmap_saved(self):
        out = self.folder / "bitmap.png"
        ok, detail = self.succeeds("bitmap", "13", "11", windows_path(out))
        self.expect("a bitmap assigned and saved", ok and out.exists(), detail)
        if not (ok and out.exists()):
            return
        colour_type, rows = read_png(out)
        want = [[background(x, y) + (255,) for x in range(13)] for y in range(11)]
        self.expect("the bitmap's PNG is RGB with the bitmap's pixels", colour_type == 2 and rows == want,
                    f"colour type {colour_type}")


def run_all(checks):
    for picture in pictures():
        checks.drawn_over_background(picture)
        checks.saved_again(picture)
    checks.bitmap_saved()


if __name__ == "__main__":
    sys.exit(main(Checks, run_all))

#!/usr/bin/env python3
"""The controls gallery under Wine.

    gallery_test.py pictures --gallery gallery.exe --wine wine-exec.sh --out FOLDER
        saves a picture of every page into FOLDER and checks each one: a PNG that decodes (zlib and
        struct here, not the encoder that wrote it), of the page's size, and not one flat colour.
    gallery_test.py gdi --gallery gallery.exe --wine wine-exec.sh [--page canvas] [--count 100]
        repaints a page COUNT times under WINEDEBUG=+gdi and counts the GDI objects deleted while
        still selected into a DC ("because object in use" in Wine's trace): each is a handle that
        Windows refuses to delete, so a leak per repaint. Expects none.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import zlib
from collections import Counter
from pathlib import Path

# The size of every page (PageWidth x PageHeight in gallery_pages.h).
PAGE_SIZE = (900, 640)
RUN_SECONDS = 240


def windows_path(path):
    """Wine maps the Linux root to drive Z:."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode_png(data):
    """(width, height, rows of pixel tuples) of an 8-bit RGB or RGBA PNG; ValueError when it is not one."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    pos, header, idat = 8, None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc, = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f"bad CRC in chunk {kind!r}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError("no IHDR chunk")
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        raise ValueError(f"not 8-bit RGB(A) without interlace: depth {depth}, colour type {colour_type}")
    bpp = 3 if colour_type == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    if len(raw) != height * (stride + 1):
        raise ValueError(f"{len(raw)} bytes of pixels for {width} x {height}")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + paeth(left, up, previous[i - bpp] if i >= bpp else 0)) & 0xFF
            elif kind != 0:
                raise ValueError(f"unknown filter {kind} in row {y}")
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, bpp)])
        previous = line
    return width, height, rows


def check_picture(path):
    """What is wrong with a page's picture, or None."""
    if not path.is_file():
        return "missing"
    try:
        width, height, rows = decode_png(path.read_bytes())
    except (ValueError, zlib.error, struct.error) as error:
        return f"does not decode: {error}"
    if (width, height) != PAGE_SIZE:
        return f"is {width} x {height}, a page is {PAGE_SIZE[0]} x {PAGE_SIZE[1]}"
    colours = Counter(pixel for row in rows for pixel in row)
    background, count = colours.most_common(1)[0]
    others = width * height - count
    # A page of controls covers far more than a few pixels besides its background.
    if len(colours) < 8 or others < width * height // 50:
        return f"is nearly one colour: {len(colours)} colours, {others} pixels besides {background}"
    return None


def run_gallery(args, arguments, env=None):
    return subprocess.run([str(args.wine), str(args.gallery), *arguments], capture_output=True, timeout=RUN_SECONDS,
                          env=env)


def pictures(args):
    out = Path(args.out)
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    done = run_gallery(args, ["--save", windows_path(out)])
    print(done.stderr.decode("utf-8", "replace"), end="")
    names_file = out / "pages.txt"
    names = names_file.read_text(encoding="utf-8").split() if names_file.is_file() else []
    failed = 0
    if done.returncode != 0:
        print(f"FAIL: gallery --save ended with {done.returncode}")
        failed += 1
    if "canvas" not in names or len(names) < 2:
        print(f"FAIL: the gallery named the pages {names}: the canvas page and the controls' pages expected")
        failed += 1
    for name in names:
        problem = check_picture(out / f"{name}.png")
        print(f"{'FAIL' if problem else 'ok'}: {name}.png {problem or ''}")
        failed += bool(problem)
    print(f"The pictures: {out.resolve()}")
    return 1 if failed else 0


def gdi(args):
    env = dict(os.environ, WINEDEBUG="+gdi")
    done = run_gallery(args, ["--repaint", args.page, str(args.count)], env=env)
    trace = done.stderr.decode("utf-8", "replace").splitlines()
    in_use = [line for line in trace if "because object in use" in line]
    print(f"{len(trace)} lines of GDI trace for {args.count} repaints of page {args.page}, "
          f"{len(in_use)} deletions of a selected object")
    for line in in_use[:5]:
        print("  " + line)
    if done.returncode != 0:
        print(f"FAIL: gallery --repaint ended with {done.returncode}")
        return 1
    if not trace:
        print("FAIL: no GDI trace (WINEDEBUG was not passed through?)")
        return 1
    return 1 if in_use else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("check", choices=["pictures", "gdi"])
    ap.add_argument("--gallery", required=True, type=Path)
    ap.add_argument("--wine", required=True, type=Path)
    ap.add_argument("--out", type=Path)
    ap.add_argument("--page", default="canvas")
    ap.add_argument("--count", type=int, default=100)
    args = ap.parse_args()
    if args.check == "pictures":
        if not args.out:
            ap.error("pictures needs --out")
        return pictures(args)
    return gdi(args)


if __name__ == "__main__":
    sys.exit(main())

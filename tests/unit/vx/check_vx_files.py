#!/usr/bin/env python3
"""The vx file header and the compressed vx files against Python's struct and zlib: runs the
helper program under Wine and checks the files it writes, and has it open files made here."""
import os
import random
import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "support"))
from child_checks import ChildChecks, main  # noqa: E402

XOR = 0x5A3CC3A5  # mmsm_zip_xor
HEADER = struct.Struct("<2sBhhBB19s33s6sH224s")
NOTICE = b"Veltraxo binary data file"


def header(file_type, vers, sub_vers, count, flags, name, ex_size, rows):
    description = b"".join(r.ljust(56, b"\0") for r in rows).ljust(224, b"\0")
    return HEADER.pack(b"VX", file_type, vers, sub_vers, count, flags, name, NOTICE, b"", ex_size, description)


def unxor(stream):
    first = struct.unpack("<I", stream[:4])[0] ^ XOR
    return struct.pack("<I", first) + stream[4:]


def body(n):
    return bytes((i * i + i // 7) % 251 for i in range(n))


class Checks(ChildChecks):
    def header_layout(self):
        p = self.path("header.vx")
        run = self.run("header", p)
        data = open(p, "rb").read() if os.path.exists(p) else b""
        want = header(7, 3, 1, 0, 0, b"VX_FILE 2.15", 0, [b"ab"])
        self.expect("header written byte for byte as struct lays it out", run.returncode == 0 and data == want,
                    f"rc {run.returncode}, {len(data)} bytes, first difference at "
                    f"{next((i for i, (a, b) in enumerate(zip(data, want)) if a != b), None)}")

    def compressed_written(self):
        for n, ext in [(0, "-"), (1, "EXT01"), (1000, "-"), (300000, "abc")]:
            p = self.path(f"zip{n}.vx")
            run = self.run("zip", p, str(n), ext)
            data = open(p, "rb").read() if os.path.exists(p) else b""
            ex = b"" if ext == "-" else ext.encode()
            ok = run.returncode == 0 and len(data) >= 293
            if ok:
                fields = HEADER.unpack(data[:293])
                ok = fields[5] & 0x80 and fields[9] == len(ex) and data[293:293 + len(ex)] == ex
                stream = data[293 + len(ex):]
                try:
                    d = zlib.decompressobj()
                    inflated = d.decompress(unxor(stream)) + d.flush()
                    ok = ok and d.eof and not d.unused_data and inflated == body(n)
                    # Level 1 is what Python's zlib would make of it too (its first two bytes).
                    ok = ok and unxor(stream)[:2] == zlib.compress(body(n), 1)[:2]
                except zlib.error as e:
                    ok = False
                    run = e
            self.expect(f"compressed body of {n} bytes inflates with zlib after the XOR", bool(ok), str(run))
            if n == 0 and ext == "-":
                self.expect("an empty body gives a 301-byte file", len(data) == 301, f"{len(data)} bytes")

    def compressed_read(self):
        rnd = random.Random(122)
        plain = bytes(rnd.randrange(256) for _ in range(200000)) + body(100000)
        ex = b"EXTENSION"
        head = header(4, 2, 1, 0, 0x80, b"VX_FILE", len(ex), [b"made by Python"])
        p = self.path("python.vx")
        with open(p, "wb") as f:
            f.write(head + ex + unxor(zlib.compress(plain, 1)))
        out = self.path("python.out")
        run = self.run("unzip", p, out)
        got = open(out, "rb").read() if os.path.exists(out) else b""
        self.expect("a file compressed by Python opens with its whole content",
                    run.returncode == 0 and got == head + ex + plain, f"rc {run.returncode}, {len(got)} bytes")

        whole = open(p, "rb").read()
        for cut in (len(whole) - 1, len(whole) - 5000, 293 + len(ex) + 3):
            t = self.path(f"truncated{cut}.vx")
            with open(t, "wb") as f:
                f.write(whole[:cut])
            run = self.run("unzip", t, self.path("truncated.out"))
            self.expect(f"a compressed file cut to {cut} bytes is refused",
                        run.returncode == 3 and "refused" in run.stdout, f"rc {run.returncode}")


def run_all(checks):
    checks.header_layout()
    checks.compressed_written()
    checks.compressed_read()


if __name__ == "__main__":
    sys.exit(main(Checks, run_all))

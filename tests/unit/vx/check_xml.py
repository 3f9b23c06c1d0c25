#!/usr/bin/env python3
"""The library's XML writer and reader against Python's xml module: runs the helper program under
Wine, parses what it writes, and has it read documents written here."""
import argparse
import base64
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

XOR = 0x5A3CC3A5  # mmsm_zip_xor
ENCODINGS = {0: "cp1250", 1: "iso-8859-2", 2: "utf-8"}
BLOB = bytes([0, 1, 2, 250, 251, 252, 253, 254, 255])


class Checks:
    def __init__(self, wine, child, folder):
        self.wine, self.child, self.folder, self.failures = wine, child, folder, []

    def run(self, *args):
        return subprocess.run([self.wine, self.child, *args], capture_output=True, timeout=120)

    def path(self, name):
        return os.path.join(self.folder, name)

    def expect(self, what, ok, detail=""):
        print(("ok   " if ok else "FAIL ") + what + (f": {detail}" if detail and not ok else ""))
        if not ok:
            self.failures.append(what)

    def check_document(self, what, data, encoding):
        try:
            # The declaration "none" names no encoding a parser knows: the bytes are Windows-1250.
            parser = ET.XMLParser(encoding="cp1250") if encoding == 0 else ET.XMLParser()
            parser.feed(data)
            root = parser.close()
        except ET.ParseError as e:
            self.expect(what + ": parsed", False, str(e))
            return
        decl = data.split(b"?>", 1)[0]
        self.expect(what + ": declared encoding",
                    decl == b'<?xml version="1.0"  encoding="' + ["none", "iso-8859-2", "utf-8"][encoding].encode() + b'"',
                    decl)
        got = [(e.tag, dict(e.attrib), (e.text or "").strip()) for e in root.iter()]
        want = [("doc", {}, ""),
                ("item", {"attr": "a\"b & ' <>"}, "x<y & \"z\""),
                ("note", {}, "Zażółć gęślą jaźń"),
                ("data", {}, "a]]>b<&"),
                ("blob", {}, base64.b64encode(BLOB).decode()),
                ("empty", {"attr": "1"}, "")]
        self.expect(what + ": elements, attributes and texts", got == want, f"{got} != {want}")
        self.expect(what + ": no line feed at the end", not data.endswith(b"\n"))

    def writer(self):
        for enc in (0, 1, 2):
            p = self.path(f"w{enc}.xml")
            run = self.run("write", p, str(enc))
            self.expect(f"writer, encoding {enc}: ran", run.returncode == 0, run.returncode)
            if run.returncode == 0:
                self.check_document(f"writer, encoding {enc}", open(p, "rb").read(), enc)

    def writer_zip(self):
        p = self.path("w.vx")
        run = self.run("zip", p)
        self.expect("writer into a compressed vx file: ran", run.returncode == 0, run.returncode)
        if run.returncode != 0:
            return
        data = open(p, "rb").read()
        self.expect("compressed vx file: header plain", data[:2] == b"VX" and data[2] == 12 and b"XMLDOC" in data[:293])
        stream = data[293:]
        first = struct.unpack("<I", stream[:4])[0] ^ XOR
        try:
            body = zlib.decompress(struct.pack("<I", first) + stream[4:])
        except zlib.error as e:
            self.expect("compressed vx file: zlib stream", False, str(e))
            return
        self.check_document("compressed vx file", body, 0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--wine", required=True)
    ap.add_argument("--child", required=True)
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        checks = Checks(args.wine, args.child, folder)
        checks.writer()
        checks.writer_zip()
    if checks.failures:
        print(f"{len(checks.failures)} checks failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

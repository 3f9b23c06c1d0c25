#!/usr/bin/env python3
"""The form converter: streams byte for byte for each value form, and syntax errors that stop
with the file, the line and what was wrong, writing nothing."""

import argparse
import os
import subprocess
import sys
import tempfile

HEADER = b"TPF0\x05TForm\x01f"


def run(converter, text):
    with tempfile.TemporaryDirectory() as tmp:
        form = os.path.join(tmp, "sample.form")
        with open(form, "w", encoding="utf-8") as f:
            f.write(text)
        out = os.path.join(tmp, "out")
        rc = os.path.join(tmp, "forms.rc")
        done = subprocess.run([sys.executable, converter, "--out-dir", out, "--rc", rc, form],
                              capture_output=True, text=True, timeout=60)
        data = None
        if os.path.exists(os.path.join(out, "TFORM.bin")):
            with open(os.path.join(out, "TFORM.bin"), "rb") as f:
                data = f.read()
        return done.returncode, done.stderr, data, os.path.exists(rc), form


def prop(name, value_bytes):
    return bytes([len(name)]) + name.encode("ascii") + value_bytes


# Each value written after "X = ", and the value's bytes as the framework's stream codes them
# (value-type code, then little-endian data); the 80-bit values are the published layout.
VALUES = [
    ("0", b"\x02\x00"),
    ("-128", b"\x02\x80"),
    ("127", b"\x02\x7f"),
    ("128", b"\x03\x80\x00"),
    ("-32769", b"\x04\xff\x7f\xff\xff"),
    ("5000000000", b"\x13\x00\xf2\x05\x2a\x01\x00\x00\x00"),
    ("$7F", b"\x02\x7f"),
    ("2.5", b"\x05" + bytes([0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0x40])),
    ("-1.0", b"\x05" + bytes([0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF])),
    ("'abc'", b"\x06\x03abc"),
    ("'it''s'", b"\x06\x04it's"),
    ("'a'#13#10'b'", b"\x06\x04a\r\nb"),
    ("'ab' +\n  'cd'", b"\x06\x04abcd"),
    ("''", b"\x06\x00"),
    ("'B'#322#261'd'", b"\x12\x04\x00\x00\x00" + "Błąd".encode("utf-16-le")),
    ("'Łódź'", b"\x12\x04\x00\x00\x00" + "Łódź".encode("utf-16-le")),
    ("'" + "x" * 300 + "'", b"\x0c\x2c\x01\x00\x00" + b"x" * 300),
    ("True", b"\x09"),
    ("false", b"\x08"),
    ("nil", b"\x0d"),
    ("clBtnFace", b"\x07\x09clBtnFace"),
    ("[]", b"\x0b\x00"),
    ("[fsBold, fsItalic]", b"\x0b\x06fsBold\x08fsItalic\x00"),
    ("(\n  250\n  -1)", b"\x01\x03\xfa\x00\x02\xff\x00"),
    ("<\n  item\n    W = 1\n  end\n  item\n  end>", b"\x0e\x01\x01W\x02\x01\x00\x01\x00\x00"),
    ("{0A0B}", b"\x0a\x02\x00\x00\x00\x0a\x0b"),
]

# Texts that must fail: the line reported and a part of the message.
ERRORS = [
    ("object f: TForm\n  X = 'open\nend\n", 2, "without its closing quote"),
    ("object f: TForm\n  X 1\nend\n", 2, "expected '=' after X"),
    ("object f: TForm\n  X = ]\nend\n", 2, "expected a value"),
    ("object f TForm\nend\n", 1, "':' and a class name"),
    ("object f: TForm\n  X = 1\n", 3, "has no 'end'"),
    ("object f: TForm\n  X = [a b]\nend\n", 2, "',' or ']'"),
    ("object f: TForm\n  X = (1 2\n", 2, "without its ')'"),
    ("object f: TForm\n  X = {ABC}\nend\n", 2, "odd number"),
    ("object f: TForm\n  X = 1 ?\nend\n", 2, "unexpected character"),
    ("object f: TForm\nend\nobject g: TForm\nend\n", 3, "text after the form's last 'end'"),
    ("inherited f: TForm\nend\n", 1, "not supported"),
    ("object f: TForm\n  object g: TPanel\n  end\n  X = 1\nend\n", 4, "after an inner object"),
    ("object f: TForm\n  X = <\n    W = 1\n  >\nend\n", 3, "'item' or '>'"),
    ("object f: TForm\n  X = 'a' + 1\nend\n", 2, "a string after '+'"),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--converter", required=True)
    args = parser.parse_args()
    failures = []

    for text, expected in VALUES:
        code, err, data, _, _ = run(args.converter, "object f: TForm\n  X = %s\nend\n" % text)
        want = HEADER + prop("X", expected) + b"\x00\x00"
        if code != 0 or data != want:
            failures.append("value %r: exit %d %s\n  got  %r\n  want %r" % (text, code, err.strip(), data, want))

    # Children: properties, end of properties, then each child's class, name, body.
    code, err, data, _, _ = run(args.converter,
                                "object f: TForm\n  A = 1\n  object p: TPanel\n    B = 2\n  end\nend\n")
    want = HEADER + prop("A", b"\x02\x01") + b"\x00" + b"\x06TPanel\x01p" + prop("B", b"\x02\x02") + b"\x00\x00" + b"\x00"
    if code != 0 or data != want:
        failures.append("nested object: exit %d %s\n  got  %r\n  want %r" % (code, err.strip(), data, want))

    for text, line, part in ERRORS:
        code, err, data, rc_written, form = run(args.converter, text)
        prefix = "%s:%d: error: " % (form, line)
        if code == 0 or not err.startswith(prefix) or part not in err or data is not None or rc_written:
            failures.append("error text %r: exit %d, stderr %r, wanted %r ... %r, outputs %s"
                            % (text, code, err, prefix, part, data is not None or rc_written))

    for f in failures:
        print("FAIL", f)
    print("%s: %d failure(s)" % ("form converter", len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes reference_tables.h: what Python's codecs (cp1250, cp852, iso8859_2, utf-8) and an
independent FNV-1 implementation say about the inputs the code-page and hash tests use.
Run from this folder: python3 make_reference_tables.py > reference_tables.h"""
import struct
import unicodedata

POLISH_UPPER = "ĄĆĘŁŃÓŚŹŻ"
POLISH_LOWER = "ąćęłńóśźż"


def one_byte(char, codec):
    try:
        encoded = char.encode(codec)
    except UnicodeEncodeError:
        return -1
    return encoded[0] if len(encoded) == 1 else -1


def decoded(byte, codec):
    try:
        return bytes([byte]).decode(codec)
    except UnicodeDecodeError:
        return None


def mapped(codec_from, codec_to, transform=lambda c: c):
    out = []
    for b in range(256):
        c = decoded(b, codec_from)
        out.append(-1 if c is None else one_byte(transform(c), codec_to))
    return out


def ascii_fold(b):
    c = decoded(b, "cp1250")
    if c is None:
        return -1
    base = unicodedata.normalize("NFD", c)[0]
    return ord(base) if base != c and ord(base) < 0x80 else -1


def array(name, values, ctype="short"):
    lines = [f"inline const {ctype} {name}[{len(values)}] = {{"]
    for i in range(0, len(values), 16):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + 16]) + ",")
    lines.append("};")
    return "\n".join(lines)


def c_bytes(data):
    return '"' + "".join(f"\\x{b:02X}" for b in data) + '"'


def utf8_cases():
    # The two-byte sequences with the lead bytes C2-C7 and CB, and E2 80 xx.
    pinned = {0x00A0: 0x20, 0x2013: 0x2D, 0x201D: 0x22}
    points = list(range(0x80, 0x200)) + list(range(0x2C0, 0x300)) + list(range(0x2000, 0x2040))
    rows = []
    for cp in points:
        expected = pinned.get(cp)
        if expected is None:
            expected = one_byte(chr(cp), "cp1250")
            expected = 0xFF if expected < 0 else expected
        rows.append(f"    {{{c_bytes(chr(cp).encode('utf-8'))}, 0x{expected:02X}, 0x{cp:04X}}},")
    return ("struct Utf8Case { const char* utf8; unsigned char w1250; unsigned code_point; };\n"
            "inline const Utf8Case utf8_cases[] = {\n" + "\n".join(rows) + "\n};")


M32 = 0xFFFFFFFF
M64 = 0xFFFFFFFFFFFFFFFF
PRIME = 16777619
BASIS = 0x811C9DC5


def fnv(values, h, mask):
    for v in values:
        h = ((h * PRIME) & mask) ^ (v & mask)
    return h


def signed(b):
    return b - 256 if b >= 128 else b


def w1250_lower(b):
    c = decoded(b, "cp1250")
    if c is not None and (("A" <= c <= "Z") or c in POLISH_UPPER):
        return c.lower().encode("cp1250")[0]
    return b


HASH_INPUTS = ["", "a", "foobar", "ABC abc", "Zażółć gęślą jaźń", "ŻÓŁW\t1.5", "\x7f~!", "MCMXCIV"]


def hash_rows():
    rows = []
    for text in HASH_INPUTS:
        data = text.encode("cp1250")
        units = [ord(c) for c in text]
        h64 = fnv([signed(b) for b in data], BASIS, M64)
        h64_lower = fnv([w1250_lower(b) for b in data], BASIS, M64)
        w64 = fnv(units, BASIS, M64)
        w64_lower = fnv([ord(c.lower()) for c in text], BASIS, M64)
        counted = fnv([b for b in data if 0x20 < b < 0x80], BASIS, M32)
        wide_counted = fnv([u for u in units if u > 0x20 and u != 0xB7], BASIS, M32)
        added = fnv([signed(b) for b in data], BASIS, M32)
        counted_lower = fnv([w1250_lower(b) for b in data if 0x20 < b < 0x80], BASIS, M32)
        wide_counted_lower = fnv([ord(c.lower()) for c in text if ord(c) > 0x20 and ord(c) != 0xB7], BASIS, M32)
        added_lower = fnv([w1250_lower(b) for b in data], BASIS, M32)
        wide = "".join(f"\\x{u:04X}" for u in units)
        rows.append(f"    {{{c_bytes(data)}, L\"{wide}\", "
                    f"0x{counted:08X}u, 0x{wide_counted:08X}u, 0x{added:08X}u, "
                    f"0x{counted_lower:08X}u, 0x{wide_counted_lower:08X}u, 0x{added_lower:08X}u, "
                    f"0x{h64:016X}ull, 0x{h64_lower:016X}ull, 0x{w64:016X}ull, 0x{w64_lower:016X}ull}},")
    return ("struct HashCase { const char* w1250; const wchar_t* wide; unsigned calc_hash; unsigned wide_calc_hash;\n"
            "    unsigned add_hash; unsigned calc_ihash; unsigned wide_calc_ihash; unsigned add_ihash;\n"
            "    unsigned long long hash64; unsigned long long hash64_lower;\n"
            "    unsigned long long wide_hash64; unsigned long long wide_hash64_lower; };\n"
            "inline const HashCase hash_cases[] = {\n" + "\n".join(rows) + "\n};")


def value_rows():
    rows = []
    for x in [1.0, -2.5, 0.0, -0.0, 1e300]:
        bits = struct.unpack("<Q", struct.pack("<d", 4.384203838394297e120 if x == 0 else x))[0]
        rows.append(f"    {{{x!r}, 0x{fnv([bits], BASIS, M64):016X}ull}},")
    return ("struct DoubleCase { double value; unsigned long long hash; };\n"
            "inline const DoubleCase double_cases[] = {\n" + "\n".join(rows) + "\n};\n"
            f"inline const unsigned long long hash_of_true = 0x{fnv([0x4D26D3A99A4DA800], BASIS, M64):016X}ull;\n"
            f"inline const unsigned long long hash_of_false = 0x{fnv([0x762F4E5DEC5E9C00], BASIS, M64):016X}ull;")


def main():
    parts = [
        "// Generated by make_reference_tables.py from Python's codecs and an FNV-1 written there;\n"
        "// do not edit. -1: the code page has no such character (or no single-byte one).\n"
        "#pragma once",
        array("cp1250_upper", mapped("cp1250", "cp1250", str.upper)),
        array("cp1250_lower", mapped("cp1250", "cp1250", str.lower)),
        array("cp1250_to_iso2", mapped("cp1250", "iso8859_2")),
        array("iso2_to_cp1250", mapped("iso8859_2", "cp1250")),
        array("cp852_to_cp1250", mapped("cp852", "cp1250")),
        array("cp1250_ascii_fold", [ascii_fold(b) for b in range(256)]),
        array("cp1250_code_points", [ord(decoded(b, "cp1250") or "\0") for b in range(256)], "unsigned"),
        utf8_cases(),
        hash_rows(),
        value_rows(),
    ]
    print("\n\n".join(parts))


if __name__ == "__main__":
    main()

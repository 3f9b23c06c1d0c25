#!/usr/bin/env python3
"""Writes w1250_utf8_references.h: the 18 Polish letters of Windows-1250 and their UTF-8 bytes,
from Python's cp1250 and utf-8 codecs.
Run from this folder: /usr/bin/python3 make_w1250_utf8_references.py > w1250_utf8_references.h"""

LETTERS = "ĄĆĘŁŃÓŚŹŻąćęłńóśźż"

print("// Made by make_w1250_utf8_references.py from Python's cp1250 and utf-8 codecs: do not edit.")
print("#pragma once")
print()
print("struct W1250Utf8Reference {")
print("    unsigned char w1250;")
print("    unsigned char utf8[2];")
print("};")
print()
print("constexpr W1250Utf8Reference w1250Utf8References[] = {")
for letter in LETTERS:
    (w1250,) = letter.encode("cp1250")
    utf8 = letter.encode("utf-8")
    assert len(utf8) == 2
    print(f"    {{0x{w1250:02X}, {{0x{utf8[0]:02X}, 0x{utf8[1]:02X}}}}}, // U+{ord(letter):04X}")
print("};")

#!/usr/bin/env python3
"""Turns the readable form texts of resources/forms/ into the binary component stream that the
window library's TReader reads, and writes the .rc that links each as an RCDATA resource named
by the class name of its form in upper case.

    form_resource.py --out-dir DIR --rc FILE.rc FORM.txt ...

The text syntax is the one the forms are written in:

    object formName: TFormClass
      Property = 12
      Font.Name = 'Tahoma'
      Caption = 'Zamkni'#281'cie' + ' okna'
      Options = [goVertLine, goHorzLine]
      ColWidths = (
        250
        200)
      Items = <
        item
          Width = 25
        end>
      Data = {0A0B}
      object child: TPanel
        ...
      end
    end

Integers take the smallest of the 8-, 16-, 32- and 64-bit codes that holds them, a number with a
decimal point the 80-bit extended code, a text whose characters are all ASCII the 8-bit string
code (long string past 255 bytes) and any other text the wide string code. `#nnn` is the
character of that code point. A syntax error stops the build with the file, the line and what
was expected; nothing is written for any form then.
"""

import argparse
import math
import os
import re
import struct
import sys

VA = {name: code for code, name in enumerate([
    "vaNull", "vaList", "vaInt8", "vaInt16", "vaInt32", "vaExtended", "vaString", "vaIdent", "vaFalse",
    "vaTrue", "vaBinary", "vaSet", "vaLString", "vaNil", "vaCollection", "vaSingle", "vaCurrency", "vaDate",
    "vaWString", "vaInt64", "vaUTF8String", "vaDouble"])}


class FormSyntaxError(Exception):
    def __init__(self, line, message):
        super().__init__(message)
        self.line = line


TOKEN = re.compile(r"""
    (?P<space>[ \t\r]+)
  | (?P<newline>\n)
  | (?P<comment>//[^\n]*)
  | (?P<string>(?:'(?:[^'\n]|'')*'|\#[0-9]+|\#\$[0-9A-Fa-f]+)+)
  | (?P<number>-?(?:\$[0-9A-Fa-f]+|[0-9]+(?:\.[0-9]+)?(?:[eE][-+]?[0-9]+)?))
  | (?P<ident>[A-Za-z_][A-Za-z0-9_]*(?:\.[A-Za-z_][A-Za-z0-9_]*)*)
  | (?P<symbol>[=:\[\](),<>+{}])
""", re.VERBOSE)


def tokenize(text):
    tokens = []
    line = 1
    pos = 0
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            if text[pos] == "'":
                raise FormSyntaxError(line, "a string without its closing quote")
            raise FormSyntaxError(line, "unexpected character %r" % text[pos])
        kind = m.lastgroup
        value = m.group(kind)
        if kind == "newline":
            line += 1
        elif kind in ("string", "number", "ident", "symbol"):
            tokens.append((kind, value, line))
        pos = m.end()
    tokens.append(("end-of-file", "", line))
    return tokens


def string_value(token, line):
    out = []
    pos = 0
    while pos < len(token):
        if token[pos] == "'":
            end = pos + 1
            piece = []
            while True:
                if token[end] == "'" and end + 1 < len(token) and token[end + 1] == "'":
                    piece.append("'")
                    end += 2
                elif token[end] == "'":
                    break
                else:
                    piece.append(token[end])
                    end += 1
            out.append("".join(piece))
            pos = end + 1
        else:
            m = re.match(r"#(\$[0-9A-Fa-f]+|[0-9]+)", token[pos:])
            digits = m.group(1)
            code = int(digits[1:], 16) if digits.startswith("$") else int(digits)
            if code > 0x10FFFF:
                raise FormSyntaxError(line, "character code #%d out of range" % code)
            out.append(chr(code))
            pos += m.end()
    return "".join(out)


class Writer:
    def __init__(self):
        self.out = bytearray()

    def byte(self, b):
        self.out.append(b)

    def short_string(self, text, line):
        data = text.encode("ascii")
        if len(data) > 255:
            raise FormSyntaxError(line, "a name longer than 255 characters")
        self.byte(len(data))
        self.out += data

    def integer(self, v, line):
        if -128 <= v <= 127:
            self.byte(VA["vaInt8"]); self.out += struct.pack("<b", v)
        elif -32768 <= v <= 32767:
            self.byte(VA["vaInt16"]); self.out += struct.pack("<h", v)
        elif -2**31 <= v < 2**31:
            self.byte(VA["vaInt32"]); self.out += struct.pack("<i", v)
        elif -2**63 <= v < 2**63:
            self.byte(VA["vaInt64"]); self.out += struct.pack("<q", v)
        else:
            raise FormSyntaxError(line, "integer %d out of range" % v)

    def extended(self, v):
        # 64-bit mantissa with its integer bit, then sign and a 15-bit exponent biased by 16383.
        self.byte(VA["vaExtended"])
        if v == 0:
            self.out += bytes(8) + struct.pack("<H", 0x8000 if math.copysign(1, v) < 0 else 0)
            return
        m, e = math.frexp(abs(v))
        mantissa = int(m * 2**64)
        top = (e - 1 + 16383) | (0x8000 if v < 0 else 0)
        self.out += struct.pack("<QH", mantissa, top)

    def string(self, text):
        if all(ord(c) < 128 for c in text):
            data = text.encode("ascii")
            if len(data) <= 255:
                self.byte(VA["vaString"]); self.byte(len(data))
            else:
                self.byte(VA["vaLString"]); self.out += struct.pack("<i", len(data))
            self.out += data
        else:
            data = text.encode("utf-16-le")
            self.byte(VA["vaWString"]); self.out += struct.pack("<i", len(data) // 2)
            self.out += data


class Parser:
    def __init__(self, tokens):
        self.tokens = tokens
        self.at = 0
        self.w = Writer()

    def peek(self):
        return self.tokens[self.at]

    def take(self):
        token = self.tokens[self.at]
        self.at += 1
        return token

    def expect(self, kind, value=None, what=None):
        token = self.take()
        if token[0] != kind or (value is not None and token[1].lower() != value.lower()):
            wanted = what or (repr(value) if value else kind)
            found = token[1] if token[1] else token[0]
            raise FormSyntaxError(token[2], "expected %s, found %r" % (wanted, found))
        return token

    def form(self):
        self.w.out += b"TPF0"
        class_name = self.object()
        end = self.peek()
        if end[0] != "end-of-file":
            raise FormSyntaxError(end[2], "text after the form's last 'end': %r" % end[1])
        return class_name, bytes(self.w.out)

    def object(self):
        keyword = self.expect("ident", what="'object'")
        if keyword[1].lower() in ("inherited", "inline"):
            raise FormSyntaxError(keyword[2], "'%s' objects are not supported" % keyword[1])
        if keyword[1].lower() != "object":
            raise FormSyntaxError(keyword[2], "expected 'object', found %r" % keyword[1])
        name = self.expect("ident", what="an object name")
        if "." in name[1]:
            raise FormSyntaxError(name[2], "an object name cannot hold a dot: %r" % name[1])
        self.expect("symbol", ":", what="':' and a class name")
        class_name = self.expect("ident", what="a class name")
        self.w.short_string(class_name[1], class_name[2])
        self.w.short_string(name[1], name[2])
        # Properties first, then the objects inside: the stream keeps the two lists apart.
        children_started = False
        while True:
            token = self.peek()
            if token[0] == "end-of-file":
                raise FormSyntaxError(token[2], "the object %s has no 'end'" % name[1])
            if token[0] == "ident" and token[1].lower() == "end":
                self.take()
                break
            if token[0] == "ident" and token[1].lower() in ("object", "inherited", "inline"):
                if not children_started:
                    self.w.byte(VA["vaNull"])
                    children_started = True
                self.object()
                continue
            if children_started:
                raise FormSyntaxError(token[2], "property %r after an inner object" % token[1])
            self.property()
        if not children_started:
            self.w.byte(VA["vaNull"])
        self.w.byte(VA["vaNull"])
        return class_name[1]

    def property(self):
        name = self.expect("ident", what="a property name")
        self.expect("symbol", "=", what="'=' after %s" % name[1])
        self.w.short_string(name[1], name[2])
        self.value()

    def value(self):
        kind, text, line = self.take()
        if kind == "number":
            negative = text.startswith("-")
            body = text[1:] if negative else text
            if body.startswith("$"):
                v = int(body[1:], 16)
                self.w.integer(-v if negative else v, line)
            elif re.fullmatch(r"[0-9]+", body):
                self.w.integer(int(text), line)
            else:
                self.w.extended(float(text))
        elif kind == "string":
            parts = [string_value(text, line)]
            while self.peek() == ("symbol", "+", self.peek()[2]):
                self.take()
                s = self.expect("string", what="a string after '+'")
                parts.append(string_value(s[1], s[2]))
            self.w.string("".join(parts))
        elif kind == "ident":
            lower = text.lower()
            if lower == "true":
                self.w.byte(VA["vaTrue"])
            elif lower == "false":
                self.w.byte(VA["vaFalse"])
            elif lower == "nil":
                self.w.byte(VA["vaNil"])
            elif lower == "null":
                self.w.byte(VA["vaNull"])
            else:
                self.w.byte(VA["vaIdent"])
                self.w.short_string(text, line)
        elif (kind, text) == ("symbol", "["):
            self.w.byte(VA["vaSet"])
            if self.peek()[1] != "]":
                while True:
                    element = self.expect("ident", what="a set element")
                    self.w.short_string(element[1], element[2])
                    if self.peek()[1] == ",":
                        self.take()
                        continue
                    break
            self.expect("symbol", "]", what="',' or ']'")
            self.w.short_string("", line)
        elif (kind, text) == ("symbol", "("):
            self.w.byte(VA["vaList"])
            while self.peek()[1] != ")":
                if self.peek()[0] == "end-of-file":
                    raise FormSyntaxError(line, "a list without its ')'")
                self.value()
            self.take()
            self.w.byte(VA["vaNull"])
        elif (kind, text) == ("symbol", "<"):
            self.w.byte(VA["vaCollection"])
            while self.peek()[1] != ">":
                item = self.expect("ident", "item", what="'item' or '>'")
                if self.peek()[1] == "[":
                    self.take()
                    index = self.expect("number", what="an item index")
                    self.w.integer(int(index[1]), index[2])
                    self.expect("symbol", "]", what="']'")
                self.w.byte(VA["vaList"])
                while not (self.peek()[0] == "ident" and self.peek()[1].lower() == "end"):
                    if self.peek()[0] == "end-of-file":
                        raise FormSyntaxError(item[2], "an item without its 'end'")
                    self.property()
                self.take()
                self.w.byte(VA["vaNull"])
            self.take()
            self.w.byte(VA["vaNull"])
        elif (kind, text) == ("symbol", "{"):
            digits = []
            while self.peek()[1] != "}":
                token = self.take()
                if token[0] == "end-of-file" or not re.fullmatch(r"[0-9A-Fa-f]+", token[1]):
                    raise FormSyntaxError(token[2], "expected hexadecimal digits or '}', found %r" % token[1])
                digits.append(token[1])
            self.take()
            hex_text = "".join(digits)
            if len(hex_text) % 2:
                raise FormSyntaxError(line, "binary data with an odd number of hexadecimal digits")
            data = bytes.fromhex(hex_text)
            self.w.byte(VA["vaBinary"])
            self.w.out += struct.pack("<i", len(data)) + data
        else:
            raise FormSyntaxError(line, "expected a value, found %r" % (text or kind))


def convert(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return Parser(tokenize(text)).form()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out-dir", required=True)
    parser.add_argument("--rc", required=True)
    parser.add_argument("forms", nargs="+")
    args = parser.parse_args()
    streams = {}
    for path in args.forms:
        try:
            class_name, data = convert(path)
        except FormSyntaxError as e:
            print("%s:%d: error: %s" % (path, e.line, e), file=sys.stderr)
            return 1
        except UnicodeDecodeError as e:
            print("%s:1: error: the text is not UTF-8 (%s)" % (path, e.reason), file=sys.stderr)
            return 1
        name = class_name.upper()
        if name in streams:
            print("%s:1: error: a second form of the class %s" % (path, class_name), file=sys.stderr)
            return 1
        streams[name] = data
    os.makedirs(args.out_dir, exist_ok=True)
    lines = ["// Made by scripts/form_resource.py from the form texts: each form's stream under its class name."]
    for name, data in streams.items():
        binary = os.path.join(args.out_dir, name + ".bin")
        with open(binary, "wb") as f:
            f.write(data)
        lines.append('%s RCDATA "%s"' % (name, os.path.abspath(binary).replace("\\", "/")))
    with open(args.rc, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())

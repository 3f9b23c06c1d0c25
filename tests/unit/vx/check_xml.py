#!/usr/bin/env python3
"""The library's XML writer and reader against Python's xml module: runs the helper program under
Wine, parses what it writes, and has it read documents written here."""
import base64
import struct
import subprocess
import sys
import xml.dom.minidom as minidom
import xml.etree.ElementTree as ET
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "support"))
from child_checks import ChildChecks, main  # noqa: E402

XOR = 0x5A3CC3A5  # mmsm_zip_xor
ENCODINGS = {0: "cp1250", 1: "iso-8859-2", 2: "utf-8"}
BLOB = bytes([0, 1, 2, 250, 251, 252, 253, 254, 255])


class Checks(ChildChecks):
    def run(self, *args):
        return super().run(*args, text=False)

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
                data = open(p, "rb").read()
                self.check_document(f"writer, encoding {enc}", data, enc)
                # And read back by the library's reader into the tree Python's parser gives (a
                # parser does not know the declaration "none").
                if enc != 0:
                    self.reader_case(f"writer, encoding {enc}, read back", data, name=f"back{enc}.xml")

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

    # ---- Reader ------------------------------------------------------------------------------

    NAMES = {"item": "Item", "name": "name", "root": "ROOT"}  # the child's name table

    @staticmethod
    def hx(text):
        return "-" if text is None else text.encode("cp1250").hex()

    def expected_tree(self, data):
        """What the library's reader must build, from Python's own parse: elements and CDATA
        sections as nodes in document order; of an element's text segments the last non-blank
        one, leading white space dropped and line feeds as CR LF; names through the table."""
        doc = minidom.parseString(data)
        out = []

        def walk(el, level):
            value = None
            for child in el.childNodes:
                if child.nodeType == child.TEXT_NODE:
                    seg = child.data.lstrip(" \t\n\r")
                    if seg:
                        value = seg.replace("\n", "\r\n")
            attrs = ",".join(f"{self.hx(self.NAMES.get(k.lower(), k))}={self.hx(v)}" for k, v in el.attributes.items())
            out.append(f"{level}\t{self.hx(self.NAMES.get(el.tagName.lower(), el.tagName))}\t{attrs}\t{self.hx(value)}")
            for child in el.childNodes:
                if child.nodeType == child.ELEMENT_NODE:
                    walk(child, level + 1)
                elif child.nodeType == child.CDATA_SECTION_NODE:
                    out.append(f"{level + 1}\t#cdata\t\t{self.hx(child.data)}")

        walk(doc.documentElement, 0)
        return out

    SOURCE = """<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE root>
<!-- before the root -->
<root name="Zażółć &amp; &lt;x&gt;" other='single "q"'>
  <item>  a &lt; b &amp; ąę &#261;&#x119; &#65;&#x15b;</item>
  <ITEM Name="x"/>
  <deep><deeper><deepest>ś</deepest></deeper></deep>
  <data><![CDATA[raw <&> ]] text]]></data>
  <?pi some processing?>
  <mixed>first<sub/>second
line</mixed>
  <!-- a comment that ends the content -->
</root>"""

    def reader_case(self, what, data, mode="read", name="r.xml"):
        p = self.path(name)
        open(p, "wb").write(data)
        run = self.run(mode, p)
        got = run.stdout.decode("ascii", "replace").splitlines()
        self.expect(what + ": read", run.returncode == 0, f"rc {run.returncode} {got}")
        if run.returncode == 0:
            want = self.expected_tree(data if mode == "read" else self.reader_body)
            self.expect(what + ": the tree Python's parser gives", got == want,
                        "\n  got  " + "\n       ".join(got) + "\n  want " + "\n       ".join(want))

    def reader(self):
        utf8 = self.SOURCE.encode("utf-8")
        self.reader_case("reader, hand-written UTF-8", utf8)
        # Python's serializers: minidom (comments, CDATA, the declaration with an encoding) ...
        dom = minidom.parseString(utf8)
        self.reader_case("reader, minidom ISO-8859-2", dom.toxml(encoding="iso-8859-2"))
        self.reader_case("reader, minidom UTF-8", dom.toxml(encoding="utf-8"))
        # ... and ElementTree (apostrophes in its declaration; no comments or CDATA).
        tree = ET.fromstring(utf8)
        self.reader_case("reader, ElementTree ISO-8859-2", ET.tostring(tree, encoding="iso-8859-2", xml_declaration=True))
        # libxml2 re-encodes and declares the name in upper case.
        src = self.path("src.xml")
        open(src, "wb").write(utf8)
        for enc in ("ISO-8859-2", "UTF-8"):
            lint = subprocess.run(["xmllint", "--encode", enc, src], capture_output=True)
            self.expect(f"xmllint {enc} ran", lint.returncode == 0, lint.stderr)
            if lint.returncode == 0:
                self.reader_case(f"reader, libxml2 {enc}", lint.stdout)
        # A compressed vx file written by Python: header, then the XOR-ed zlib stream of the body.
        self.reader_body = dom.toxml(encoding="utf-8")
        stream = bytearray(zlib.compress(self.reader_body))
        first = struct.unpack("<I", stream[:4])[0] ^ XOR
        stream[:4] = struct.pack("<I", first)
        header = struct.pack("<2sBhhBB19s33s6sH224s", b"VX", 12, 2, 0, 0, 0x80, b"XMLDOC", b"Veltraxo binary data file",
                             b"", 0, b"")
        self.reader_case("reader, compressed vx file", header + bytes(stream), mode="readzip", name="r.vx")
        # Refused: the reader's errors end the read with false.
        for what, data in [("a mismatched close tag", b"<a></b>"), ("a cut-off document", b"<a><b>text"),
                           ("an unknown entity", b"<a>&nbsp;</a>"), ("nesting past the bound", b"<a>" * 300)]:
            p = self.path("bad.xml")
            open(p, "wb").write(data)
            run = self.run("read", p)
            self.expect(f"reader refuses {what}", run.returncode == 4 and run.stdout.strip() == b"error", run.returncode)

    # ---- Settings XML ------------------------------------------------------------------------

    def settings(self):
        p = self.path("settings.xml")
        run = self.run("settings", p)
        self.expect("settings: ran", run.returncode == 0, run.returncode)
        if run.returncode != 0:
            return
        props = {}
        for name in (p, p + ".print"):
            data = open(name, "rb").read()
            self.expect("settings: declared encoding none", data.startswith(b'<?xml version="1.0"  encoding="none"?>\n\n<Object>\n'))
            try:
                parser = ET.XMLParser(encoding="cp1250")
                parser.feed(data)
                root = parser.close()
            except ET.ParseError as e:
                self.expect("settings: parsed", False, str(e))
                return
            props.update({e.get("Name"): (e.get("Type"), e.text or "") for e in root.iter("Property")})
        self.expect("settings: a text with line ends, leading blanks and markup, as Python reads it",
                    props.get("Text") == ("6", "  two blanks\nCRLF\nLF\rCR <&> \"'\u0105 end "), props.get("Text"))
        self.expect("settings: a wide text as UTF-8",
                    props.get("Wide", ("", ""))[0] == "18" and props["Wide"][1].encode("cp1250").decode("utf-8") == "\u0105 \u20ac \u4e2d",
                    props.get("Wide"))
        self.expect("settings: print defaults", props.get("PageTo") == ("3", "9999") and props.get("Device") == ("7", "DEV_PRINTER")
                    and props.get("FontTitle.Name") == ("6", "Arial") and props.get("FontTitle.Style") == ("11", "fsBold"),
                    props)


def run_all(checks):
    checks.writer()
    checks.writer_zip()
    checks.reader()
    checks.settings()


if __name__ == "__main__":
    sys.exit(main(Checks, run_all))

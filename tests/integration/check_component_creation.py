#!/usr/bin/env python3
"""Components of the VCL stand-in are made with vcl::New<T>(owner, ...) and released with Free()
(or by their owner): AfterConstruction and BeforeDestruction run only on that path, and a
component's owner frees it with Free, so one made on the stack or as a member is freed twice and
one released with delete skips BeforeDestruction (csDestroying is never set, a form's
OnDestroy never runs).

Reads the C++ sources outside vcl/ and reports, for every class that derives from
vcl::TComponent (found in vcl/ and in the scanned folders):
  - a plain `new T`, std::make_unique/make_shared of T, a std::unique_ptr<T> without a deleter,
  - an object of T on the stack or as a member (`T name;`, `T name(...)`, `T name{...}`),
  - `delete p` where p is declared in the same file (or its header) as a T*, or was given
    New<T>/new T there.
Tests are held to the same rule: they make components only through the stand-in's path.

    check_component_creation.py --root SOURCE_DIR [--list]
"""
import argparse
import re
import sys
from pathlib import Path

SCANNED = ["plugin", "platform_client", "components", "host", "tests", "xlsx"]
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".inc"}
ROOT_CLASS = "TComponent"

CLASS_DECL = re.compile(r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*([^{;]+)\{")
BASE = re.compile(r"(?:(?:public|protected|private|virtual)\s+)*(?:[\w]+::)*(\w+)")


def strip_comments_and_strings(text):
    """The text with comments, string and character literals blanked (line breaks kept), so that
    words inside them are not read as code."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            j = text.find(")" + delimiter + '"', open_paren)
            j = n if j < 0 else j + len(delimiter) + 2
            out.append('""' + "\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def sources(root, folders):
    for folder in folders:
        base = root / folder
        if base.is_dir():
            for path in sorted(base.rglob("*")):
                if path.suffix in SOURCE_SUFFIXES and path.is_file():
                    yield path


def component_classes(texts):
    """Every class that derives, directly or not, from TComponent."""
    bases = {}
    for text in texts:
        for match in CLASS_DECL.finditer(text):
            names = [BASE.match(part.strip()) for part in match.group(2).split(",")]
            bases.setdefault(match.group(1), set()).update(m.group(1) for m in names if m)
    components = {ROOT_CLASS}
    grown = True
    while grown:
        grown = False
        for name, parents in bases.items():
            if name not in components and parents & components:
                components.add(name)
                grown = True
    return components


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def declared_types(text, variable):
    """The classes a variable is declared as (a pointer) or is given (New<T>, new T) in text."""
    v = re.escape(variable)
    found = set(re.findall(r"(?:\w+::)*(\w+)\s*\*\s*(?:const\s+)?" + v + r"\b", text))
    found |= set(re.findall(r"\b" + v + r"\s*(?:\{|=|\()\s*(?:\w+::)*New\s*<\s*(?:\w+::)*(\w+)", text))
    found |= set(re.findall(r"\b" + v + r"\s*(?:\{|=|\()\s*new\s+(?:\w+::)*(\w+)", text))
    return found


def check_file(path, text, companion, components):
    names = "|".join(sorted(map(re.escape, components), key=len, reverse=True))
    qualified = r"(?:\w+::)*(" + names + r")\b"
    findings = []

    for m in re.finditer(r"\bnew\s+" + qualified + r"(?!\s*::)", text):
        findings.append((line_of(text, m.start()), f"plain new of {m.group(1)} (use vcl::New<{m.group(1)}>)"))
    # make_unique/make_shared use new; a unique_ptr without a deleter of its own deletes.
    for m in re.finditer(r"\b(?:make_unique|make_shared)\s*<\s*" + qualified + r"|\bunique_ptr\s*<\s*" + qualified +
                         r"\s*>", text):
        findings.append((line_of(text, m.start()),
                         f"smart pointer of {m.group(1) or m.group(2)} that deletes (give it a deleter that calls Free)"))
    # An object of the class itself: `T name;`, `T name(...)`, `T name{...}`, `T name = ...`
    # at the start of a declaration (not after ::, ->, ., <, *, & or a word such as `class`).
    stack = re.compile(r"(?:^|(?<=[;{}(,:]))\s*(?:static\s+|const\s+)*" + qualified + r"\s+(\w+)\s*(?:;|\(|\{|=|\[)",
                       re.MULTILINE)
    for m in stack.finditer(text):
        if m.group(2) in {"final", "override", "const", "operator"}:
            continue
        # `: public TComponent {` and `case X:` style colons are not declarations.
        before = text[max(0, m.start() - 20):m.start() + 1]
        if re.search(r"(public|protected|private|virtual)\s*:?\s*$", before):
            continue
        findings.append((line_of(text, m.start(1)),
                         f"{m.group(1)} {m.group(2)} is an object on the stack or a member (make it with vcl::New)"))
    for m in re.finditer(r"\bdelete\s+(?:\(\s*)?((?:[\w]+\s*(?:->|\.)\s*)*(\w+))\s*\)?\s*;", text):
        variable = m.group(2)
        if variable == "this":
            continue
        types = (declared_types(text, variable) | declared_types(companion, variable)) & components
        if types:
            findings.append((line_of(text, m.start()),
                             f"delete {m.group(1)} frees a {sorted(types)[0]} (use Free)"))
    return sorted(set(findings))


# The check's own cases: a snippet and the kind of finding it must give (None: no finding).
SELF_TEST = [
    ("auto* form = vcl::New<TForm>(nullptr);\nform->Free();", None),
    ("TForm* form = new TForm(nullptr);", "plain new"),
    ("void f() { vcl::TButton button(nullptr); }", "on the stack"),
    ("struct Holder { TTimer timer_; };", "on the stack"),
    ("TForm* form = New<TForm>(nullptr);\ndelete form;", "delete"),
    ("auto* form = New<TForm>(nullptr);\ndelete form;", "delete"),
    ("std::unique_ptr<vcl::TForm> form;", "smart pointer"),
    ("auto form = std::make_unique<TForm>(nullptr);", "smart pointer"),
    ("std::unique_ptr<TForm, FormRelease> form(New<TForm>(nullptr));", None),
    ("class TMine : public vcl::TPanel {};\nvoid f() { TMine mine(nullptr); }", "on the stack"),
    ("void f() { TBitmap bitmap(8, 8); TBytes* bytes = new TBytes; delete bytes; }", None),
    ("// new TForm(nullptr) in a comment\nconst wchar_t* text = L\"delete form; new TForm\";", None),
]


def self_test():
    """True when every case of SELF_TEST gives what it must."""
    ok = True
    for snippet, expected in SELF_TEST:
        text = strip_comments_and_strings(snippet)
        components = component_classes([text] + BASE_CLASSES)
        found = [message for _, message in check_file(Path("case.cpp"), text, "", components)]
        if (expected is None and found) or (expected is not None and not any(expected in m for m in found)):
            print(f"FAIL: the check itself: {snippet!r} gave {found or 'nothing'}, expected {expected or 'nothing'}")
            ok = False
    return ok


# Enough of vcl/'s hierarchy for the self-test's snippets.
BASE_CLASSES = ["class TControl : public TComponent {", "class TWinControl : public TControl {",
                "class TForm : public TWinControl {", "class TButton : public TWinControl {",
                "class TPanel : public TWinControl {", "class TTimer : public TComponent {"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True, type=Path)
    ap.add_argument("--list", action="store_true", help="print the component classes found")
    args = ap.parse_args()
    if not self_test():
        return 1

    vcl_texts = [strip_comments_and_strings(p.read_text(encoding="utf-8", errors="replace"))
                 for p in sources(args.root, ["vcl"])]
    scanned = {p: strip_comments_and_strings(p.read_text(encoding="utf-8", errors="replace"))
               for p in sources(args.root, SCANNED)}
    components = component_classes(vcl_texts + list(scanned.values()))
    if "TForm" not in components or "TButton" not in components:
        print("FAIL: the component classes of vcl/ were not found (is --root the source folder?)")
        return 1
    if args.list:
        print(" ".join(sorted(components)))

    failed = 0
    for path, text in scanned.items():
        companion_path = path.with_suffix(".h") if path.suffix == ".cpp" else path.with_suffix(".cpp")
        companion = scanned.get(companion_path, "")
        for line, message in check_file(path, text, companion, components):
            print(f"FAIL: {path.relative_to(args.root)}:{line}: {message}")
            failed += 1
    print(f"{len(scanned)} files read, {len(components)} component classes, {failed} findings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The plug-in's ribbon group in the stand-in viewer: the buttons it creates, their texts, hints,
images and states before login, the shipped language files and images, the loaded model's schema,
and a login whose first step cannot reach the platform (no box, the buttons refreshed)."""
import os
import re
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from viewer_run import Checks, Viewer, viewer_arguments, windows_path  # noqa: E402

SOURCE = Path(__file__).resolve().parents[2]
IMAGES = ["login32.png", "login16.png", "selectProject32.png", "selectProject16.png", "openIfc32.png",
          "openIfc16.png", "addIfc16.png", "addFile32.png", "addFile16.png"]


def language_keys(path):
    keys = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.lstrip().startswith("#") and "=" in line:
            key, value = line.split("=", 1)
            keys[key.strip()] = value
    return keys


def keys_in_code():
    """Every text key the plug-in and its client name in the code: get_text("..."), the thread
    record's keys, and the keys the client reads from the record or passes on as box texts."""
    keys = set()
    for folder in ("plugin", "platform_client"):
        for source in (SOURCE / folder).rglob("*.cpp"):
            text = source.read_text(encoding="utf-8", errors="replace")
            keys |= set(re.findall(r'get_text\((?:[^()"]*,\s*)?"([a-z_.A-Z0-9]+)"', text))
            keys |= set(re.findall(r'(?:GetThreadText|hostText|text)\((?:[^()"]*,\s*)?"([a-z][a-z_0-9]+)"', text))
    record = (SOURCE / "plugin" / "file_download_thread_data.cpp").read_text(encoding="utf-8")
    table = record[record.index("textKeys"):]
    keys |= set(re.findall(r'"([a-z][a-z_0-9]+)"', table[:table.index("};")]))
    return keys


def png_size(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def main():
    args = viewer_arguments()
    t = Checks()

    english = language_keys(SOURCE / "plugin" / "data" / "lang.en")
    polish = language_keys(SOURCE / "plugin" / "data" / "lang.pl")
    t.check("lang.en and lang.pl have the same keys", set(english) == set(polish),
            sorted(set(english) ^ set(polish)))
    missing = sorted(keys_in_code() - set(english))
    t.check("every key the code asks for is in lang.en", not missing, missing)
    t.check("texts completed with a name end with their blank",
            all(english[k].endswith(" ") and polish[k].endswith(" ") for k in ("file_exists", "found_ifc_downloading")))

    with Viewer(args.stage, args.wine) as viewer:
        data = viewer.root / "plugins" / "orvanta_data"
        for name in IMAGES:
            size = 32 if "32" in name else 16
            t.check(f"{name} is a {size}-pixel PNG", png_size(data / name) == (size, size), png_size(data / name))

        # No platform to reach: the first login step fails on a closed port.
        os.environ["ORVANTA_API_URL"] = "http://127.0.0.1:9/v1/ORVANTA"
        model = viewer.root / "house.ifc"
        model.write_text("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                         "FILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n")
        run = viewer.run(["dump-ribbon", f"open {windows_path(model)}", "wait 100", "dump-ribbon",
                          "click Log in", "dump-ribbon"])
        t.check("the viewer ends cleanly", run.returncode == 0, run.stdout)
        dumps = run.stdout.split("step: dump-ribbon\n")[1:]
        first = dumps[0] if dumps else ""
        d = windows_path(data) + "\\"
        expected = [
            'group 1 "Orvanta"',
            f'  button 2 "Log in" hint="Not logged in to Orvanta" image="{d}login32.png" '
            f'small_image="{d}login16.png" enabled=true',
            f'  button 3 "Select project" hint="" image="{d}selectProject32.png" '
            f'small_image="{d}selectProject16.png" enabled=false',
            f'  dropdown 4 "Open IFC" hint="" image="{d}openIfc32.png" small_image="{d}openIfc16.png" enabled=false',
            f'    button 5 "Add IFC to model" hint="" small_image="{d}addIfc16.png" enabled=false',
            f'  button 6 "Put IFC" hint="" image="{d}addFile32.png" small_image="{d}addFile16.png" enabled=false',
        ]
        t.check("the group before login", first.splitlines()[:6] == expected, first)

        creation = [line for line in run.journal if line.split("(")[0] in
                    ("create_group", "create_button", "create_dropdown_button", "add_button")]
        t.check("the group, three buttons, the add button outside the group in the open button's drop-down, put",
                creation == ['create_group(host, 0, "Orvanta")', "create_button(host, 1, callback)",
                             "create_button(host, 1, callback)", "create_dropdown_button(host, 1, callback)",
                             "create_button(host, -1, callback)", "add_button(host, 4, 5)",
                             "create_button(host, 1, callback)"], creation)
        t.check("texts are set without a hint at creation",
                'set_button_text(host, 2, "Log in", null)' in run.journal, run.calls("set_button_text"))
        states = [line for line in run.journal if line.startswith("set_button_state")][:4]
        t.check("state order: select, open, put, add",
                [s.split(", ")[1] for s in states] == ["3", "4", "6", "5"], states)

        second = dumps[1] if len(dumps) > 1 else ""
        t.check("the model's schema read from its header",
                f'model "{windows_path(model)}" schema="IFC2X3"' in second, second)
        t.check("not logged in: add and put stay disabled with a model",
                'button 5 "Add IFC to model" hint="" small_image' in second and
                all("enabled=false" in line for line in second.splitlines()[2:6]), second)

        third = dumps[2] if len(dumps) > 2 else ""
        t.check("a failed first login step shows no box", "dialog:" not in run.stdout, run.stdout)
        t.check("and refreshes the buttons", 'button 2 "Log in" hint="Not logged in to Orvanta"' in third
                and len(run.calls("set_button_state")) >= 12, third)

        # The Polish language file.
        run = viewer.run(["dump-ribbon"], lang="pl")
        t.check("Polish texts", 'button 2 "Zaloguj" hint="Nie zalogowano do Orvanta"' in run.stdout
                and '"Dodaj IFC do modelu"' in run.stdout, run.stdout)

        # Without the language file the host has no texts: the buttons receive its null texts as
        # they are, at creation and at the refresh.
        language = data / "lang.en"
        kept = language.read_bytes()
        language.unlink()
        try:
            run = viewer.run(["dump-ribbon"])
        finally:
            language.write_bytes(kept)
        texts = run.calls("set_button_text")
        t.check("no language file: null texts reach the host", run.returncode == 0 and
                texts[:5] == [f"set_button_text(host, {i}, null, null)" for i in (2, 3, 4, 5, 6)] and
                "set_button_text(host, 2, null, null)" in texts[5:], texts)

        # A disabled button cannot be clicked; the script says so and goes on.
        run = viewer.run(["click Select project", "dump-ribbon"])
        t.check("a disabled button is not run", run.returncode == 1 and "the button is disabled" in run.stdout
                and "dialog:" not in run.stdout, run.stdout)
    return t.finish()


if __name__ == "__main__":
    sys.exit(main())

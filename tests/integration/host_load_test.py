#!/usr/bin/env python3
"""The stand-in viewer loads the plug-in: version, information, folders, language files and the
order in which the plug-in registers its callbacks, as the host's journal shows them."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from viewer_run import Checks, Viewer, viewer_arguments, windows_path  # noqa: E402

EVENT_REGISTRATIONS = [
    "on_measure_change", "can_clear_model", "on_model_clear", "on_main_form_close", "on_selection_change",
    "on_hover", "on_draw", "on_draw_object_click", "on_context_menu", "on_gallery_item_context_menu",
    "on_tab_change", "on_tab_sheet_placement", "on_tab_sheet_change", "on_plugin_message",
    "on_property_change", "on_object_list_changed",
]
MODEL_REGISTRATIONS = ["on_model_load", "on_save_lmf"]


def main():
    args = viewer_arguments()
    t = Checks()

    with Viewer(args.stage, args.wine) as viewer:
        model = viewer.root / "model.ifc"
        model.write_text("ISO-10303-21;\nEND-ISO-10303-21;\n")
        run = viewer.run(["dump-ribbon", f"open {windows_path(model)}", "wait 200"])
        t.check("the viewer ends cleanly", run.returncode == 0, run.outcome())
        t.check("version 5.50", "plugin orvanta.dll api 5.50" in run.stdout, run.stdout)
        files_dir = windows_path(viewer.root / "plugins" / "orvanta_data") + "\\"
        info = ('plugin orvanta.dll info name="Orvanta" producer="Veltraxo Software" '
                'www="https://www.veltraxo.com/plugins" email="support@veltraxo.com" '
                f'description="Orvanta integration" files_dir="{files_dir}"')
        t.check("plug-in information, data folder cut at _x64", info in run.stdout, run.stdout)

        registrations = [line.split("(")[0] for line in run.journal
                         if line.split("(")[0] in EVENT_REGISTRATIONS + MODEL_REGISTRATIONS]
        t.check("registration order", registrations == EVENT_REGISTRATIONS + MODEL_REGISTRATIONS, registrations)
        t.check("callbacks registered with the host handle",
                all(line.endswith("(host, callback)") for line in run.journal
                    if line.split("(")[0] in EVENT_REGISTRATIONS + MODEL_REGISTRATIONS), run.journal)
        names = [line.split("(")[0] for line in run.journal]
        first_model = names.index("on_model_load")
        t.check("the load step runs between the two registration groups",
                names.index("on_object_list_changed") < names.index("load_texts") < first_model, names)
        t.check("the language file of the host's language",
                run.calls("load_texts") == [f'load_texts(host, "{files_dir}lang.en")'], run.calls("load_texts"))
        t.check("a model load asks for the object ids",
                names[first_model + 2:] [:2] == ["get_all_objects_id", "get_selected_id"], names)

        # No "lang.pl" in the data folder: the English file is loaded instead, once.
        (viewer.root / "plugins" / "orvanta_data" / "lang.pl").unlink(missing_ok=True)
        run = viewer.run([], lang="pl")
        t.check("fall-back to lang.en",
                run.calls("load_texts") == [f'load_texts(host, "{files_dir}lang.pl")',
                                            f'load_texts(host, "{files_dir}lang.en")'], run.calls("load_texts"))

        # A bad script step is reported and fails the run, without hanging.
        run = viewer.run(["click No Such Button"])
        t.check("a failed step is reported", run.returncode == 1 and "script error" in run.stdout, run.stdout)
    return t.finish()


if __name__ == "__main__":
    sys.exit(main())

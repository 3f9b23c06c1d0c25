/*
 * Drives a save dialog that has a custom template and a hooked window procedure, answered by a
 * robot that watches the current thread while Execute shows the dialog. The robot is built before
 * Execute, so it is waiting when the dialog appears; its options say which dialog to expect and
 * what to do to it before pressing a button. CheckedSaveDialog ticks the template's check box when
 * the dialog shows and reads it back at each command. The tests then check the file name, the
 * filter index, the check box flag and that the handle is gone after the dialog closes.
 */
#include "ui_robot.h"

#include "vcl/Controls.h"
#include "vcl/Dialogs.h"
#include "vcl/IOUtils.h"
#include "vcl/SysUtils.h"

#include <doctest/doctest.h>

using namespace vcl;

namespace {

// Dialog item id of the file name box; the robot writes the path into the item with this id.
constexpr int file_name_combo = 0x47C;

// The calling thread is the target because Execute shows the dialog on this thread.
ui_robot::Target this_thread() { return ui_robot::Target::thread(GetCurrentThreadId()); }

// A save dialog with the template's check box, kept in a flag the way the library's save dialog
// keeps its open-after-save flag: set when the dialog shows, read back at every command.
class CheckedSaveDialog : public TSaveDialog {
public:
    explicit CheckedSaveDialog(TComponent* owner) : TSaveDialog(owner) { SetTemplate(L"CTL_SAVE_TEMPLATE"); }
    bool openAfterSave = true;
    bool sawShow = false;

    void WndProc(TMessage& message) override
    {
        // The base procedure handles the message first, so the flag logic runs on a dialog that
        // has already done its own work.
        TSaveDialog::WndProc(message);
        // Only a show (non-zero WParam) ticks the box, and only while the flag is true; a cleared
        // flag leaves the box as the template made it.
        if (message.Msg == WM_SHOWWINDOW && message.WParam && openAfterSave) {
            sawShow = true;
            CheckDlgButton(Handle(), 1, BST_CHECKED);
        }
        // Read back at every command, so when the dialog closes the flag holds the box's last
        // state.
        if (message.Msg == WM_COMMAND)
            openAfterSave = IsDlgButtonChecked(Handle(), 1) == BST_CHECKED;
    }
};

} // namespace

TEST_CASE("a save dialog with a template and a hook, answered by the robot")
{
    const UnicodeString folder = TPath::GetTempPath();
    const UnicodeString path = folder + L"ctl_export_test.csv";
    DeleteFile(path);
    auto* dialog = New<CheckedSaveDialog>(nullptr);
    dialog->SetTitle(L"Export");
    dialog->SetFilter(L"Workbook|*.xlsx|CSV files|*.csv");
    dialog->SetDefaultExt(L"xlsx");
    dialog->SetFilterIndex(2);
    dialog->SetInitialDir(folder);
    // Adds the overwrite prompt to the current options instead of replacing them.
    dialog->SetOptions(dialog->Options() + TOpenOptions{ofOverwritePrompt});
    bool shown = false;
    dialog->OnShow = [&](TObject*) { shown = dialog->Handle() != nullptr; };

    SUBCASE("the user names a file and clears the template's check box")
    {
        ui_robot::Options options;
        // Matching on the caption keeps the robot from answering some other window.
        options.expect = [](const ui_robot::DialogSeen& seen) { return seen.caption == L"Export"; };
        options.before_press = [&](HWND window) {
            ui_robot::set_item_text(window, file_name_combo, path.str());
            HWND box = ui_robot::find_button(window, L"Open after saving");
            // If no box with that text is found, nothing is clicked and the flag checks below
            // fail.
            if (box)
                SendMessageW(box, BM_CLICK, 0, 0);
        };
        ui_robot::DialogRobot robot(this_thread(), options);
        const bool chosen = dialog->Execute();
        const ui_robot::DialogSeen& seen = robot.result();
        REQUIRE_MESSAGE(seen.found, seen.describe());
        CHECK_MESSAGE(!seen.unexpected, seen.describe());
        CHECK(chosen);
        CHECK(SameText(dialog->FileName(), path));
        CHECK(dialog->FilterIndex() == 2);
        CHECK(shown);
        CHECK(dialog->sawShow);
        CHECK_FALSE(dialog->openAfterSave);
        CHECK(dialog->Handle() == nullptr);
        // The robot saw the template's check box among the buttons.
        bool sawBox = false;
        for (const auto& b : seen.buttons)
            sawBox = sawBox || b.text == L"Open after saving";
        CHECK(sawBox);
    }
    SUBCASE("cancelled, it answers false and keeps the file name")
    {
        dialog->SetFileName(L"keep");
        // The robot presses Cancel and waits at most 20 seconds for the dialog.
        ui_robot::DialogRobot robot(this_thread(), {IDCANCEL, std::chrono::seconds(20), {}});
        CHECK_FALSE(dialog->Execute());
        REQUIRE_MESSAGE(robot.result().found, robot.result().describe());
        CHECK(dialog->FileName() == L"keep");
        // Nothing clears the check box here, so the value read at the cancel command is still
        // true.
        CHECK(dialog->openAfterSave);
    }
    dialog->Free();
}

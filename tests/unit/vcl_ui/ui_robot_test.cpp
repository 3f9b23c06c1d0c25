/*
 * Drives a dialog robot on the test's own thread while that thread sits in a modal call. Each test
 * fills ui_robot::Options and builds a DialogRobot before opening a message box or a modal form,
 * then reads robot.result() once the modal call returns. The options pick the window (class name,
 * an expect predicate), the button (by id or caption), work to do before the press (before_press)
 * and a screenshot path. DialogSeen carries what was found, plus a describe() text that the tests
 * also use in failure messages.
 */
#include "ui_robot.h"
#include "ui_test_support.h"

#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <fstream>

using namespace vcl;

namespace {

// Builds the target from the calling thread's id; every test below opens its dialog on this same
// thread.
ui_robot::Target this_thread() { return ui_robot::Target::thread(GetCurrentThreadId()); }

// The first eight bytes of every PNG file.
bool is_png(const std::wstring& path)
{
    // If the file is missing or shorter than eight bytes, the stream fails and the function
    // returns false without comparing the zero-filled buffer.
    std::ifstream file(path.c_str(), std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    return file && std::string(signature, 8) == "\x89PNG\r\n\x1a\n";
}

std::wstring temp_file(const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = {};
    // GetTempPathW returns the folder with a trailing backslash, so the name can be appended as it
    // stands.
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

} // namespace

TEST_CASE("the robot reports a message box whole and presses a button by its caption")
{
    ui_robot::Options options;
    // The caption carries the mnemonic ampersand, as the message box's No button is labelled.
    options.press_caption = L"&No";
    options.screenshot_path = temp_file(L"ctl_robot_box.png");
    // The old file is removed first, so the is_png check can only pass on a file written during
    // this test.
    DeleteFileW(options.screenshot_path.c_str());
    // The robot must exist before MessageBoxW, because that call blocks this thread until the box
    // is answered.
    ui_robot::DialogRobot robot(this_thread(), options);
    const int answer = MessageBoxW(nullptr, L"Replace the file?", L"Export", MB_YESNO | MB_ICONQUESTION);
    const ui_robot::DialogSeen& seen = robot.result();
    REQUIRE_MESSAGE(seen.found, seen.describe());
    CHECK(answer == IDNO);
    // "#32770" is the window class that standard dialogs, message boxes among them, are created
    // with.
    CHECK(seen.window_class == L"#32770");
    CHECK(seen.caption == L"Export");
    CHECK(seen.text == L"Replace the file?");
    CHECK(seen.icon == ui_robot::Icon::question);
    REQUIRE(seen.buttons.size() == 2);
    // IDYES is 6 and IDNO is 7, so the "button 7" searched for in the description is the No
    // button.
    CHECK(seen.buttons[0].id == IDYES);
    CHECK(seen.buttons[1].id == IDNO);
    CHECK(std::find(seen.statics.begin(), seen.statics.end(), L"Replace the file?") != seen.statics.end());
    CHECK(seen.screenshot == options.screenshot_path);
    CHECK(is_png(options.screenshot_path));
    // The description names everything it saw.
    const std::string description = seen.describe();
    CHECK(description.find("Replace the file?") != std::string::npos);
    CHECK(description.find("button 7") != std::string::npos);
}

TEST_CASE("a window the test did not expect is closed and reported with what it showed")
{
    ui_robot::Options options;
    options.button = IDOK;
    // The predicate rejects this box because its caption is "Error". The checks below require the
    // robot to close it with IDCANCEL rather than press the requested IDOK.
    options.expect = [](const ui_robot::DialogSeen& seen) { return seen.caption == L"Saved"; };
    ui_robot::DialogRobot robot(this_thread(), options);
    const int answer = MessageBoxW(nullptr, L"Disk full", L"Error", MB_OKCANCEL | MB_ICONERROR);
    const ui_robot::DialogSeen& seen = robot.result();
    CHECK(seen.unexpected);
    CHECK(answer == IDCANCEL);
    CHECK(seen.describe().find("Disk full") != std::string::npos);
    CHECK(seen.describe().find("not the window the test expected") != std::string::npos);
}

TEST_CASE("the robot lists the edits of a form, types into one and presses its button")
{
    TForm* form = New<TForm>(nullptr);
    form->SetCaption(L"Name");
    form->SetBounds(100, 100, 260, 120);
    auto* edit = New<TEdit>(form);
    edit->SetParent(form);
    edit->SetBounds(8, 8, 150, 21);
    auto* ok = New<TButton>(form);
    ok->SetParent(form);
    ok->SetBounds(8, 40, 75, 25);
    ok->SetCaption(L"OK");
    // With a modal result set, clicking the button ends ShowModal with mrOk, which the check below
    // relies on.
    ok->SetModalResult(mrOk);

    ui_robot::Options options;
    options.window_class = L"TForm";
    options.press_caption = L"OK";
    options.before_press = [](HWND window) {
        // Every TEdit child of the found window gets the text. The form has only one, so this
        // amounts to typing into `edit`.
        auto seen = ui_robot::child_controls(window);
        for (const auto& control : seen)
            if (control.class_name == L"TEdit")
                ui_robot::type_text(control.window, L"Ann");
        // The pause delays the button press by 200 ms after the typing.
        Sleep(200);
    };
    ui_robot::DialogRobot robot(this_thread(), options);
    // If the robot never presses OK, the watchdog ends ShowModal with mrAbort after 20 s. The test
    // then fails on the result instead of hanging.
    ui_test::ModalWatchdog watchdog(form, 20000);
    CHECK(form->ShowModal() == mrOk);
    const ui_robot::DialogSeen& seen = robot.result();
    CHECK(seen.caption == L"Name");
    // Reading the VCL control confirms that the typed text reached the edit, not just the window.
    CHECK(edit->Text() == L"Ann");
    REQUIRE(seen.buttons.size() == 1);
    CHECK(seen.buttons[0].text == L"OK");
    form->Free();
}

TEST_CASE("the robot lists a form's grid, moves its row and presses OK")
{
    TForm* form = New<TForm>(nullptr);
    form->SetCaption(L"Choose");
    form->SetBounds(40, 40, 360, 240);
    TStringGrid* grid = New<TStringGrid>(form);
    grid->SetParent(form);
    grid->SetBounds(8, 8, 330, 150);
    grid->SetColCount(2);
    grid->SetRowCount(6);
    TGridOptions options = grid->Options();
    // Row selection is set through the grid's option set, so the other default options are kept.
    grid->SetOptions(options << goRowSelect);
    TButton* ok = New<TButton>(form);
    ok->SetParent(form);
    ok->SetBounds(8, 170, 75, 25);
    ok->SetCaption(L"OK");
    ok->SetModalResult(mrOk);
    // The grid is made the active control before the form is shown.
    form->SetActiveControl(grid);

    ui_robot::Options robotOptions;
    // The previous test narrows the search to "TForm"; here the class is left empty.
    robotOptions.window_class.clear();
    robotOptions.press_caption = L"OK";
    robotOptions.before_press = [](HWND window) {
        for (const ui_robot::ControlSeen& control : ui_robot::child_controls(window))
            if (control.class_name == L"TStringGrid")
                ui_robot::move_grid_row(control.window, 3);
    };
    ui_robot::DialogRobot robot(this_thread(), robotOptions);
    const int result = form->ShowModal();
    const ui_robot::DialogSeen& seen = robot.result();
    // INFO attaches the robot's description to any check in this test that fails.
    INFO(seen.describe());
    CHECK(result == mrOk);
    REQUIRE(seen.grids.size() == 1);
    CHECK(seen.grids[0].class_name == L"TStringGrid");
    CHECK(grid->Row() == 4);
    form->Free();
}

// The project selector: shown directly (its layout, texts and handlers), and modally through
// SelectCurrentProject against the mock platform, answered by the UI robot with keys, clicks and
// buttons as a user would.
#include "platform_client/forms/project_selector.h"
#include "platform_client/orvanta_api.h"

#include "mock_platform_client.h"
#include "projects_test_host.h"
#include "ui_robot.h"

#include "plugin/viewer/viewer_functions.h"

#include <doctest/doctest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

using namespace vcl;
using OrvApi::Project;
using projects_test::text;

namespace {

// Converts a UnicodeString to a UTF-8 std::string so that both sides of the caption comparisons
// below are narrow strings built the same way.
std::string utf8(const UnicodeString& text) { return UTF8String(text).str(); }

// Runs the VCL message loop until done() returns true or the time runs out, and returns whether
// done() held at the end. Between passes it waits up to 10 ms for new input instead of spinning,
// so a 100 ms bound gives about ten passes when nothing arrives.
bool pump_until(const std::function<bool()>& done, unsigned milliseconds)
{
    // The deadline is fixed once, so slow passes use up the same budget rather than extending it.
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!done()) {
        Application->ProcessMessages();
        // At the deadline done() is asked once more, so a condition met during the last pass still
        // counts as success.
        if (GetTickCount64() >= end)
            return done();
        // With no handles this call only sleeps until any message arrives for the thread or 10 ms
        // pass.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// The predicate is never true, so this always pumps for the whole time; the tests use it to let
// posted input and repaints be handled before they read the form.
void pump_for(unsigned milliseconds) { pump_until([] { return false; }, milliseconds); }

// Builds a project record for the grid; the owner defaults to id 0 with empty names, which the
// opening test shows as an empty owner cell.
Project project(int id, const wchar_t* name, const wchar_t* description, int ownerId = 0,
                const wchar_t* ownerName = L"", const wchar_t* ownerLastname = L"")
{
    Project p;
    p.id = id;
    p.name = name;
    p.description = description;
    p.owner.id = ownerId;
    p.owner.name = ownerName;
    p.owner.lastname = ownerLastname;
    return p;
}

// Cell rows are 20 pixels and one grid line: row r starts at y = 21r in the grid's client area.
POINT cell_point(int row) { return {30, 21 * row + 10}; }

// Posts rather than sends, so the keys are handled only when the message loop is pumped. The
// key-down lParam 1 is a repeat count of one; the key-up value also sets the previous-state and
// transition bits, as a real key release carries.
void post_key(HWND window, WPARAM key)
{
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, LPARAM(0xC0000001));
}

// A press and release at the first column of the given row: row 0 is the fixed header at y = 10,
// row 3 lands at y = 73.
void post_click(HWND grid, int row)
{
    const POINT p = cell_point(row);
    PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

// A real double click arrives as a click, then WM_LBUTTONDBLCLK and a second release; sending the
// click first moves the grid's row before the double-click handler reads it.
void post_double_click(HWND grid, int row)
{
    const POINT p = cell_point(row);
    post_click(grid, row);
    PostMessageW(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

// Returns the first child control whose window class is TStringGrid, or nullptr when the dialog
// has none.
HWND grid_window(HWND dialog)
{
    for (const ui_robot::ControlSeen& control : ui_robot::child_controls(dialog))
        if (control.class_name == L"TStringGrid")
            return control.window;
    return nullptr;
}

// Builds the path of a file in a "screenshots" folder beside the running executable. The +1 keeps
// the trailing backslash; CreateDirectoryW's result is ignored, so a folder that already exists is
// simply reused.
std::wstring screenshot_path(const wchar_t* name)
{
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    path.resize(path.find_last_of(L'\\') + 1);
    path += L"screenshots";
    CreateDirectoryW(path.c_str(), nullptr);
    return path + L"\\" + name;
}

// A dialog shown without a modal loop, so that the test reads its state between steps.
struct ShownSelector {
    // Created in the constructor and freed in the destructor, so each test owns exactly one form
    // for the scope of the object.
    TformProjectSelector* form;

    // The viewer functions are loaded before the form is created because the form's captions come
    // from the host's text function; Show rather than ShowModal lets the test keep running, and
    // the 150 ms pump lets the form paint and settle its first selection.
    explicit ShownSelector(const std::vector<Project>& projects)
    {
        load_viewer_functions();
        form = New<TformProjectSelector>(nullptr, nullptr);
        form->setProjects(projects);
        form->Show();
        pump_for(150);
    }
    ~ShownSelector() { form->Free(); }
    // The grid's window handle, the target that posted keys and clicks go to.
    HWND grid() const { return form->gridProjects->Handle(); }
    // Each input step pumps 100 ms afterwards so the grid has handled the key and updated the
    // selection before the next check.
    void key(WPARAM k)
    {
        post_key(grid(), k);
        pump_for(100);
    }
    void click(int row)
    {
        post_click(grid(), row);
        pump_for(100);
    }
    // Checks the selection and what follows from it: OK is enabled only for ids above 0, and the
    // info label reads text("selected_project") + id + ", " + text("project_name") + name, e.g.
    // "…11, …Alpha" for project 11; for ids of 0 or below it shows the please-select text instead.
    void checkSelected(int id, const wchar_t* name)
    {
        CHECK(form->selectedProjectId == id);
        CHECK(form->selectedProjectName == name);
        CHECK(form->buttonOk->Enabled() == (id > 0));
        if (id > 0)
            CHECK(utf8(form->labelInfo->Caption()) ==
                  utf8(text("selected_project") + std::to_wstring(id) + L", " + text("project_name") + name));
        else
            CHECK(form->labelInfo->Caption() == text("please_select_project").c_str());
    }
};

// Copies the grid row by row, the fixed header row 0 included, so every expected table starts with
// the four column titles.
std::vector<std::vector<std::wstring>> grid_cells(TStringGrid* grid)
{
    std::vector<std::vector<std::wstring>> cells;
    for (int row = 0; row < grid->RowCount(); ++row) {
        cells.emplace_back();
        for (int col = 0; col < grid->ColCount(); ++col)
            cells.back().push_back(grid->Cells(col, row).c_str());
    }
    return cells;
}

// What the dialog showed while SelectCurrentProject ran it modally: the state when it had just
// opened, read on the dialog's own thread from the application's message hook. A dialog still
// open after the bound is ended with mrAbort, so that no test can hang.
class ModalObserver {
public:
    // What the dialog showed on its first visible pass; seen stays false and row stays -1 if the
    // dialog never appeared.
    struct State {
        bool seen = false;
        std::wstring caption;
        std::vector<std::vector<std::wstring>> cells;
        int row = -1;
        int selectedProjectId = 0;
        bool okEnabled = false;
        std::wstring info;
    };

    // The form count is recorded so that dialogGone can tell when the modal dialog has been freed.
    // OnMessage runs observe for every message the VCL loop fetches, including inside the modal
    // loop that SelectCurrentProject runs; the thread timer posts WM_TIMER every 200 ms, so
    // observe keeps running, and the deadline is checked, even when no other input arrives.
    explicit ModalObserver(unsigned milliseconds) : deadline_(GetTickCount64() + milliseconds)
    {
        load_viewer_functions();
        formsBefore_ = Screen->FormCount();
        Application->OnMessage = [this](MSG&, bool&) { observe(); };
        timer_ = SetTimer(nullptr, 0, 200, nullptr);
    }
    // The timer is killed and the hook removed before the object dies, since the hook's lambda
    // captures this.
    ~ModalObserver()
    {
        KillTimer(nullptr, timer_);
        Application->OnMessage = nullptr;
    }
    const State& opened() const { return opened_; }
    bool timedOut() const { return timedOut_; }
    // The dialog has been freed once SelectCurrentProject returns.
    bool dialogGone() const { return Screen->FormCount() == formsBefore_; }

private:
    // Looks among all open forms for the selector (the last one found wins) and does nothing until
    // it is showing; the opened state is captured only on the first such pass, so later moves by
    // the robot do not overwrite it.
    void observe()
    {
        TformProjectSelector* dialog = nullptr;
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* form = dynamic_cast<TformProjectSelector*>(Screen->Forms(i)))
                dialog = form;
        if (!dialog || !dialog->Showing())
            return;
        if (!opened_.seen) {
            opened_.seen = true;
            opened_.caption = dialog->Caption().c_str();
            opened_.cells = grid_cells(dialog->gridProjects);
            opened_.row = dialog->gridProjects->Row();
            opened_.selectedProjectId = dialog->selectedProjectId;
            opened_.okEnabled = dialog->buttonOk->Enabled();
            opened_.info = dialog->labelInfo->Caption().c_str();
        }
        // The abort is set only while ModalResult is still mrNone, so a result the robot has
        // already produced is never overwritten.
        if (GetTickCount64() > deadline_ && dialog->ModalResult() == mrNone) {
            timedOut_ = true;
            dialog->SetModalResult(mrAbort);
        }
    }

    // Absolute tick count after which a still-open dialog is aborted.
    ULONGLONG deadline_;
    int formsBefore_ = 0;
    UINT_PTR timer_ = 0;
    State opened_;
    bool timedOut_ = false;
};

// A client with fixed test credentials, no host handle and a session of user 7 opened at the mock
// platform.
std::unique_ptr<OrvApi::OrvantaApi> logged_in_client()
{
    auto api = std::make_unique<OrvApi::OrvantaApi>(L"417:6F1C2A9E-3B7D-4E58-9A21-C04D8E5F7B36",
                                                    L"B82E4D17-95CA-4F03-8E6B-2D7A19C3F540", nullptr);
    api->sessionId = UTF8String(mock_platform::open_session(7));
    return api;
}

} // namespace

// Checks the designed layout of a modeless selector with one project.
TEST_CASE("the selector's window: size, panels, labels, grid and buttons as laid out, tab order")
{
    ShownSelector s({project(11, L"Alpha", L"First")});
    TformProjectSelector* f = s.form;
    CHECK(f->ClientWidth() == 700);
    CHECK(f->ClientHeight() == 400);
    CHECK(f->Color() == clBtnFace);
    CHECK(f->Font()->Name() == L"Tahoma");
    CHECK(f->Font()->Height() == -11);
    CHECK(f->BorderStyle() == bsSizeable);
    CHECK((f->panelTop->Align() == alTop && f->panelTop->Height() == 60 && f->panelTop->BevelOuter() == bvNone));
    CHECK((f->panelBottom->Align() == alBottom && f->panelBottom->Height() == 40 &&
           f->panelBottom->BevelOuter() == bvNone));
    CHECK((f->labelTitle->Left() == 16 && f->labelTitle->Top() == 16 && f->labelTitle->Parent() == f->panelTop));
    CHECK((f->labelTitle->Font()->Height() == -16 && f->labelTitle->Font()->Style().Contains(fsBold)));
    CHECK((f->labelInfo->Left() == 16 && f->labelInfo->Top() == 40 && f->labelInfo->Width() == 400));
    CHECK(f->labelInfo->Font()->Color() == clNavy);
    // The grid fills what the panels leave.
    CHECK(f->gridProjects->Align() == alClient);
    // The grid takes what the panels leave: a 400-pixel-high client area minus the 60-pixel top
    // panel and the 40-pixel bottom panel gives 0..700 by 60..360.
    CHECK(f->gridProjects->BoundsRect() == TRect(0, 60, 700, 360));
    // Button bounds are relative to the bottom panel: both buttons are 75 by 25 pixels, 15 pixels
    // apart.
    CHECK(f->buttonOk->BoundsRect() == TRect(520, 8, 595, 33));
    CHECK(f->buttonCancel->BoundsRect() == TRect(610, 8, 685, 33));
    CHECK((f->buttonOk->Default() && !f->buttonOk->Cancel()));
    CHECK(f->buttonCancel->Cancel());
    CHECK(f->panelTop->TabOrder() < f->gridProjects->TabOrder());
    CHECK(f->gridProjects->TabOrder() < f->panelBottom->TabOrder());
    CHECK(f->buttonOk->TabOrder() < f->buttonCancel->TabOrder());
    // The grid is the active control, so keys reach it without a click first.
    CHECK(f->ActiveControl() == f->gridProjects);
}

// Four projects cover the owner rule and ids of 0 and below.
TEST_CASE("on opening: the host's texts, four columns, one row per project with the owner rule, the first project selected")
{
    ShownSelector s({project(11, L"Alpha", L"First one", 7, L"Anna", L"Nowak"),
                     project(0, L"Draft", L"Not saved", 0, L"Ghost", L"Writer"),
                     project(33, L"Gamma", L""),
                     project(-5, L"Old", L"Gone", 8, L"Jan", L"")});
    TformProjectSelector* f = s.form;
    TStringGrid* grid = f->gridProjects;
    CHECK(f->Caption() == text("form_title").c_str());
    CHECK(f->labelTitle->Caption() == text("form_subtitle").c_str());
    CHECK(f->buttonOk->Caption() == text("button_ok").c_str());
    CHECK(f->buttonCancel->Caption() == text("button_cancel").c_str());

    // One header row plus one row per project, ids of 0 and below included.
    CHECK(grid->RowCount() == 5);
    CHECK(grid->FixedRows() == 1);
    CHECK(grid->FixedCols() == 0);
    CHECK(grid->DefaultRowHeight() == 20);
    CHECK((grid->ColWidths(0) == 60 && grid->ColWidths(1) == 200 && grid->ColWidths(2) == 300 &&
           grid->ColWidths(3) == 150));
    const TGridOptions options = grid->Options();
    // CAPTURE reports the number of whichever option is missing.
    for (TGridOption option : {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goRowSelect,
                               goColSizing}) {
        CAPTURE(int(option));
        CHECK(options.Contains(option));
    }
    CHECK_FALSE(options.Contains(goEditing));
    // Owner id 0 shows nothing even with names set, while an owner whose last name is empty keeps
    // the space between the two names.
    const std::vector<std::vector<std::wstring>> expected = {
        {text("grid_col_id"), text("grid_col_name"), text("grid_col_desc"), text("grid_col_owner")},
        {L"11", L"Alpha", L"First one", L"Anna Nowak"},
        {L"0", L"Draft", L"Not saved", L""}, // a name without an owner id shows nothing
        {L"33", L"Gamma", L"", L""},
        {L"-5", L"Old", L"Gone", L"Jan "},
    };
    CHECK(grid_cells(grid) == expected);

    CHECK(grid->Row() == 1);
    s.checkSelected(11, L"Alpha");

    // doctest runs the test case from the start again for this subcase, so it begins from the
    // freshly opened form.
    SUBCASE("setProjects clears the selection")
    {
        // Loading a new list leaves the selection at id 0 with an empty name instead of selecting
        // its first row.
        f->setProjects({project(4, L"Four", L"")});
        CHECK(f->selectedProjectId == 0);
        CHECK(f->selectedProjectName.IsEmpty());
        CHECK(f->projects.size() == 1);
    }
}

// Rows 1 to 4 hold ids 11, 0, 33 and -5, so the walk below alternates between enabled and disabled
// OK.
TEST_CASE("the selection follows the grid's row; OK is enabled only while a project with an id above 0 is selected")
{
    ShownSelector s({project(11, L"Alpha", L""), project(0, L"Draft", L""), project(33, L"Gamma", L""),
                     project(-5, L"Old", L"")});
    TformProjectSelector* f = s.form;
    // Row 1 to row 2, the project with id 0: OK is disabled.
    s.key(VK_DOWN);
    CHECK(f->gridProjects->Row() == 2);
    s.checkSelected(0, L"Draft");

    // A double click on a row without a valid project ends nothing.
    post_double_click(s.grid(), 2);
    pump_for(150);
    CHECK(f->ModalResult() == mrNone);

    s.key(VK_DOWN);
    s.checkSelected(33, L"Gamma");
    s.click(0); // the header row keeps the selection
    CHECK(f->gridProjects->Row() == 3);
    s.checkSelected(33, L"Gamma");
    s.key(VK_DOWN);
    s.checkSelected(-5, L"Old");
    // A click on row 1 (y = 31) moves the selection back to the first project.
    s.click(1);
    CHECK(f->gridProjects->Row() == 1);
    s.checkSelected(11, L"Alpha");
    s.key(VK_DOWN);
    s.checkSelected(0, L"Draft");

    SUBCASE("OK without a selection shows the host's error and the dialog stays")
    {
        // The robot is started before the call because the error message box runs its own modal
        // loop inside buttonOkOnClick; the robot presses its OK button from outside so the call
        // can return.
        ui_robot::Options options;
        options.button = IDOK;
        options.timeout = std::chrono::seconds(10);
        ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), options);
        f->buttonOkOnClick(f->buttonOk); // the button itself is disabled: only a direct call reaches it
        const ui_robot::DialogSeen& seen = robot.result();
        INFO(seen.describe());
        CHECK(seen.found);
        CHECK(seen.caption == text("title_error"));
        CHECK(seen.text == text("select_project"));
        CHECK(seen.icon == ui_robot::Icon::error);
        // Dismissing the error leaves the dialog open with no result.
        CHECK(f->ModalResult() == mrNone);
    }
    SUBCASE("a double click on a valid project and OK end with mrOk")
    {
        // Row 3 holds project 33, so the double click both selects it and ends the dialog with
        // mrOk.
        post_double_click(s.grid(), 3);
        pump_for(150);
        s.checkSelected(33, L"Gamma");
        CHECK(f->ModalResult() == mrOk);
        // The result is reset so the direct OK call is seen setting mrOk on its own.
        f->SetModalResult(mrNone);
        f->buttonOkOnClick(f->buttonOk);
        CHECK(f->ModalResult() == mrOk);
    }
}

TEST_CASE("a first project without a valid id opens with OK disabled; a host without texts leaves them empty")
{
    SUBCASE("first id 0")
    {
        // The first row is still selected on opening, but its id 0 leaves OK disabled until the
        // selection moves to project 5.
        ShownSelector s({project(0, L"Draft", L""), project(5, L"Five", L"")});
        CHECK(s.form->gridProjects->Row() == 1);
        s.checkSelected(0, L"Draft");
        s.key(VK_DOWN);
        s.checkSelected(5, L"Five");
    }
    SUBCASE("no texts")
    {
        load_viewer_functions();
        // The host's text function is removed for the inner scope and restored only after the form
        // has been freed there.
        auto bound = viewer::p_get_text;
        viewer::p_get_text = nullptr;
        {
            ShownSelector s({project(5, L"Five", L"")});
            CHECK(s.form->Caption().IsEmpty());
            CHECK(s.form->buttonOk->Caption().IsEmpty());
            CHECK(s.form->gridProjects->Cells(1, 0).IsEmpty());
            // With no texts the label is only the id, a comma and the name.
            CHECK(s.form->labelInfo->Caption() == L"5, Five");
        }
        viewer::p_get_text = bound;
    }
}

// Each flow acts on the modal dialog as a user would and states whether a project ends up
// selected.
TEST_CASE("SelectCurrentProject: the robot picks with keys, a double click, Enter or OK; Cancel, Esc and closing change nothing")
{
    struct Flow {
        const char* what;
        std::function<void(HWND dialog, HWND grid)> act;
        bool selected;
        int id;
        const wchar_t* name;
    };
    // The default seed's projects of user 7 by name: Archive (103), Bridge (102), Office Building (101).
    const Flow flows[] = {
        {"the third project by two arrow keys and the OK button",
         [](HWND dialog, HWND grid) {
             // Two arrow keys move from row 1 to row 3, the project with id 101.
             post_key(grid, VK_DOWN);
             post_key(grid, VK_DOWN);
             ui_robot::press_button(dialog, text("button_ok"));
         },
         true, 101, L"Office Building"},
        {"OK at once: the first project",
         [](HWND dialog, HWND) { ui_robot::press_button(dialog, text("button_ok")); }, true, 103, L"Archive"},
        {"one arrow key and Enter",
         [](HWND, HWND grid) {
             // One arrow key selects row 2; Enter then acts as the default OK button.
             post_key(grid, VK_DOWN);
             post_key(grid, VK_RETURN);
         },
         true, 102, L"Bridge"},
        {"a double click on the third row", [](HWND, HWND grid) { post_double_click(grid, 3); }, true, 101,
         L"Office Building"},
        {"the Cancel button after moving",
         [](HWND dialog, HWND grid) {
             // The selection moves first, showing that Cancel discards it.
             post_key(grid, VK_DOWN);
             ui_robot::press_button(dialog, text("button_cancel"));
         },
         false, 0, L""},
        {"Esc", [](HWND, HWND grid) { post_key(grid, VK_ESCAPE); }, false, 0, L""},
        {"closing the window", [](HWND dialog, HWND) { PostMessageW(dialog, WM_CLOSE, 0, 0); }, false, 0, L""},
    };
    // Each flow starts from the mock's default seed and a fresh client whose current project is
    // 55, the value that the cancelling flows must leave untouched.
    for (const Flow& flow : flows) {
        CAPTURE(std::string(flow.what));
        mock_platform::reset();
        auto api = logged_in_client();
        api->SetCurrentProject(55, L"Earlier");
        // 30 seconds bound the dialog, after which the observer aborts it so the loop cannot hang.
        ModalObserver observer(30000);
        ui_robot::Options options;
        // press = false: the robot only waits for the selector window and runs before_press on it,
        // leaving the closing to the flow.
        options.window_class = L"TformProjectSelector";
        options.press = false;
        options.before_press = [&](HWND dialog) { flow.act(dialog, grid_window(dialog)); };
        ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), options);
        // SelectCurrentProject runs the dialog modally on this thread and returns once the flow
        // has closed it.
        const OrvApi::ApiResult result = api->SelectCurrentProject();
        const ui_robot::DialogSeen& seen = robot.result();
        INFO(seen.describe());
        CHECK(seen.found);
        CHECK(seen.caption == text("form_title"));
        CHECK_FALSE(observer.timedOut());
        // The form count is back to what it was before the call, so the dialog was freed.
        CHECK(observer.dialogGone());

        const auto& opened = observer.opened();
        REQUIRE(opened.seen);
        CHECK(opened.caption == text("form_title"));
        // On opening the grid holds the projects sorted by name, so the highest id comes first.
        CHECK(opened.cells == std::vector<std::vector<std::wstring>>{
                                  {text("grid_col_id"), text("grid_col_name"), text("grid_col_desc"),
                                   text("grid_col_owner")},
                                  {L"103", L"Archive", L"Old models", L"Anna Nowak"},
                                  {L"102", L"Bridge", L"", L"Jan Kowalski"},
                                  {L"101", L"Office Building", L"Five storeys", L"Anna Nowak"}});
        CHECK(opened.row == 1);
        CHECK(opened.selectedProjectId == 103);
        CHECK(opened.okEnabled);
        CHECK(opened.info == text("selected_project") + L"103, " + text("project_name") + L"Archive");

        CAPTURE(utf8(result.GetErrorMessage()));
        // A chosen project becomes the current one; any way of closing without OK gives
        // RESPONSE_ERROR and keeps project 55.
        if (flow.selected) {
            CHECK(result.GetStatus() == OrvApi::ApiStatus::SUCCESS);
            CHECK(result.GetErrorMessage() == L"Project selected successfully");
            CHECK(api->currentProjectId == flow.id);
            CHECK(api->currentProjectName == flow.name);
        } else {
            CHECK(result.GetStatus() == OrvApi::ApiStatus::RESPONSE_ERROR);
            CHECK(result.GetErrorMessage() == L"Project selection was cancelled");
            CHECK(api->currentProjectId == 55);
            CHECK(api->currentProjectName == L"Earlier");
        }
    }
}

TEST_CASE("SelectCurrentProject with twelve projects shows the first ten; a picture of the dialog is saved")
{
    std::string projects;
    // Projects are seeded from 12 down to 1, so only the listing's sort puts them in order; the
    // zero padding makes "Project 02" sort before "Project 10". Odd numbers belong to user 7 and
    // even ones to user 8, so row 1 (01) and row 10 (10) have different owners.
    for (int i = 12; i >= 1; --i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        projects += (projects.empty() ? "" : ",") + std::string("{\"id\":") + std::to_string(200 + i) +
                    ",\"name\":\"Project " + n + "\",\"description\":\"Phase " + n + "\",\"owner\":" +
                    (i % 2 ? "7" : "8") + "}";
    }
    mock_platform::reset();
    // The seed replaces the default data with two users and the twelve projects.
    mock_platform::control(L"POST", L"seed",
                           R"({"users":[{"id":7,"name":"Anna","lastname":"Nowak"},{"id":8,"name":"Jan","lastname":"Kowalski"}],"projects":[)" +
                               projects + "]}");
    auto api = logged_in_client();
    ModalObserver observer(30000);
    // Any earlier picture is deleted so the existence check cannot pass on an old file.
    const std::wstring picture = screenshot_path(L"project_selector.png");
    DeleteFileW(picture.c_str());
    bool saved = false;
    ui_robot::Options options;
    options.window_class = L"TformProjectSelector";
    options.press = false;
    options.before_press = [&](HWND dialog) {
        HWND grid = grid_window(dialog);
        post_key(grid, VK_DOWN);
        post_key(grid, VK_DOWN);
        Sleep(700); // the move and the repaint are handled on the dialog's thread
        saved = ui_robot::save_screenshot(dialog, picture);
        ui_robot::press_button(dialog, text("button_ok"));
    };
    ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), options);
    const OrvApi::ApiResult result = api->SelectCurrentProject();
    INFO(robot.result().describe());
    CHECK(result.IsSuccess());
    // Two arrow keys from row 1 reach row 3, "Project 03" with id 200 + 3.
    CHECK(api->currentProjectId == 203);
    CHECK(api->currentProjectName == L"Project 03");
    // The listing asks for ten, so projects 11 and 12 are never received.
    CHECK(api->projects.size() == 10);
    const auto& cells = observer.opened().cells;
    // Eleven rows: the header and the ten listed projects.
    REQUIRE(cells.size() == 11);
    CHECK(cells[1] == std::vector<std::wstring>{L"201", L"Project 01", L"Phase 01", L"Anna Nowak"});
    CHECK(cells[10] == std::vector<std::wstring>{L"210", L"Project 10", L"Phase 10", L"Jan Kowalski"});
    CHECK(saved);
    CHECK(GetFileAttributesW(picture.c_str()) != INVALID_FILE_ATTRIBUTES);
    MESSAGE("project selector saved as " << ui_robot::utf8(picture));
}

// The IFC file selector: shown directly (its layout, cells, texts and selection), and modally
// through SelectIfcFileFromCurrentProject against the mock platform, answered by the UI robot with
// keys, clicks and buttons as a user would; a picture of it is saved.
#include "ifc_test_support.h"

#include "platform_client/forms/ifc_file_selector.h"
#include "platform_client/ifc_file_rules.h"

#include "plugin/viewer/viewer_functions.h"
#include "ui_robot.h"
#include "vcl/Forms.h"

#include <doctest/doctest.h>

#include <functional>
#include <windows.h>

using namespace ifc_test;
using namespace vcl;
using OrvApi::FileInfo;

namespace {

// Handles pending messages, then waits up to 10 ms for new input instead of spinning. This repeats
// until the given time has passed, so painting and posted clicks or keys take effect.
void pump_for(unsigned milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        Application->ProcessMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// A grid row; the contribution id defaults to "1".
FileInfo file(const wchar_t* name, const wchar_t* folder, const wchar_t* project, const wchar_t* description,
              const wchar_t* size, const wchar_t* software, const wchar_t* contribution = L"1")
{
    FileInfo f;
    f.fileName = name;
    f.contributionId = contribution;
    f.folderPath = folder;
    f.projectName = project;
    f.contributionDescription = description;
    f.fileSize = size;
    f.software = software;
    return f;
}

const std::vector<FileInfo> fixture = {
    file(L"x.ifc", L"A/B", L"P", L"", L"1024", L"Revit"),
    file(L"AC_house.ifc", L"", L"P", L"D", L"1025", L""),
    file(L"mid.ifc", L"", L"", L"D", L"1048576", L"Tekla"),
    file(L"big.ifc", L"", L"", L"", L"1048577", L"Allplan"),
    file(L"odd.ifc", L"", L"", L"", L"12a", L"Unknown"),
    file(L"none.ifc", L"F", L"", L"", L"", L""),
};

// All cells row by row, header row included.
std::vector<std::vector<std::wstring>> cells(TStringGrid* grid)
{
    std::vector<std::vector<std::wstring>> all;
    for (int row = 0; row < grid->RowCount(); ++row) {
        all.emplace_back();
        for (int col = 0; col < grid->ColCount(); ++col)
            all.back().push_back(grid->Cells(col, row).c_str());
    }
    return all;
}

// Rows are 22 pixels and one grid line: row r starts at y = 23r in the grid's client area.
void post_click(HWND grid, int row, bool twice = false)
{
    // x = 60 falls inside the first column; y is the row's middle. For example, row 2 gives 23·2 +
    // 11 = 57.
    const LPARAM at = MAKELPARAM(60, 23 * row + 11);
    PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(grid, WM_LBUTTONUP, 0, at);
    // Down, up, double click, up: the order Windows sends for a double click.
    if (twice) {
        PostMessageW(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMessageW(grid, WM_LBUTTONUP, 0, at);
    }
}

void post_key(HWND window, WPARAM key)
{
    PostMessageW(window, WM_KEYDOWN, key, 1);
    // The key-up lParam has the previous-state and transition bits set, with a repeat count of 1.
    PostMessageW(window, WM_KEYUP, key, LPARAM(0xC0000001));
}

// The first TStringGrid among the dialog's children, or nullptr if there is none.
HWND grid_window(HWND dialog)
{
    for (const ui_robot::ControlSeen& control : ui_robot::child_controls(dialog))
        if (control.class_name == L"TStringGrid")
            return control.window;
    return nullptr;
}

// A "screenshots" folder next to the test executable. CreateDirectoryW fails harmlessly when the
// folder already exists.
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

// A selector shown without a modal loop, so that the test reads its state between steps.
struct Shown {
    // Gets its texts before the window is made; edit may change them first.
    FileDownloadThreadData::Ptr record = record_with_texts();
    TformIfcFileSelector* form = nullptr;

    explicit Shown(const std::vector<FileInfo>& files, const std::function<void(FileDownloadThreadData&)>& edit = {})
    {
        load_viewer_functions();
        if (edit)
            edit(*record);
        // No owner, so the destructor's Free is what destroys the window.
        form = New<TformIfcFileSelector>(nullptr, nullptr, record.get());
        record.reset(); // the window keeps copies of the texts
        form->setFiles(files);
        form->Show();
        // Lets the window paint and make its first selection before the test reads it.
        pump_for(150);
    }
    ~Shown() { form->Free(); }
};

} // namespace

// Each size is formatted with '.' and with ','. Worked examples: 1024 stays "1024 B" (the limit is
// inclusive), 1025 gives 1025/1024 ≈ "1.0 KB", and 1048577 gives "1.0 MB". 5368709120 is beyond 32
// bits and gives "5120.0 MB". Non-numeric "12a" comes back unchanged.
TEST_CASE("The size text: thresholds, 64-bit sizes, the locale's separator, text that is no number")
{
    struct Case {
        const wchar_t* size;
        const wchar_t* text;
    } cases[] = {
        {L"", L""},           {L"0", L"0 B"},          {L"1024", L"1024 B"},          {L"1025", L"1.0 KB"},
        {L"1048576", L"1024.0 KB"}, {L"1048577", L"1.0 MB"}, {L"5368709120", L"5120.0 MB"}, {L"12a", L"12a"},
        {L"1536", L"1.5 KB"}, {L"-5", L"-5 B"},
    };
    TFormatSettings point = FormatSettings;
    point.DecimalSeparator = L'.';
    TFormatSettings comma = FormatSettings;
    comma.DecimalSeparator = L',';
    for (const Case& c : cases) {
        CAPTURE(utf8(std::wstring(c.size)));
        CHECK(OrvApi::FileSizeText(c.size, point) == c.text);
        // Only texts with a decimal point and a unit have the point swapped; "", "12a" and whole
        // byte counts stay as they are.
        std::wstring withComma = c.text;
        if (withComma.find(L'.') != std::wstring::npos && withComma.find(L"B") != std::wstring::npos)
            withComma[withComma.find(L'.')] = L',';
        CHECK(OrvApi::FileSizeText(c.size, comma).str() == withComma);
    }
    // The grid follows the user's locale.
    const wchar_t saved = FormatSettings.DecimalSeparator;
    // The global settings are changed for the grid and restored afterwards, so that later tests
    // see the user's separator.
    FormatSettings.DecimalSeparator = L',';
    {
        Shown s(fixture);
        // Row 2 is AC_house.ifc at 1025 bytes.
        CHECK(s.form->gridFiles->Cells(3, 2) == L"1,0 KB");
    }
    FormatSettings.DecimalSeparator = saved;

    // Matching ignores case. bac.ifc is Unknown even though its letters include "ac", and
    // revit_archicad.ifc resolves to ArchiCAD.
    struct Software {
        const wchar_t* name;
        const wchar_t* software;
    } names[] = {{L"AC_house.ifc", L"ArchiCAD"}, {L"bac.ifc", L"Unknown"}, {L"revit_archicad.ifc", L"ArchiCAD"},
                 {L"tekla-revit.ifc", L"Revit"}, {L"Site-ALLPLAN.ifc", L"Allplan"}, {L"TEKLA.IFC", L"Tekla"},
                 {L"ArchiCad22.ifc", L"ArchiCAD"}};
    for (const Software& n : names)
        CHECK(OrvApi::SoftwareFromFileName(n.name) == n.software);
    // Only a name ending in ".ifc", in any case, counts; ".ifc" alone passes, while a bare "ifc"
    // or a further extension does not.
    for (const wchar_t* name : {L"A.IFC", L".ifc", L"model.ifc"})
        CHECK(OrvApi::IsIfcName(name));
    for (const wchar_t* name : {L"a.ifc.bak", L"ifc", L"model.ifc.zip", L""})
        CHECK_FALSE(OrvApi::IsIfcName(name));
}

TEST_CASE("The selector's window: layout, texts from the record, cells, and the first file selected")
{
    Shown s(fixture);
    TformIfcFileSelector* f = s.form;
    CHECK(f->ClientWidth() == 800);
    CHECK(f->ClientHeight() == 450);
    CHECK(f->Color() == clBtnFace);
    CHECK(f->Font()->Name() == L"Tahoma");
    CHECK(f->Font()->Height() == -11);
    CHECK(f->Position() == poScreenCenter);
    CHECK((f->panelTop->Align() == alTop && f->panelTop->Height() == 70 && f->panelTop->BevelOuter() == bvNone));
    CHECK((f->panelBottom->Align() == alBottom && f->panelBottom->Height() == 40));
    CHECK((f->labelTitle->Left() == 16 && f->labelTitle->Top() == 16));
    CHECK((f->labelTitle->Font()->Height() == -16 && f->labelTitle->Font()->Style().Contains(fsBold)));
    CHECK((f->labelInfo->Left() == 16 && f->labelInfo->Top() == 45 && f->labelInfo->Font()->Color() == clNavy));
    // The grid fills the space between the top panel (70) and the bottom panel (450 − 40 = 410).
    CHECK(f->gridFiles->BoundsRect() == TRect(0, 70, 800, 410));
    CHECK(f->gridFiles->ColCount() == 4);
    for (int col = 0; col < 4; ++col)
        CHECK(f->gridFiles->ColWidths(col) == std::vector<int>{250, 200, 200, 140}[size_t(col)]);
    CHECK(f->gridFiles->Font()->Name() == L"Tahoma");
    CHECK(f->gridFiles->Font()->Size() == 9);
    CHECK(f->gridFiles->FixedRows() == 1);
    CHECK(f->gridFiles->Options().Contains(goRowSelect));
    CHECK(f->buttonOk->BoundsRect() == TRect(620, 8, 695, 33));
    CHECK(f->buttonOk->Default());
    CHECK(f->buttonCancel->BoundsRect() == TRect(710, 8, 785, 33));
    CHECK(f->buttonCancel->Cancel());

    CHECK(f->Caption() == record_text("ifc_form_title"));
    CHECK(f->labelTitle->Caption() == record_text("ifc_form_subtitle"));
    CHECK(f->buttonOk->Caption() == record_text("button_ok"));
    CHECK(f->buttonCancel->Caption() == record_text("button_cancel"));
    CHECK(cells(f->gridFiles) ==
          std::vector<std::vector<std::wstring>>{
              {record_text("ifc_grid_col_filename"), record_text("ifc_grid_col_description"),
               record_text("ifc_grid_col_software"), record_text("ifc_grid_col_size")},
              {L"A/B/x.ifc", L"P", L"Revit", L"1024 B"},
              {L"AC_house.ifc", L"P (D)", L"ArchiCAD", L"1.0 KB"},
              {L"mid.ifc", L"D", L"Tekla", L"1024.0 KB"},
              {L"big.ifc", L"", L"Allplan", L"1.0 MB"},
              {L"odd.ifc", L"", L"Unknown", L"12a"},
              {L"F/none.ifc", L"", L"Unknown", L""}});

    // Opening selects row 1; the information line names the file without its folder.
    CHECK(f->gridFiles->Row() == 1);
    // selectedIndex counts grid rows, so 1 is the first file, below the header.
    CHECK(f->selectedIndex == 1);
    CHECK(f->selectedFile.fileName == L"x.ifc");
    CHECK(f->buttonOk->Enabled());
    CHECK(f->labelInfo->Caption() == record_text("ifc_selected_file") + L"x.ifc (1024 B)");

    // Row 6 is none.ifc, which has no size.
    post_click(f->gridFiles->Handle(), 6);
    pump_for(150);
    CHECK(f->selectedIndex == 6);
    CHECK(f->selectedFile.fileName == L"none.ifc");
    CHECK(f->labelInfo->Caption() == record_text("ifc_selected_file") + L"none.ifc"); // no size, no brackets

    // Another row than a file's: nothing selected, OK off, the count line.
    bool canSelect = true;
    // Calls the handler directly for the header row, which the grid would not let a click select.
    f->gridFilesOnSelectCell(f->gridFiles, 0, 0, canSelect);
    CHECK(canSelect);
    CHECK(f->selectedIndex == -1);
    CHECK_FALSE(f->buttonOk->Enabled());
    CHECK(f->labelInfo->Caption() ==
          record_text("ifc_multiple_files_found") + L"6" + record_text("ifc_select_one_from_list"));
    // selectedFile keeps the last file, while selectedIndex and the OK button show that nothing is
    // chosen.
    CHECK(f->selectedFile.fileName == L"none.ifc"); // kept
    // Clicking OK with no selection leaves the dialog open.
    f->buttonOkOnClick(f->buttonOk);
    CHECK(f->ModalResult() == mrNone);
}

TEST_CASE("A record without the group's first text takes the whole group from the host")
{
    // Blanks the first text of the window group, the grid header group and the information line.
    // Other texts of those groups stay filled in the record.
    Shown s(fixture, [](FileDownloadThreadData& r) {
        r.ifc_form_title = L"";
        r.ifc_grid_col_filename = L"";
        r.ifc_selected_file = L"";
    });
    TformIfcFileSelector* f = s.form;
    CHECK(f->Caption() == host_text("ifc_form_title"));
    CHECK(f->labelTitle->Caption() == host_text("ifc_form_subtitle"));
    CHECK(f->buttonOk->Caption() == host_text("button_ok"));
    CHECK(f->buttonCancel->Caption() == host_text("button_cancel"));
    CHECK(f->gridFiles->Cells(0, 0) == host_text("ifc_grid_col_filename"));
    // ifc_grid_col_size was not blanked, yet it also comes from the host.
    CHECK(f->gridFiles->Cells(3, 0) == host_text("ifc_grid_col_size"));
    // Each text of the information line on its own: only the empty one comes from the host.
    CHECK(f->labelInfo->Caption() == host_text("ifc_selected_file") + L"x.ifc (1024 B)");
}

TEST_CASE("An empty list: one empty row, nothing to choose, Enter does nothing")
{
    Shown s({});
    TformIfcFileSelector* f = s.form;
    // The grid keeps one empty body row under the header even with no files.
    CHECK(f->gridFiles->RowCount() == 2);
    CHECK(cells(f->gridFiles)[1] == std::vector<std::wstring>{L"", L"", L"", L""});
    CHECK(f->selectedIndex == -1);
    CHECK_FALSE(f->buttonOk->Enabled());
    CHECK(f->labelInfo->Caption() == record_text("ifc_no_files_found"));
    // Enter and a double click with nothing selected leave the dialog open.
    post_key(f->gridFiles->Handle(), VK_RETURN);
    pump_for(100);
    f->gridFilesOnDblClick(f->gridFiles);
    CHECK(f->ModalResult() == mrNone);
    CHECK(f->Showing());

    Shown one({file(L"one.ifc", L"", L"", L"", L"5", L"")});
    CHECK(one.form->selectedIndex == 1);
    // Called again directly, the information line shows the one-file text, with OK still enabled.
    one.form->updateInfo();
    CHECK(one.form->labelInfo->Caption() == record_text("ifc_one_file_found"));
    CHECK(one.form->buttonOk->Enabled());
}

TEST_CASE("SelectIfcFileFromCurrentProject through the dialog: OK, keys, double click, Cancel, Esc, close")
{
    // One contribution with three files; the third size is the string "12a".
    const char* contributions = R"([{"id":71,"project_id":101,"name":"Models","description":"Set",
        "files":[{"filename":"first.ifc","size":1024},{"filename":"second.ifc","size":1048577},
                 {"filename":"third.ifc","size":"12a"}]}])";
    struct Flow {
        const char* what;
        std::function<void(HWND dialog, HWND grid)> act;
        const wchar_t* chosen; // "" = nothing
    } flows[] = {
        {"OK at once", [](HWND dialog, HWND) { ui_robot::press_button(dialog, record_text("button_ok")); }, L"first.ifc"},
        {"arrow down and Enter",
         [](HWND, HWND grid) {
             post_key(grid, VK_DOWN);
             post_key(grid, VK_RETURN);
         },
         L"second.ifc"},
        {"a double click on row 3", [](HWND, HWND grid) { post_click(grid, 3, true); }, L"third.ifc"},
        {"a double click on the header takes the selected row", [](HWND, HWND grid) { post_click(grid, 0, true); },
         L"first.ifc"},
        {"Cancel after moving",
         [](HWND dialog, HWND grid) {
             post_key(grid, VK_DOWN);
             // Gives the dialog time to handle the posted key, so Cancel follows a real move.
             Sleep(200);
             ui_robot::press_button(dialog, record_text("button_cancel"));
         },
         L""},
        {"Esc", [](HWND, HWND grid) { post_key(grid, VK_ESCAPE); }, L""},
        {"the title bar's close", [](HWND dialog, HWND) { PostMessageW(dialog, WM_CLOSE, 0, 0); }, L""},
    };
    // Loaded once for all flows.
    load_viewer_functions();
    auto api = logged_in_client();
    for (const Flow& flow : flows) {
        CAPTURE(std::string(flow.what));
        // Reseeded and logged in again for each flow.
        seed_contributions(contributions);
        api->sessionId = vcl::UTF8String(mock_platform::open_session(7));
        api->SetCurrentProject(101, L"Office Building");
        auto record = record_with_texts();
        ui_robot::Options options;
        options.window_class = L"TformIfcFileSelector";
        // The robot does not press anything itself; before_press carries out the flow on the
        // dialog it found.
        options.press = false;
        options.before_press = [&](HWND dialog) { flow.act(dialog, grid_window(dialog)); };
        ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), options);
        // Blocks in the dialog's modal loop until the flow closes it.
        api->SelectIfcFileFromCurrentProject(record.get());
        const ui_robot::DialogSeen& seen = robot.result();
        INFO(seen.describe());
        CHECK(seen.found);
        CHECK(seen.caption == record_text("ifc_form_title"));
        CHECK(api->selectedFile.fileName == flow.chosen);
        if (*flow.chosen) {
            CHECK(api->selectedFile.contributionId == L"71");
            CHECK(api->selectedFile.projectName == L"Office Building");
        }
        // Any selector still among the screen's forms means the dialog was not freed.
        bool open = false;
        for (int i = 0; i < Screen->FormCount(); ++i)
            open = open || dynamic_cast<TformIfcFileSelector*>(Screen->Forms(i));
        CHECK_FALSE(open); // the dialog was freed
    }
}

TEST_CASE("A picture of the selector with a fixture list")
{
    load_viewer_functions();
    auto api = logged_in_client();
    seed_contributions(R"([{"id":81,"project_id":101,"name":"Architecture","description":"Main building",
        "files":[{"filename":"AC_house.ifc","size":1048577},{"filename":"revit_mep.ifc","size":1025}],
        "folders":[{"name":"Structure","description":"Frames","files":[{"filename":"tekla-frame.ifc","size":1024}]}]}])");
    api->sessionId = vcl::UTF8String(mock_platform::open_session(7));
    api->SetCurrentProject(101, L"Office Building");
    auto record = record_with_texts();
    // A blank group title makes the window take all its texts from the host, so OK is found by the
    // host's caption below.
    record->ifc_form_title = L""; // the window's texts from the test host
    const std::wstring picture = screenshot_path(L"ifc_file_selector.png");
    DeleteFileW(picture.c_str());
    bool saved = false;
    ui_robot::Options options;
    options.window_class = L"TformIfcFileSelector";
    options.press = false;
    options.before_press = [&](HWND dialog) {
        // Row 2 is revit_mep.ifc: the contribution's own files come before the folder's
        // tekla-frame.ifc.
        post_click(grid_window(dialog), 2);
        // Time for the click to be handled and the window repainted before the picture is taken.
        Sleep(700);
        saved = ui_robot::save_screenshot(dialog, picture);
        ui_robot::press_button(dialog, host_text("button_ok"));
    };
    ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), options);
    api->SelectIfcFileFromCurrentProject(record.get());
    INFO(robot.result().describe());
    CHECK(saved);
    CHECK(api->selectedFile.fileName == L"revit_mep.ifc");
}

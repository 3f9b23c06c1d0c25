// The column grid's export as the user runs it: the save dialog (answered by the robot), the
// file chosen by its type, the program that opens the saved file (a recorder registered as the
// open command of .xlsx and .csv files), and a target that cannot be written.
#include "column_grid_tools_fixture.h"
#include "ui_robot.h"
#include "ui_wait.h"

#include "vx_save_dialog.h"
#include "xlsx/XLSReadWriteII5.h"
#include "vx_texts.h"

#include "vcl/IOUtils.h"
#include "vcl/SysUtils.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vcl;
using grid_tools_test::ToolsGridForm;

namespace {

constexpr int file_name_combo = 0x47C;
constexpr int file_type_combo = 0x470;
constexpr const wchar_t* prog_id = L"OrvantaGridExportTest.File";

// The robot watches this thread's windows, because ExportGridToFile below is called on the test's
// own thread and shows its dialog there.
ui_robot::Target this_thread() { return ui_robot::Target::thread(GetCurrentThreadId()); }

// Prefixes the Z: drive and turns each '/' into '\', each byte widened to a wchar_t as it stands;
// "/tmp/rec.exe", for example, becomes "Z:\tmp\rec.exe".
std::wstring windows_path(const char* unix_path)
{
    std::wstring path = L"Z:";
    for (const char* p = unix_path; *p; ++p)
        path += *p == '/' ? L'\\' : wchar_t(*p);
    return path;
}

// Built once, when the statics are set up, from the OPEN_RECORDER path given at build time.
const std::wstring recorder = windows_path(OPEN_RECORDER);

// The recorder appends a line to this file on each start, and the tests delete it first, so each
// line they read comes from a start they caused.
std::wstring record_path() { return (TPath::GetTempPath() + L"grid_export_open_record.txt").str(); }

// .xlsx and .csv open with the recorder while the test runs.
struct OpenCommand {
    // Both extension keys name the one class key, and its open command passes the recorder the
    // record file and "%1", the file the shell is asked to open. The values are written before the
    // first flow runs.
    OpenCommand()
    {
        set(L".xlsx", prog_id);
        set(L".csv", prog_id);
        set(std::wstring(prog_id) + L"\\shell\\open\\command",
            L"\"" + recorder + L"\" \"" + record_path() + L"\" \"%1\"");
    }
    // Removes the class key and both extension keys, with everything under them.
    ~OpenCommand()
    {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, prog_id);
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L".xlsx");
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L".csv");
    }
    // Creates or opens the key under HKEY_CLASSES_ROOT, and REQUIRE stops the test when that
    // fails. It then writes the key's unnamed default value as REG_SZ, whose byte count includes
    // the terminating null: 4 characters give 10 bytes.
    static void set(const std::wstring& key, const std::wstring& value)
    {
        HKEY handle;
        REQUIRE(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) ==
                ERROR_SUCCESS);
        RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       DWORD((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(handle);
    }
};

// The recorder's lines, as (show command, file).
std::vector<std::pair<int, std::wstring>> record_lines()
{
    // A record file that cannot be opened gives no lines, because getline then fails at once.
    std::vector<std::pair<int, std::wstring>> lines;
    std::ifstream in{std::filesystem::path(record_path())};
    for (std::string line; std::getline(in, line);) {
        const size_t file = line.find(" file=");
        // Keeps only lines that begin with "show=" and hold " file=". Other lines are skipped, so
        // a partly written line cannot break stoi.
        if (line.rfind("show=", 0) != 0 || file == std::string::npos)
            continue;
        // 5 is the length of "show=" and 6 the length of " file=": "show=1 file=C:\x.csv" becomes
        // (1, L"C:\x.csv"), and the file part is decoded as UTF-8.
        lines.emplace_back(std::stoi(line.substr(5, file - 5)), UnicodeString(UTF8String(line.substr(file + 6))).str());
    }
    return lines;
}

// A file that cannot be opened gives an empty string. The cancel flow relies on that to show that
// nothing was written.
std::string file_bytes(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Passed to match_window through its LPARAM. `skip` excludes a window the caller already knows,
// such as the save dialog when a later prompt has the same class.
struct WindowSearch {
    const wchar_t* cls;
    HWND skip;
    HWND found = nullptr;
};

// Returning FALSE ends EnumThreadWindows at the first visible match. A class name longer than the
// 64-character buffer is cut short and so does not match.
BOOL CALLBACK match_window(HWND window, LPARAM data)
{
    auto* s = reinterpret_cast<WindowSearch*>(data);
    wchar_t cls[64];
    GetClassNameW(window, cls, 64);
    if (window != s->skip && IsWindowVisible(window) && lstrcmpW(cls, s->cls) == 0) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible top-level window of the thread, of the class, other than `not_this`, within the time;
// null when none came.
HWND wait_window(DWORD thread, const wchar_t* class_name, HWND not_this, unsigned milliseconds)
{
    // Polls every 50 ms until the deadline, so a window that appears after the call starts is
    // still found.
    const ULONGLONG end = GetTickCount64() + milliseconds;
    WindowSearch search{class_name, not_this};
    while (GetTickCount64() < end) {
        EnumThreadWindows(thread, match_window, LPARAM(&search));
        if (search.found)
            return search.found;
        Sleep(50);
    }
    return nullptr;
}

// The template's check box: id 1 like the dialog's own Save button, so found by its kind.
HWND open_box(HWND dialog)
{
    // Matching the id alone could return the Save button. BS_TYPEMASK keeps just the button kind,
    // and only an auto check box is accepted.
    for (const ui_robot::ControlSeen& c : ui_robot::child_controls(dialog))
        if (c.id == VX_save_dialog::open_after_save_box &&
            (GetWindowLongW(c.window, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX)
            return c.window;
    return nullptr;
}

std::wstring window_text(HWND window)
{
    // The buffer starts empty, so a failed GetWindowTextW gives "" and not stale data; text longer
    // than 511 characters is cut.
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

// The sample grid: a header and two rows.
struct SampleGrid : ToolsGridForm {
    // Three columns: the CSV expected below has no field for "sel", whose title is empty. There is
    // a header row and two data rows.
    SampleGrid()
        : ToolsGridForm({{"sel", L"", 20}, {"name", L"Nazwa", 100}, {"qty", L"Liczba", 60}}, 3)
    {
        // Each key is {column, row}, as in the other export tests: row 1 reads "a", "1" and row 2
        // reads "b", "2".
        texts = {{{1, 1}, L"a"}, {{2, 1}, L"1"}, {{1, 2}, L"b"}, {{2, 2}, L"2"}};
    }
};

// Installs a new save dialog as the class-wide one that the export uses, for the life of the
// object.
struct Dialog {
    VX_save_dialog* dialog = New<VX_save_dialog>(nullptr);
    Dialog() { VX_column_grid::SaveDialog = dialog; }
    ~Dialog()
    {
        // The static is cleared before the dialog is freed, so no grid can reach a freed dialog.
        VX_column_grid::SaveDialog = nullptr;
        dialog->Free();
    }
};

} // namespace

TEST_CASE("the export asks for a file, writes the type chosen and opens it when asked")
{
    struct Flow {
        const char* what;
        const wchar_t* documentName;
        const wchar_t* offeredName; // what the dialog's name field shows first
        int fileType;               // 1 workbook, 2 CSV
        bool untick;                // the user clears "open in the default program"
        bool cancel;
    };
    const Flow flows[] = {
        {"a workbook, opened", L"Zestawienie", L"Zestawienie - tools", 1, false, false},
        {"a CSV file, opened", L"Zestawienie", L"Zestawienie - tools", 2, false, false},
        {"a workbook, not opened", L"Zestawienie", L"Zestawienie - tools", 1, true, false},
        {"a title a file name may not hold", L"a\\b/c:d*e?f\"g<h>i|j", L"a_b_c_d_e_f_g_h_i_j - tools", 1, true, false},
        {"cancelled: nothing written", L"Zestawienie", L"Zestawienie - tools", 1, false, true},
    };
    // One registration serves every flow and is removed when the test ends.
    OpenCommand command;
    for (const Flow& flow : flows) {
        CAPTURE(std::string(flow.what));
        SampleGrid g;
        // A new grid and a new dialog for each flow. The open box's state therefore starts at the
        // dialog's default each time, and the check below that it starts ticked holds for every
        // flow.
        Dialog d;
        g.grid->SetDocumentName(flow.documentName);
        const std::wstring path = (TPath::GetTempPath() + (flow.fileType == 2 ? L"grid_flow.csv" : L"grid_flow.xlsx")).str();
        // The old output and the old record are removed, so leftovers of an earlier flow cannot
        // satisfy this flow's checks.
        DeleteFileW(path.c_str());
        DeleteFileW(record_path().c_str());

        std::wstring offered, boxText;
        bool boxChecked = false;
        ui_robot::Options options;
        // The robot presses nothing itself: before_press gives every answer, including Cancel.
        options.press = false;
        options.before_press = [&](HWND window) {
            offered = ui_robot::item_text(window, file_name_combo);
            HWND box = open_box(window);
            if (box) {
                boxText = window_text(box);
                boxChecked = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
            }
            // The field and the box are read before Cancel, so the cancelled flow still checks
            // what the dialog offered.
            if (flow.cancel) {
                ui_robot::press_button(window, IDCANCEL);
                return;
            }
            // CB_SETCURSEL sends no notification to the dialog, so CBN_SELENDOK is sent by hand to
            // make it take the CSV type at index 1.
            if (flow.fileType == 2) {
                HWND types = ui_robot::find_item(window, file_type_combo);
                SendMessageW(types, CB_SETCURSEL, 1, 0);
                SendMessageW(window, WM_COMMAND, MAKEWPARAM(file_type_combo, CBN_SELENDOK), LPARAM(types));
            }
            // BM_CLICK toggles the box as a user's click would, which clears the default tick.
            if (flow.untick && box)
                SendMessageW(box, BM_CLICK, 0, 0);
            // The full path is typed into the name field, so the file lands where the test reads
            // it, whatever folder the dialog shows.
            ui_robot::set_item_text(window, file_name_combo, path);
            ui_robot::press_button(window, IDOK);
        };
        ui_robot::DialogRobot robot(this_thread(), options);
        g.grid->ExportGridToFile();
        const ui_robot::DialogSeen& seen = robot.result();
        // Without a dialog none of the checks below mean anything, so the flow stops here and
        // describe() tells what the robot saw.
        REQUIRE_MESSAGE(seen.found, seen.describe());
        CHECK(ui_robot::utf8(offered) == ui_robot::utf8(flow.offeredName));
        CHECK(ui_robot::utf8(boxText) == "Otwórz w domyślnym programie");
        CHECK(boxChecked);

        const std::string bytes = file_bytes(path);
        if (flow.cancel) {
            CHECK(bytes.empty());
        } else if (flow.fileType == 2) {
            // Each value is quoted and separated by semicolons, each row ends with a separator and
            // CRLF, and the "sel" column is left out.
            CHECK(bytes == "\"Nazwa\";\"Liczba\";\r\n\"a\";\"1\";\r\n\"b\";\"2\";\r\n");
        } else {
            // An .xlsx workbook is a zip archive, and its first bytes are "PK".
            CHECK(bytes.substr(0, 2) == "PK");
        }
        // The recorder, when it runs, runs once, shown normally, for the saved file.
        const bool opens = !flow.cancel && !flow.untick;
        // A wanted start is waited for for up to 10 s. When no start is wanted, messages are
        // pumped for 1.5 s so that an unwanted start has time to leave its line.
        if (opens)
            ui_test::pump_until([] { return !record_lines().empty(); }, 10000);
        else
            ui_test::pump_for(1500);
        const auto lines = record_lines();
        if (opens) {
            REQUIRE(lines.size() == 1);
            CHECK(lines[0].first == SW_SHOWNORMAL);
            // Compared without regard to letter case, since the shell may pass the path in other
            // casing.
            CHECK(SameText(UnicodeString(lines[0].second), UnicodeString(path)));
        } else {
            CHECK(lines.empty());
        }
        // The user's choice stays for the next export.
        CHECK(d.dialog->OpenAfterSave() == !flow.untick);
        DeleteFileW(path.c_str());
    }
    DeleteFileW(record_path().c_str());
}

TEST_CASE("a translated check box text is set also when the box starts unticked")
{
    // Translates only the check box's key. Returning null for every other key leaves the rest of
    // the texts as they are.
    SetLocalizationEvent([](const char* key) -> const wchar_t* {
        return std::string(key) == "open.open_in_default_app" ? L"Open in the default program" : nullptr;
    });
    SampleGrid g;
    Dialog d;
    // Unticked before the export. boxChecked starts true, so the check below passes only if the
    // box was really read unticked.
    d.dialog->SetOpenAfterSave(false);
    std::wstring boxText;
    bool boxChecked = true;
    ui_robot::Options options;
    // The robot itself presses Cancel after before_press has read the box, so nothing is written.
    options.button = IDCANCEL;
    options.before_press = [&](HWND window) {
        HWND box = open_box(window);
        if (box) {
            boxText = window_text(box);
            boxChecked = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
        }
    };
    ui_robot::DialogRobot robot(this_thread(), options);
    g.grid->ExportGridToFile();
    // Removed before the first REQUIRE, so a failure cannot leave the translation set for later
    // tests.
    SetLocalizationEvent(nullptr);
    REQUIRE_MESSAGE(robot.result().found, robot.result().describe());
    CHECK(ui_robot::utf8(boxText) == "Open in the default program");
    CHECK_FALSE(boxChecked);
}

TEST_CASE("a workbook that cannot be written: the user is told, the old file stays, nothing is opened")
{
    OpenCommand command;
    SampleGrid g;
    Dialog d;
    const std::wstring path = (TPath::GetTempPath() + L"grid_locked.xlsx").str();
    {
        // The inner scope closes the stream before the lock is taken.
        std::ofstream old(std::filesystem::path(path), std::ios::binary);
        old << "old content";
    }
    DeleteFileW(record_path().c_str());
    // Held open without sharing, as a spreadsheet program holds a file it shows.
    HANDLE lock = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(lock != INVALID_HANDLE_VALUE);

    // Read here, because wait_window needs the thread id inside the robot's callback.
    const DWORD thread = GetCurrentThreadId();
    std::wstring promptSeen, boxCaption;
    ui_robot::Options options;
    options.press = false;
    options.before_press = [&](HWND window) {
        ui_robot::set_item_text(window, file_name_combo, path);
        ui_robot::press_button(window, IDOK);
        // The file exists: the dialog asks whether to replace it.
        if (HWND prompt = wait_window(thread, L"#32770", window, 10000)) {
            promptSeen = window_text(prompt);
            ui_robot::press_button(prompt, IDYES);
        }
        // Then the message that it could not be written, answered with its only button.
        if (HWND box = wait_window(thread, L"Tdlg_message", nullptr, 10000)) {
            boxCaption = window_text(box);
            ui_robot::press_button(box, L"OK");
        }
    };
    ui_robot::DialogRobot robot(this_thread(), options);
    g.grid->ExportGridToFile();
    REQUIRE_MESSAGE(robot.result().found, robot.result().describe());
    // The lock is released only after the export has returned, so every write attempt met it.
    CloseHandle(lock);
    CHECK_FALSE(promptSeen.empty());
    CHECK(ui_robot::utf8(boxCaption) == "Błąd");
    CHECK(file_bytes(path) == "old content");
    ui_test::pump_for(1500);
    CHECK(record_lines().empty());
    DeleteFileW(path.c_str());
}

TEST_CASE("a CSV file that cannot be written raises the framework's error and keeps the old file")
{
    SampleGrid g;
    const std::wstring path = (TPath::GetTempPath() + L"grid_locked.csv").str();
    {
        std::ofstream old(std::filesystem::path(path), std::ios::binary);
        old << "old";
    }
    HANDLE lock = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(lock != INVALID_HANDLE_VALUE);
    // The direct call shows no dialog and no message box; the failure reaches the caller as an
    // exception.
    CHECK_THROWS_AS(g.grid->ExportToCsv(path), Exception);
    CloseHandle(lock);
    CHECK(file_bytes(path) == "old");
    DeleteFileW(path.c_str());
}

TEST_CASE("the export's own content can be replaced by the application")
{
    SampleGrid g;
    const std::wstring csv = (TPath::GetTempPath() + L"grid_own.csv").str();
    // The file holds only the lines the handler adds, each followed by CRLF.
    g.grid->OnExportCsv = [](TObject*, TStringList* list) { list->Add(L"own;line"); };
    g.grid->ExportToCsv(csv);
    CHECK(file_bytes(csv) == "own;line\r\n");
    const std::wstring xlsx = (TPath::GetTempPath() + L"grid_own.xlsx").str();
    xlsx::TXLSReadWriteII5* seen = nullptr;
    // The handler gets the workbook before it is written and fills cell (0, 0) of the first sheet
    // itself.
    g.grid->OnExportXls = [&](TObject*, xlsx::TXLSReadWriteII5* xls) {
        seen = xls;
        xls->GetItems(0)->SetAsString(0, 0, L"own");
    };
    g.grid->ExportToXls(xlsx);
    // A non-null pointer shows that the handler ran. The "PK" check then shows that a workbook was
    // still written.
    CHECK(seen != nullptr);
    CHECK(file_bytes(xlsx).substr(0, 2) == "PK");
    DeleteFileW(csv.c_str());
    DeleteFileW(xlsx.c_str());
}

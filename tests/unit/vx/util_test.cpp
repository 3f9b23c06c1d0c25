// vx_util, the command-line splitter, the constants and the contract checks answered in-process.
#include "strfunct.h"
#include "ui_robot.h"
#include "vcl/Classes.h"
#include "vx_consts.h"
#include "vx_error.h"
#include "vx_prog_args.h"
#include "vx_util.h"

#include <doctest/doctest.h>
#include <shlobj.h>

#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using vcl::UnicodeString;

namespace {

// Builds robot options holding the button to press when a dialog appears. The fatal-box test
// checks that pressing IDCANCEL, and only IDCANCEL, makes the call report a cancel.
ui_robot::Options answer(int button)
{
    ui_robot::Options options;
    options.button = button;
    return options;
}

// The boxes under test are raised by calls made on this thread, so each robot watches the current
// thread's id.
ui_robot::Target this_thread() { return ui_robot::Target::thread(GetCurrentThreadId()); }

// Gives the va_list form a printf-like front so tests can pass arguments directly. It returns true
// when the box was left with Cancel, as the fatal-box test checks.
bool print_error_exit(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // The result goes into a local so va_end still runs before returning.
    const bool cancelled = vxtxlib_vprint_error_exit(fmt, args);
    va_end(args);
    return cancelled;
}

} // namespace

// The cases pin down the splitter's rules. Blanks and tabs separate arguments. A quote opens a
// quoted argument only at the start of an argument, and the closing quote ends it even inside a
// word, so "a"b gives a and b. An unterminated quote runs to the end of the line. Backslashes are
// ordinary characters.
TEST_CASE("splitting command lines")
{
    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> args;
    };
    const Case cases[] = {
        {L"prog", {L"prog"}},
        {L"  prog   a  b ", {L"prog", L"a", L"b"}},
        {L"\"C:\\Program Files\\x.exe\" /xvalue", {L"C:\\Program Files\\x.exe", L"/xvalue"}},
        {L"p \"quoted arg\" -y", {L"p", L"quoted arg", L"-y"}},
        {L"p \"\" x", {L"p", L"", L"x"}},
        {L"p a\"b c", {L"p", L"a\"b", L"c"}},                   // a quote inside: an ordinary character
        {L"p \"unterminated arg", {L"p", L"unterminated arg"}},
        {L"p \"a\"b", {L"p", L"a", L"b"}},                        // the closing quote ends the argument
        {L"p\ta\\\"b", {L"p", L"a\\\"b"}},                        // no backslash escapes
        {L"", {}},
    };
    for (const Case& c : cases) {
        // Each wide unit is narrowed to a char, which is enough to print these ASCII lines when a
        // case fails.
        CAPTURE(std::string(c.line, c.line + wcslen(c.line)));
        CHECK(split_command_line(c.line) == c.args);
    }
    // A null line gives an empty list, just as the empty line does.
    CHECK(split_command_line(nullptr).empty());
    // This program's own arguments were split at start-up.
    REQUIRE(win_argc >= 1);
    CHECK(win_argv[0] != nullptr);
    // The zero character is expected to match no argument.
    CHECK(get_prog_arg('\0') == nullptr);
}

// Column numbers count from 1 in base 26 with no zero digit. For example, 28 becomes 27 after
// subtracting 1; 27 % 26 = 1 gives B, and 27 / 26 = 1 becomes 0 after subtracting 1, which gives
// A, so the result is AB. Likewise 703 gives AAA and 16384 gives XFD. Zero and negative numbers
// give an empty text.
TEST_CASE("spreadsheet column letters")
{
    struct Case {
        int n;
        const wchar_t* letters;
    };
    const Case cases[] = {{1, L"A"}, {26, L"Z"}, {27, L"AA"}, {28, L"AB"}, {52, L"AZ"}, {702, L"ZZ"},
                          {703, L"AAA"}, {16384, L"XFD"}, {0, L""}, {-5, L""}};
    for (const Case& c : cases) {
        CAPTURE(c.n);
        CHECK(number_to_letters(c.n) == c.letters);
    }
}

TEST_CASE("texts: the shared ANSI result, removing characters, formatting")
{
    // The test name calls this ANSI result shared, so the pointer is read at once, before any
    // further conversion call.
    const char* first = char_from_string(UnicodeString(L"abc"));
    CHECK(std::string(first) == "abc");
    CHECK(std::string(char_from_wchar(nullptr)).empty());
    CHECK(std::string(char_from_wchar(L"")).empty());
    CHECK(std::string(char_from_wchar(L"xyz")) == "xyz");
    UnicodeString s = L"a-b_c-d";
    // Both characters given are removed wherever they occur.
    remove_chars(s, L'-', L'_');
    CHECK(s == L"abcd");
    // %s takes a wide text and %hs a narrow one.
    CHECK(string_printf(L"%s=%d, %hs %.2f", L"x", 5, "narrow", 1.5) == L"x=5, narrow 1.50");
    const std::wstring long_text(5000, L'x');
    // 5000 characters plus the two angle brackets give 5002, so the result is not cut at some
    // smaller fixed size.
    CHECK(string_printf(L"<%s>", long_text.c_str()).Length() == 5002);
    CHECK(consts::NewLine == L"\r\n");
    CHECK(consts::SpaceDashSpace == L" - ");
    CHECK(consts::Quote == L"\"");
    CHECK(consts::Tab == L"\t");
    CHECK(consts::Hash == L"#");
}

TEST_CASE("remove_multiple_spaces within a range")
{
    UnicodeString s = L"a  b   c  d";
    // The range starts at 1, and -1 means up to the end of the text.
    remove_multiple_spaces(s, 1, -1);
    CHECK(s == L"a b c d");
    UnicodeString part = L"a  b   c  d";
    // Positions 1 to 4 cover "a  b", so only the first run of blanks collapses and the later runs
    // stay as they are.
    remove_multiple_spaces(part, 1, 4); // "a  b" only
    CHECK(part == L"a b   c  d");
    UnicodeString tail = L"x   ";
    // Trailing blanks collapse to one blank; they are not removed.
    remove_multiple_spaces(tail, 1, -1);
    CHECK(tail == L"x ");
}

// Only the blank separates parts. A quoted part is kept whole without its quotes, non-ASCII
// letters pass through unchanged, and an empty text gives an empty list rather than a null one.
TEST_CASE("a search text splits at blanks, a quoted part whole")
{
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> parts;
    };
    const Case cases[] = {
        {L"ala ma kota", {L"ala", L"ma", L"kota"}},
        {L"ala \"ma kota\" psa", {L"ala", L"ma kota", L"psa"}},
        {L"\"\x017C\x00F3\x0142w, t\x0105\"", {L"\x017C\x00F3\x0142w, t\x0105"}},
        {L"a\tb,c", {L"a\tb,c"}}, // only the blank separates
        {L"", {}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.text, c.text + wcslen(c.text)));
        vcl::TStringList* parts = cut_search_mask(c.text);
        REQUIRE(parts != nullptr);
        std::vector<std::wstring> got;
        for (int i = 0; i < parts->Count(); ++i)
            got.push_back(parts->Strings(i).str());
        // The caller owns the returned list and releases it with Free.
        parts->Free();
        CHECK(got == c.parts);
    }
}

// The script writes a marker file in its own folder (%~dp0). The open call does not wait for it,
// so the test polls for the marker up to 300 times at 100 ms, which is about 30 seconds.
TEST_CASE("the shell opens a file with its program")
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring script = std::wstring(folder) + L"vx_shell_open_test.bat";
    const std::wstring marker = std::wstring(folder) + L"vx_shell_open_test.txt";
    // A marker left over from an earlier run would pass the check without this run having opened
    // anything.
    DeleteFileW(marker.c_str());
    std::ofstream(script.c_str()) << "@echo opened> \"%~dp0vx_shell_open_test.txt\"\r\n";
    REQUIRE(shell_execute_open(script, nullptr));
    bool opened = false;
    for (int i = 0; i < 300 && !opened; ++i) {
        opened = GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (!opened)
            Sleep(100);
    }
    CHECK(opened);
    // This gives the script time to finish before both files are deleted.
    Sleep(200);
    DeleteFileW(marker.c_str());
    DeleteFileW(script.c_str());
}

TEST_CASE("Windows error texts")
{
    // Passing false gives the bare system text, with no trailing newline.
    const UnicodeString text = get_windows_error_message(ERROR_FILE_NOT_FOUND, false);
    CHECK_FALSE(text.IsEmpty());
    CHECK(text.str().back() != L'\n');
    const UnicodeString numbered = get_windows_error_message(ERROR_FILE_NOT_FOUND, true);
    // ERROR_FILE_NOT_FOUND is 2, so the numbered form is "2: " followed by the bare text.
    CHECK(numbered == UnicodeString(L"2: ") + text);
    // A code the system has no text for gives an empty result, even when the number is asked for.
    CHECK(get_windows_error_message(0x3FFFFFFF, true).IsEmpty());
    SetLastError(ERROR_ACCESS_DENIED);
    // get_last_error_message reads the code set just above.
    CHECK(get_last_error_message(false) == get_windows_error_message(ERROR_ACCESS_DENIED, false));
}

TEST_CASE("the process: privileges, bitness, memory, keyboard")
{
    // A process runs under WOW64 exactly when it is a 32-bit one on a 64-bit system, which the
    // native system information tells apart from the process's own.
    SYSTEM_INFO native{};
    GetNativeSystemInfo(&native);
    const bool native_64 = native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                           native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64 ||
                           native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
    CHECK(is_wow_64() == (sizeof(void*) == 4 && native_64));
    // The shell's own test of the same group membership must agree.
    CHECK(is_admin() == (IsUserAnAdmin() != FALSE));
    // 3 << 20 is 3145728 bytes. Usage while the block is held must rise by at least that much and
    // drop again after free. The volatile pointer keeps the allocation from being optimised away.
    const size_t before = get_total_memory_usage();
    void* volatile block = std::malloc(3 << 20);
    const size_t during = get_total_memory_usage();
    std::free(block);
    CHECK(during >= before + (3 << 20));
    CHECK(get_total_memory_usage() < during);
    // No modifier key is expected to be held while the tests run.
    CHECK_FALSE(is_ctrl_pressed());
    CHECK_FALSE(is_shift_pressed());
    CHECK_FALSE(is_alt_pressed());
}

TEST_CASE("integer comparator keeps its sign for values far apart")
{
    // INT_MIN minus 1 does not fit an int, so a plain subtraction would lose the sign. The
    // comparator must still order these values.
    int a = INT_MIN, b = 1;
    CHECK(cmp_int_int(&a, &b) < 0);
    CHECK(cmp_int_int(&b, &a) > 0);
    int c = 7, d = 3;
    // For values close together, the result is the plain difference: 7 - 3 = 4.
    CHECK(cmp_int_int(&c, &d) == 4);
    std::vector<int> values = {5, INT_MAX, -3, INT_MIN, 0};
    // The cast picks the const void* overload that qsort takes.
    std::qsort(values.data(), values.size(), sizeof(int), static_cast<int (*)(const void*, const void*)>(cmp_int_int));
    CHECK(values == std::vector<int>{INT_MIN, -3, 0, 5, INT_MAX});
}

// Each case breaks one precondition. A fresh robot per case answers Cancel, so each box is seen on
// its own. The box must carry caption "Error Exit" and the failed expression followed by a
// newline. After Cancel the call returns and must leave the text "abc" unchanged.
TEST_CASE("contract breaches are reported and leave the text alone when the user goes on")
{
    struct Case {
        const char* what;
        std::function<void()> call;
        const wchar_t* expression;
    };
    char text[8] = "abc";
    const Case cases[] = {
        {"delete past the end", [&] { delete_char(text, 4); }, L"(size_t)pos<=strlen(string)"},
        {"delete before the start", [&] { delete_char(text, -1); }, L"pos>=0"},
        {"insert at the end", [&] { insert_char(text, 'x', 3); }, L"(size_t)pos<strlen(string)"},
        {"insert a wide character at the end",
         [&] {
             // The wide case needs its own text, because the shared one is narrow.
             wchar_t wide[8] = L"abc";
             insert_char(wide, L'x', 3);
             CHECK(std::wstring(wide) == L"abc");
         },
         L"(size_t)pos<wcslen(string)"},
        {"back to a space from the end", [&] { CHECK(backskip_till_space(text, 3) == 0); }, L"(size_t)pos<strlen(string)"},
        {"previous word from the end", [&] { find_prev_word(text, 3); }, L"(size_t)pos<strlen(string)"},
        {"null text", [&] { remove_all_spaces(nullptr); }, L"string!=NULL"},
        {"centre into less room", [&] { center_string(text, 2); }, L"str_len<=len"},
        {"empty a null text", [&] { str_set_empty(static_cast<char*>(nullptr)); }, L"str"},
        {"next word past the end", [&] { find_next_word(text, 4); }, L"(size_t)pos<=strlen(string)"},
        {"wrap width 1", [&] { int n = 5; CHECK(cut_chr_string("abc", 1, &n, "", 0) == nullptr); CHECK(n == 0); },
         L"maxlen>1"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        // The robot starts before the call, so it is already waiting when the box appears.
        ui_robot::DialogRobot robot(this_thread(), answer(IDCANCEL));
        c.call();
        const ui_robot::DialogSeen& seen = robot.result();
        INFO(seen.describe());
        CHECK(seen.found);
        CHECK(seen.caption == L"Error Exit");
        CHECK(seen.text.find(std::wstring(L"Assertion failed: ") + c.expression + L"\n") != std::wstring::npos);
        CHECK(std::string(text) == "abc");
    }
}

TEST_CASE("positions that the contract allows raise no report")
{
    ui_robot::Options options = answer(IDCANCEL);
    // No box is expected here, so the robot's wait is cut to 1.5 seconds.
    options.timeout = std::chrono::milliseconds(1500);
    ui_robot::DialogRobot robot(this_thread(), options);
    char text[8] = "ab cd";
    // Position 5 equals strlen, which the contract allows, and there is nothing to delete.
    CHECK(std::string(delete_char(text, 5)) == "ab cd"); // at the end: nothing to remove
    CHECK(find_next_word(text, 5) == 5);
    // Going back from 'd' at index 4 stops at the blank at index 2. The previous word then starts
    // at index 3.
    CHECK(backskip_till_space(text, 4) == 2);
    CHECK(find_prev_word(text, 4) == 3);
    // The character goes in before index 4, giving "ab cxd". Its 6 characters plus the terminator
    // fit in the 8-byte array.
    CHECK(std::string(insert_char(text, 'x', 4)) == "ab cxd");
    const ui_robot::DialogSeen& seen = robot.result();
    INFO(seen.describe());
    CHECK_FALSE(seen.found);
}

TEST_CASE("an assertion with a comment shows it on a line of its own")
{
    ui_robot::DialogRobot robot(this_thread(), answer(IDCANCEL));
    vx_assertfail_comments("size>0", "vx_buff.cpp", 120, "bufor pusty");
    const auto& seen = robot.result();
    INFO(seen.describe());
    CHECK(seen.caption == L"Error Exit");
    // The text begins with a newline, and the comment follows the file and line on a line of its
    // own.
    CHECK(seen.text == L"\nAssertion failed: size>0\nfile vx_buff.cpp, line 120\nbufor pusty\n");
}

TEST_CASE("the fatal box: caption, text, icon, OK and Cancel")
{
    for (const int button : {IDOK, IDCANCEL}) {
        CAPTURE(button);
        ui_robot::DialogRobot robot(this_thread(), answer(button));
        const bool cancelled = print_error_exit(L"Plik %s: %hs (%d)", L"dane.vx", "brak", 7);
        const auto& seen = robot.result();
        INFO(seen.describe());
        // Only Cancel makes the call return true.
        CHECK(cancelled == (button == IDCANCEL));
        CHECK(seen.caption == L"Error Exit");
        CHECK(seen.text == L"Plik dane.vx: brak (7)");
        CHECK(seen.icon == ui_robot::Icon::error);
    }
}

TEST_CASE("message boxes of the library")
{
    {
        ui_robot::DialogRobot robot(this_thread(), answer(IDOK));
        // error_message returns the id of the button pressed.
        CHECK(error_message(L"%d files of %hs", 3, "C:") == IDOK);
        const auto& seen = robot.result();
        CHECK(seen.caption == L"Error Exit");
        CHECK(seen.text == L"3 files of C:");
        CHECK(seen.icon == ui_robot::Icon::error);
    }
    {
        ui_robot::DialogRobot robot(this_thread(), answer(IDOK));
        dispaly_error(L"Nie uda\x0142o si\x0119");
        const auto& seen = robot.result();
        // This box uses a Polish caption instead of "Error Exit".
        CHECK(seen.caption == L"B\x0142\x0105" L"d");
        CHECK(seen.text == L"Nie uda\x0142o si\x0119");
        CHECK(seen.icon == ui_robot::Icon::error);
    }
    {
        ui_robot::DialogRobot robot(this_thread(), answer(IDOK));
        SetLastError(ERROR_FILE_NOT_FOUND);
        show_win_last_error();
        const auto& seen = robot.result();
        CHECK(seen.caption == L"WinError");
        // The box shows the system text for the code set just above, without its number.
        CHECK(seen.text == get_windows_error_message(ERROR_FILE_NOT_FOUND, false).str());
    }
    {
        // The message is bounded by its buffer, not by the caller.
        ui_robot::DialogRobot robot(this_thread(), answer(IDOK));
        const std::wstring long_text(2000, L'w');
        error_message(L"%s", long_text.c_str());
        // The 2000 characters are cut to 511.
        CHECK(robot.result().text == std::wstring(511, L'w'));
    }
}

TEST_CASE("the open-file dialog gives the chosen file, or nothing when cancelled")
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"vx_open_dialog_test.txt";
    std::ofstream(path.c_str()) << "x";
    {
        ui_robot::Options options = answer(IDOK);
        // Before OK is pressed, the robot sets the text of dialog item 0x47C to the full path of
        // the file just written.
        options.before_press = [&](HWND dialog) { ui_robot::set_item_text(dialog, 0x47C, path); };
        ui_robot::DialogRobot robot(this_thread(), options);
        const UnicodeString chosen = get_open_file_name(L"txt");
        INFO(robot.result().describe());
        CHECK(robot.result().found);
        // Both sides are lowercased, since Windows file names ignore case and the dialog may
        // return different case.
        CHECK(chosen.LowerCase() == UnicodeString(path).LowerCase());
    }
    {
        ui_robot::DialogRobot robot(this_thread(), answer(IDCANCEL));
        // Cancel gives an empty name. The dialog must still have appeared, so the empty result
        // does not come from a dialog that never opened.
        CHECK(get_open_file_name(L"txt").IsEmpty());
        CHECK(robot.result().found);
    }
    DeleteFileW(path.c_str());
}

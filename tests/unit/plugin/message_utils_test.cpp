/*
 * Exercises the trace log, secret masking, log rotation and message boxes from MessageUtils. Trace
 * tests open a LogFolder, call ShowDebugInfo, read the raw file bytes back with folder.bytes() and
 * split them at CR LF with crlf_lines. The module keeps a line counter read through
 * LinesWrittenForTesting; tests take differences from a value read beforehand, and the rotation
 * test drives that counter to its next multiple of 100. The clock hook from SetClockForTesting is
 * set to a fixed time and reset to nullptr afterwards so later traces use the real clock.
 */
#include "message_utils.h"

#include "log_folder.h"
#include "ui_robot.h"
#include "vcl/SysUtils.h"

#include <doctest/doctest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace MessageUtils;
using test_support::LogFolder;

namespace {

// A fixed clock at 09:05:03.007, so every expected timestamp is known; the single millisecond
// shows up as 007, padded to three digits.
vcl::TDateTime fixed_time() { return vcl::EncodeTime(9, 5, 3, 7); }

// Splits file bytes into lines at each CR LF, without the separators. Every line must end in CR
// LF: a trailing fragment without one fails the REQUIRE, which also catches a line torn by
// concurrent writers. Empty input gives no lines.
std::vector<std::string> crlf_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        REQUIRE(end != std::string::npos);
        lines.push_back(bytes.substr(start, end - start));
        // Skip the two separator bytes; for "ab\r\ncd\r\n" end is 2, start becomes 4, end 6, start
        // 8, and the loop stops.
        start = end + 2;
    }
    return lines;
}

} // namespace

TEST_CASE("a trace line carries the time of day and the trimmed text, as UTF-8 with CR LF")
{
    LogFolder folder;
    SetClockForTesting(fixed_time);
    // The trailing spaces of the text are dropped in the written line, and the category appears in
    // brackets after the level.
    ShowDebugInfo(L"Auth", L"ok  ");
    ShowDebugInfo(L"Progress", L"\x017B\x00F3\x0142w \x0107");
    SetClockForTesting(nullptr);
    // The text is stored as UTF-8: each non-ASCII UTF-16 character of the second call becomes two
    // bytes here.
    CHECK(folder.bytes() == "[09:05:03.007] [DEBUG][Auth] ok\r\n"
                            "[09:05:03.007] [DEBUG][Progress] \xC5\xBB\xC3\xB3\xC5\x82w \xC4\x87\r\n");
}

TEST_CASE("secrets are masked to their last four characters")
{
    // Each character but the last four becomes an asterisk, so the length is kept: 36 characters
    // give 32 asterisks plus four. Four or fewer characters are masked entirely, and empty input
    // stays empty.
    CHECK(MaskSecret(L"B82E4D17-95CA-4F03-8E6B-2D7A19C3F540") == L"********************************F540");
    CHECK(MaskSecret(L"12345") == L"*2345");
    CHECK(MaskSecret(L"1234") == L"****");
    CHECK(MaskSecret(L"").IsEmpty());
}

TEST_CASE("threads tracing at once write whole lines, each counted once")
{
    LogFolder folder;
    const std::uint32_t before = LinesWrittenForTesting();
    std::vector<std::thread> threads;
    // Six threads of 40 lines give 240 lines; an interleaved line would break the CR LF split or
    // the prefix check below.
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 40; ++i)
                ShowDebugInfo(L"T" + vcl::IntToStr(t), L"line " + vcl::IntToStr(i) + L" of thread " + vcl::IntToStr(t));
        });
    for (auto& thread : threads)
        thread.join();
    const auto lines = crlf_lines(folder.bytes());
    CHECK(lines.size() == 240);
    for (const auto& line : lines)
        CHECK(line.find("] [DEBUG][T") == 13);
    CHECK(LinesWrittenForTesting() - before == 240);
}

TEST_CASE("a log that cannot be opened loses only that line")
{
    LogFolder folder;
    ShowDebugInfo(L"A", L"first");
    const std::uint32_t before = LinesWrittenForTesting();
    // Share mode 0 keeps any other open of the log from succeeding while this handle lives, so the
    // next trace cannot open the file.
    HANDLE locked = CreateFileW(folder.log.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(locked != INVALID_HANDLE_VALUE);
    ShowDebugInfo(L"A", L"lost");
    CloseHandle(locked);
    // The line that could not be written is not counted.
    CHECK(LinesWrittenForTesting() == before);
    ShowDebugInfo(L"A", L"third");
    const auto lines = crlf_lines(folder.bytes());
    // Only the first and third lines are there; the lost one is not written later.
    REQUIRE(lines.size() == 2);
    CHECK(lines[1].find("third") != std::string::npos);
}

namespace {

// A log of `size` bytes made of numbered lines, some with Polish letters.
std::string make_log(size_t size)
{
    std::string log;
    // Lines are appended until the size is reached or passed; lines whose index is a multiple of 3
    // are plain ASCII, the rest end with multi-byte UTF-8 letters.
    for (int i = 0; log.size() < size; ++i)
        log += "[00:00:00.000] [DEBUG][R] line " + std::to_string(i) + (i % 3 ? " \xC5\xBB\xC3\xB3\xC5\x82w" : "") + "\r\n";
    // Cutting to size - 2 and appending CR LF gives exactly size bytes ending in a line break; the
    // last line may be cut mid-text, and size must be at least 2.
    log.resize(size - 2);
    log += "\r\n";
    return log;
}

void write_file(const std::wstring& path, const std::string& bytes)
{
    // Binary mode writes the CR LF pairs unchanged.
    std::ofstream out(path.c_str(), std::ios::binary);
    out << bytes;
}

} // namespace

TEST_CASE("rotation keeps the last 500 lines of a log over 1 MiB, byte for byte")
{
    LogFolder folder;
    // 1048576 bytes is exactly 1 MiB: a log at the limit is left untouched.
    SUBCASE("exactly 1 MiB stays")
    {
        const std::string log = make_log(1048576);
        write_file(folder.log, log);
        RotateLogFileIfNeeded(folder.log.c_str());
        CHECK(folder.bytes() == log);
    }
    SUBCASE("one byte more is cut")
    {
        const std::string log = make_log(1048577);
        write_file(folder.log, log);
        RotateLogFileIfNeeded(folder.log.c_str());
        const auto before = crlf_lines(log);
        const auto after = crlf_lines(folder.bytes());
        REQUIRE(after.size() == 500);
        // The 500 kept lines equal the last 500 of the original byte for byte, multi-byte letters
        // included.
        CHECK(std::equal(after.begin(), after.end(), before.end() - 500));
    }
    SUBCASE("a missing log is left missing")
    {
        RotateLogFileIfNeeded(folder.log.c_str());
        // Rotation does not create a log when none exists.
        CHECK(GetFileAttributesW(folder.log.c_str()) == INVALID_FILE_ATTRIBUTES);
    }
}

TEST_CASE("the size is checked at every hundredth line written, and only then")
{
    LogFolder folder;
    // Start 1000 bytes over the limit, so only the moment of the size check decides whether the
    // log is cut.
    write_file(folder.log, make_log(1048577 + 1000));
    // Run up to one line before the next multiple of 100: the log keeps growing.
    while ((LinesWrittenForTesting() + 1) % 100 != 0)
        ShowDebugInfo(L"R", L"filler");
    // No filler line brought the counter to a multiple of 100, so no rotation ran and more than
    // 500 lines remain.
    CHECK(crlf_lines(folder.bytes()).size() > 500);
    ShowDebugInfo(L"R", L"the hundredth");
    const auto lines = crlf_lines(folder.bytes());
    // The line that brings the counter to a multiple of 100 triggers the check; it is written
    // before the cut, since it survives as the last kept line.
    CHECK(lines.size() == 500);
    CHECK(lines.back().find("the hundredth") != std::string::npos);
}

TEST_CASE("message boxes show their caption, text, and icon")
{
    struct Case {
        const char* name;
        std::function<void()> show;
        ui_robot::Icon icon;
    };
    // A plain static window serves as owner for the two modal variants.
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    const Case cases[] = {
        {"ShowError", [] { ShowError(L"B\x0142\x0105" L"d", L"Nie uda\x0142o si\x0119"); }, ui_robot::Icon::error},
        {"ShowInfo", [] { ShowInfo(L"B\x0142\x0105" L"d", L"Nie uda\x0142o si\x0119"); }, ui_robot::Icon::information},
        {"ShowInfoModal", [owner] { ShowInfoModal(owner, L"B\x0142\x0105" L"d", L"Nie uda\x0142o si\x0119"); },
         ui_robot::Icon::information},
        {"ShowInfoModalNonTopmost", [owner] { ShowInfoModalNonTopmost(owner, L"B\x0142\x0105" L"d", L"Nie uda\x0142o si\x0119"); },
         ui_robot::Icon::information},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        // Set up before each call so it can find the box that call opens on this thread and answer
        // it with IDOK, waiting at most 10 seconds.
        ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), {IDOK, std::chrono::seconds(10), {}});
        c.show();
        const auto& seen = robot.result();
        // found stays false if no box appeared within the time limit.
        REQUIRE(seen.found);
        CHECK(seen.caption == L"B\x0142\x0105" L"d");
        CHECK(seen.text == L"Nie uda\x0142o si\x0119");
        CHECK(seen.icon == c.icon);
    }
    DestroyWindow(owner);
}

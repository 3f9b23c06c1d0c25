/*
 * Implements the message boxes and the debug trace. Each box is shown modally and then echoed to
 * the debugger output. Each trace goes to the debugger output and is appended as a UTF-8 line to a
 * log in the temporary folder. One process-wide mutex serialises the appends and guards the count
 * of written lines. Every 100th written line triggers a size check; above 1 MiB, the log is
 * rewritten to its last 500 lines through a temporary file.
 */
#include "message_utils.h"

#include "vcl/IOUtils.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace MessageUtils {

namespace {

constexpr const wchar_t* logFileName = L"orvanta_debug.log";
constexpr int rotationPeriod = 100;
constexpr long long rotationThreshold = 1024 * 1024;
constexpr size_t keptLines = 500;

// Atomic so that tests can swap the clock while other threads are tracing; null means the real
// clock is used.
std::atomic<vcl::TDateTime (*)()> clock{nullptr};

vcl::TDateTime now()
{
    auto fixed = clock.load();
    return fixed ? fixed() : vcl::Now();
}

void echo(const UnicodeString& caption, const UnicodeString& text)
{
    OutputDebugStringW((L"[" + caption + L"] " + text).c_str());
}

void show_box(HWND owner, const UnicodeString& caption, const UnicodeString& text, UINT flags)
{
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | flags);
    echo(caption, text);
}

// The lock of the log file and the count of lines written by this process. Both come into being
// at the first trace (a function-local static is initialised once, whichever thread comes
// first, while the others wait) and live until the process ends.
struct LogState {
    std::mutex lock;
    std::uint32_t lines = 0;
};

LogState& log_state()
{
    static LogState* state = new LogState; // never freed: traces may come during shutdown
    return *state;
}

bool append_to_file(const UnicodeString& path, const std::string& bytes)
{
    // OPEN_ALWAYS creates a missing file, and the pointer then moves to the end so each call
    // appends. FILE_SHARE_READ lets others read the file meanwhile.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    // A short write counts as a failure, so the caller neither counts the line nor rotates the
    // log.
    const bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}

bool read_file(const UnicodeString& path, std::string& bytes, long long& size)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER length{};
    bool ok = GetFileSizeEx(file, &length);
    size = length.QuadPart;
    // The bytes are read only when the file is over the threshold, the one case in which rotation
    // needs them. size is set either way, so the caller can tell which case it got.
    if (ok && size > rotationThreshold) {
        bytes.resize(size_t(size));
        DWORD read = 0;
        ok = ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) && read == bytes.size();
    }
    CloseHandle(file);
    return ok;
}

} // namespace

void ShowError(const UnicodeString& caption, const UnicodeString& text) { show_box(nullptr, caption, text, MB_ICONERROR); }

void ShowInfo(const UnicodeString& caption, const UnicodeString& text)
{
    show_box(nullptr, caption, text, MB_ICONINFORMATION);
}

void ShowInfoModal(HWND owner, const UnicodeString& caption, const UnicodeString& text)
{
    show_box(owner, caption, text, MB_TOPMOST | MB_ICONINFORMATION);
}

void ShowInfoModalNonTopmost(HWND owner, const UnicodeString& caption, const UnicodeString& text)
{
    show_box(owner, caption, text, MB_ICONINFORMATION);
}

UnicodeString MaskSecret(const UnicodeString& secret)
{
    // For example, "abcdefgh" keeps 4 characters and gives "****efgh", while "abcd" keeps 0 and
    // gives "****". SubString is 1-based, so Length - visible + 1 is the first kept character.
    const int visible = secret.Length() > 4 ? 4 : 0;
    return UnicodeString(std::wstring(size_t(secret.Length() - visible), L'*')) +
           secret.SubString(secret.Length() - visible + 1, visible);
}

UnicodeString LogLine(vcl::TDateTime time, const UnicodeString& traceText)
{
    return L"[" + vcl::FormatDateTime(L"hh:nn:ss.zzz", time) + L"] " + traceText.Trim() + L"\r\n";
}

void SetClockForTesting(vcl::TDateTime (*fixedClock)()) { clock = fixedClock; }

std::uint32_t LinesWrittenForTesting()
{
    LogState& state = log_state();
    std::lock_guard guard(state.lock);
    return state.lines;
}

void ShowDebugInfo(const UnicodeString& category, const UnicodeString& message)
{
    const UnicodeString trace = L"[DEBUG][" + category + L"] " + message + L"\n";
    OutputDebugStringW(trace.c_str());
    try {
        LogState& state = log_state();
        std::lock_guard guard(state.lock);
        const UnicodeString path = vcl::TPath::Combine(vcl::TPath::GetTempPath(), logFileName);
        if (!append_to_file(path, vcl::UTF8String(LogLine(now(), trace)).str()))
            return;
        // Only this process's successful appends are counted. With a period of 100, the size is
        // checked after the 100th line, the 200th, and so on.
        if (++state.lines % rotationPeriod == 0)
            RotateLogFileIfNeeded(path);
    } catch (...) {
        // The trace must never disturb the caller: the debugger output above still has the line.
    }
}

void RotateLogFileIfNeeded(const UnicodeString& path)
{
    try {
        std::string bytes;
        long long size = 0;
        if (!read_file(path, bytes, size) || size <= rotationThreshold)
            return;
        // The log is UTF-8: it is cut at line ends as bytes, so no character changes on the way.
        std::vector<std::string> lines;
        size_t start = 0;
        // Splits the bytes at each LF and drops a CR that precedes it. A final LF ends the loop
        // without adding an empty line, because start then equals the size.
        while (start < bytes.size()) {
            size_t end = bytes.find('\n', start);
            if (end == std::string::npos)
                end = bytes.size();
            std::string line = bytes.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(std::move(line));
            start = end + 1;
        }
        const size_t first = lines.size() > keptLines ? lines.size() - keptLines : 0;
        std::string kept;
        for (size_t i = first; i < lines.size(); ++i)
            kept += lines[i] + "\r\n";
        // Written beside the log and moved over it: a failure leaves the log as it was.
        const UnicodeString temporary = path + L".rotating";
        // Clears any leftover file first, because append_to_file would otherwise add to it.
        DeleteFileW(temporary.c_str());
        if (!append_to_file(temporary, kept) ||
            !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            DeleteFileW(temporary.c_str());
        }
    } catch (...) {
    }
}

} // namespace MessageUtils

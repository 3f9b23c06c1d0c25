// Shared by the progress window and progress thread tests: a log folder of the test's own, the
// trace lines of the log, bounded waits, the progress window of this process, and pictures of a
// window saved beside the test programs.
#pragma once

#include "vcl/Forms.h"
#include "vcl/Graphics.h"

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

namespace progress_test {

// The log is written into a folder of the test's own: the temporary folder is taken from TMP,
// which is given back as it was afterwards.
struct LogFolder {
    std::wstring folder;
    std::wstring log;
    std::wstring previousTmp;
    explicit LogFolder(const wchar_t* name)
    {
        wchar_t value[MAX_PATH];
        const DWORD length = GetEnvironmentVariableW(L"TMP", value, MAX_PATH);
        previousTmp = length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
        GetTempPathW(MAX_PATH, value);
        folder = std::wstring(value) + name + L"-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder.c_str(), nullptr);
        SetEnvironmentVariableW(L"TMP", folder.c_str());
        log = folder + L"\\orvanta_debug.log";
        DeleteFileW(log.c_str());
    }
    ~LogFolder()
    {
        DeleteFileW(log.c_str());
        RemoveDirectoryW(folder.c_str());
        SetEnvironmentVariableW(L"TMP", previousTmp.empty() ? nullptr : previousTmp.c_str());
    }
    // The log's lines (UTF-8, without their CR LF).
    std::vector<std::string> lines() const
    {
        std::ifstream in(log.c_str(), std::ios::binary);
        std::vector<std::string> result;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            result.push_back(line);
        }
        return result;
    }
    // The lines that contain `text`.
    std::vector<std::string> lines_with(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const auto& line : lines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }
};

// Handles this thread's messages until `done` answers true or `milliseconds` have passed.
inline bool wait_until(const std::function<bool()>& done, unsigned milliseconds = 5000)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!done()) {
        vcl::Application->ProcessMessages();
        if (GetTickCount64() >= end)
            return done();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

inline void wait_for(unsigned milliseconds)
{
    wait_until([] { return false; }, milliseconds);
}

inline std::wstring class_of(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

inline std::wstring text_of(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

inline BOOL CALLBACK collect_progress_window(HWND window, LPARAM param)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && class_of(window) == L"TformProgressDialog")
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

// The progress windows of this process that exist now (shown or not).
inline std::vector<HWND> progress_windows()
{
    std::vector<HWND> found;
    EnumWindows(collect_progress_window, LPARAM(&found));
    return found;
}

struct ChildSearch {
    const wchar_t* name;
    HWND found;
};

inline BOOL CALLBACK find_child_of_class(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<ChildSearch*>(param);
    if (class_of(window) == search->name) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The first descendant window of `parent` of the class.
inline HWND child_of_class(HWND parent, const wchar_t* className)
{
    ChildSearch search{className, nullptr};
    EnumChildWindows(parent, find_child_of_class, LPARAM(&search));
    return search.found;
}

// Copies what the window shows into a BMP file beside the test programs (in the build tree);
// answers how many different colours the picture has (a window that was never painted has one).
inline size_t save_window_picture(HWND window, const std::wstring& name)
{
    RECT bounds{};
    GetWindowRect(window, &bounds);
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0)
        return 0;
    vcl::TBitmap picture(width, height);
    HDC source = GetWindowDC(window);
    BitBlt(picture.Canvas()->Handle(), 0, 0, width, height, source, 0, 0, SRCCOPY);
    ReleaseDC(window, source);
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring folder(program);
    folder.resize(folder.find_last_of(L'\\') + 1);
    folder += L"screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    picture.SaveToFile((folder + L"\\" + name).c_str());
    std::set<std::uint32_t> colours;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = picture.ScanLine(y);
        for (int x = 0; x < width; ++x)
            colours.insert(row[x] & 0xFFFFFF);
    }
    return colours.size();
}

} // namespace progress_test

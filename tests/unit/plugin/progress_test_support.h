// Shared by the progress window and progress thread tests: the progress window of this process,
// its controls, and pictures of a window saved beside the test programs.
#pragma once

#include "log_folder.h"
#include "ui_wait.h"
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

using test_support::LogFolder;
using ui_test::pump_until;
using ui_test::pump_for;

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
        const auto* row = static_cast<const std::uint32_t*>(picture.ScanLine(y));
        for (int x = 0; x < width; ++x)
            colours.insert(row[x] & 0xFFFFFF);
    }
    return colours.size();
}

} // namespace progress_test

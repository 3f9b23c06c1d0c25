// The robot's pictures: what a window shows on the screen, copied from the screen into a bitmap
// and saved as PNG by the window library's TPngImage.
#include "ui_robot.h"

#include "vcl/PngImage.h"

namespace ui_robot {

namespace {

// The window as the screen shows it, in bitmap.
bool capture(HWND window, vcl::TBitmap& bitmap)
{
    RECT bounds{};
    if (!GetWindowRect(window, &bounds))
        return false;
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0)
        return false;
    // The window on top, drawn, before the screen is read.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Under Wine a window draws into a surface that reaches the screen only when its thread is idle,
    // at most every 50 ms, or the screen still shows what the window was before. Looking for
    // messages (leaving them queued) a few times, apart, lets this thread's own windows get there;
    // another thread's window gets the same time to.
    for (int i = 0; i < 3; ++i) {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        Sleep(60);
    }
    bitmap.SetSize(width, height);
    HDC screen = GetDC(nullptr);
    const bool ok =
        BitBlt(bitmap.Canvas()->Handle(), 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY) != FALSE;
    ReleaseDC(nullptr, screen);
    return ok;
}

} // namespace

bool save_screenshot(HWND window, const std::wstring& path)
{
    vcl::TBitmap bitmap;
    if (!capture(window, bitmap))
        return false;
    try {
        vcl::TPngImage png;
        png.Assign(&bitmap);
        png.SaveToFile(path);
        return true;
    } catch (const vcl::Exception&) {
        return false;
    }
}

std::wstring screenshot_folder()
{
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder = exe;
    folder.resize(folder.find_last_of(L'\\') + 1);
    folder += L"screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\";
}

} // namespace ui_robot

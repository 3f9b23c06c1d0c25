// What the panel tests share: colours as a DIB holds them and a click by real input.
#pragma once

#include "ui_wait.h"
#include "window_pixels.h"

#include "vcl/Controls.h"
#include "vcl/Forms.h"

#include <windows.h>

namespace panel_test {

// 0x00RRGGBB of a colour (system colours resolved).
inline unsigned rgb(vcl::TColor color)
{
    const COLORREF c = COLORREF(vcl::ColorToRGB(color)) & 0xFFFFFF;
    return (unsigned(GetRValue(c)) << 16) | (unsigned(GetGValue(c)) << 8) | GetBValue(c);
}

// A left click at a client point of the control, injected as the mouse would make it; the
// caller pumps the messages. False when the cursor could not be put there.
inline bool click(vcl::TWinControl* control, int x, int y)
{
    POINT screen{x, y};
    ClientToScreen(control->Handle(), &screen);
    if (!SetCursorPos(screen.x, screen.y))
        return false;
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return SendInput(2, input, sizeof(INPUT)) == 2;
}

} // namespace panel_test

// The grid hook of the editor controls, as seen from a control that serves no grid.
#include "vx_grid_capability.h"

#include <windows.h>

bool VX_grid_capability::BeepOnEnter = false;

bool VX_grid_capability::key_down(unsigned short& pressed, vcl::TShiftState state)
{
    if (!grid)
        return false;
    switch (pressed) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_UP:
    case VK_DOWN:
        key = pressed;
        shift = state;
        return true;
    default:
        key = 0;
        return false;
    }
}

bool VX_grid_capability::key_press(wchar_t& ch)
{
    if (grid && ch == L'\r') {
        ch = 0;
        if (BeepOnEnter)
            MessageBeep(MB_OK);
    }
    return false;
}

void VX_grid_capability::do_exit()
{
    if (!grid)
        return;
    key = 0;
}

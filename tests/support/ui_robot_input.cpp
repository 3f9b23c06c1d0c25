/*
 * Plays real mouse input and reads pop-up menus. Screen pixels become SendInput's absolute
 * coordinates, and each call injects one event that also moves the pointer, so a click is move,
 * down, up. Menu items are read from the menu handle that the "#32768" window gives back, and a
 * menu is closed with a posted Esc.
 */
#include "ui_robot.h"

#include <algorithm>

namespace ui_robot {

namespace {

// SendInput's absolute coordinates run 0..65535 over the primary screen.
INPUT mouse_input(POINT screen, DWORD flags)
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Rounds to the nearest unit: width 1920 gives divisor 1919, so x=1919 maps to 65535 and x=0
    // to 0. std::max guards against a one-pixel screen.
    input.mi.dx = LONG((screen.x * 65535LL + (width - 1) / 2) / std::max(1, width - 1));
    input.mi.dy = LONG((screen.y * 65535LL + (height - 1) / 2) / std::max(1, height - 1));
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    return input;
}

bool send(POINT screen, DWORD flags)
{
    INPUT input = mouse_input(screen, flags);
    // True only when the single event was inserted.
    return SendInput(1, &input, sizeof input) == 1;
}

} // namespace

bool move_mouse(POINT screen) { return send(screen, 0); }
bool mouse_down(POINT screen) { return send(screen, MOUSEEVENTF_LEFTDOWN); }
bool mouse_up(POINT screen) { return send(screen, MOUSEEVENTF_LEFTUP); }
// Short-circuits: if the move fails, no button event is sent.
bool click_at(POINT screen) { return move_mouse(screen) && mouse_down(screen) && mouse_up(screen); }
bool right_mouse_down(POINT screen) { return send(screen, MOUSEEVENTF_RIGHTDOWN); }
bool right_mouse_up(POINT screen) { return send(screen, MOUSEEVENTF_RIGHTUP); }

std::vector<MenuItemSeen> popup_menu_items(HWND menu_window)
{
    std::vector<MenuItemSeen> items;
    auto menu = HMENU(SendMessageW(menu_window, MN_GETHMENU, 0, 0));
    if (!menu)
        return items;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        // 255 leaves room for the terminator in the 256-character buffer; longer captions are cut.
        info.cch = 255;
        if (!GetMenuItemInfoW(menu, UINT(i), TRUE, &info))
            continue;
        MenuItemSeen seen;
        seen.separator = (info.fType & MFT_SEPARATOR) != 0;
        std::wstring caption = text;
        // "Copy\tCtrl+C" gives "Copy"; without a tab, npos keeps the whole caption.
        seen.text = caption.substr(0, caption.find(L'\t'));
        seen.enabled = (info.fState & (MFS_DISABLED | MFS_GRAYED)) == 0;
        seen.checked = (info.fState & MFS_CHECKED) != 0;
        seen.is_default = (info.fState & MFS_DEFAULT) != 0;
        items.push_back(seen);
    }
    return items;
}

void close_popup_menu(HWND menu_window)
{
    // The menu's own loop reads the keys posted to it, as for menus shown by TrackPopupMenu.
    PostMessageW(menu_window, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(menu_window, WM_KEYUP, VK_ESCAPE, LPARAM(0xC0000001));
}

} // namespace ui_robot

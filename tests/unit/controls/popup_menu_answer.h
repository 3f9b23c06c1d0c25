// The robot's answer to a pop-up menu (a "#32768" window) in the controls' tests: it records the
// items and where the menu opened, then closes it or presses keys in it.
#pragma once

#include "ui_robot.h"

#include <atomic>
#include <chrono>
#include <string>
#include <vector>
#include <windows.h>

namespace menu_test {

// What the robot saw of the menu: its items and where it opened.
struct MenuSeen {
    std::vector<ui_robot::MenuItemSeen> items;
    RECT rect{};
    std::atomic<bool> recorded{false};
};

// No keys: the menu is closed choosing nothing. A picture of it goes to `screenshot` when given.
inline ui_robot::Options menu_answer(MenuSeen& seen, std::vector<WPARAM> keys, std::chrono::milliseconds timeout,
                                     std::wstring screenshot = {})
{
    ui_robot::Options options;
    options.window_class = L"#32768";
    options.press = false;
    options.timeout = timeout;
    options.screenshot_path = std::move(screenshot);
    options.before_press = [&seen, keys](HWND window) {
        seen.items = ui_robot::popup_menu_items(window);
        GetWindowRect(window, &seen.rect);
        seen.recorded = true;
        if (keys.empty()) {
            ui_robot::close_popup_menu(window);
            return;
        }
        for (WPARAM key : keys) {
            PostMessageW(window, WM_KEYDOWN, key, 1);
            PostMessageW(window, WM_KEYUP, key, LPARAM(0xC0000001));
        }
    };
    return options;
}

} // namespace menu_test

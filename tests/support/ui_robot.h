// The UI robot of the tests: a thread that waits (bounded) for a new top-level window (a dialog,
// class "#32770", unless asked otherwise) of a given process or thread, records what it shows
// (class, caption, texts, icon, buttons, edits), can type into it and save a picture of it, and
// answers it by pressing a button by id or by caption. A window that the test did not expect is
// closed and reported. Windows are never faked in tests: the robot plays the user.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace ui_robot {

// The standard icon of a message box, recognised by comparing the dialog's icon with the
// system's own. Icon handles belong to their process under Wine, so the icon of another process's
// dialog cannot be told: it is `unknown` (the text and caption can).
enum class Icon { none, error, warning, information, question, other, unknown };

const char* icon_name(Icon icon);

// A child window of a dialog: a button, an edit, a static text ...
struct ControlSeen {
    HWND window = nullptr;
    int id = 0;
    std::wstring class_name;
    std::wstring text;
};

struct DialogSeen {
    bool found = false;    // false when no dialog came within the time allowed
    HWND window = nullptr; // gone once answered
    std::wstring window_class;
    std::wstring caption;
    std::wstring text;     // the message: the STATIC child with id 0xFFFF
    Icon icon = Icon::none;
    std::vector<std::wstring> statics; // every non-empty static text, in window order
    std::vector<ControlSeen> buttons;  // push buttons, check boxes, radio buttons
    std::vector<ControlSeen> edits;    // edits (a combo box's edit included)
    std::vector<ControlSeen> grids;    // grids: windows whose class name ends in "grid"
    // The window did not pass Options::expect: it was closed (IDCANCEL) and nothing was pressed.
    bool unexpected = false;
    // The button or caption asked for was not there: nothing was pressed, the window was closed.
    bool press_failed = false;
    // Where the picture of the window went (empty when none was asked for or it failed).
    std::wstring screenshot;
    // Whether a box is topmost cannot be seen here: Wine's message box drops MB_TOPMOST from
    // the window's style, so the robot does not report it.
    // Everything seen, for diagnostics, as UTF-8.
    std::string describe() const;
};

// Whose dialogs to watch: a process (every thread of it) or one thread.
struct Target {
    DWORD process_id = 0;
    DWORD thread_id = 0;
    static Target process(DWORD id) { return {id, 0}; }
    static Target thread(DWORD id) { return {0, id}; }
};

struct Options {
    Options() = default;
    Options(int button_, std::chrono::milliseconds timeout_, std::function<void(HWND dialog)> before_press_ = {})
        : button(button_), timeout(timeout_), before_press(std::move(before_press_))
    {
    }

    // The button to press (IDOK, IDCANCEL, IDYES ...).
    int button = IDOK;
    // How long to wait for the dialog to appear.
    std::chrono::milliseconds timeout = std::chrono::seconds(20);
    // Runs on the dialog before the button is pressed (to fill an edit, for instance).
    std::function<void(HWND dialog)> before_press;
    // Press the button with this caption ("&" ignored, case ignored) instead of `button`.
    std::wstring press_caption;
    // The class of window to wait for; empty: any visible top-level window.
    std::wstring window_class = L"#32770";
    // What the test expects; a window that does not pass is closed and marked unexpected.
    std::function<bool(const DialogSeen&)> expect;
    // A picture of the window is saved here (PNG) before anything is pressed.
    std::wstring screenshot_path;
    // False: the robot presses nothing (before_press answers the window, with keys say).
    bool press = true;
};

// Starts watching at construction: dialogs that already exist then are not "new".
class DialogRobot {
public:
    DialogRobot(Target target, Options options);
    ~DialogRobot();
    DialogRobot(const DialogRobot&) = delete;
    DialogRobot& operator=(const DialogRobot&) = delete;

    // Waits for the robot to finish (found, answered, or timed out) and returns what it saw.
    const DialogSeen& result();

private:
    void run();

    Target target_;
    Options options_;
    std::vector<HWND> existing_;
    DialogSeen seen_;
    std::thread thread_;
};

// Helpers for before_press.
std::wstring item_text(HWND dialog, int id);
void set_item_text(HWND dialog, int id, const std::wstring& text);
// Every child window of a window, at any depth, in window order.
std::vector<ControlSeen> child_controls(HWND window);
// The first child at any depth with this id (a dialog's template child included).
HWND find_item(HWND window, int id);
// The button child (any depth) whose caption is `caption`, "&" and case ignored.
HWND find_button(HWND window, const std::wstring& caption);
// Presses a button as a click would: its parent gets BN_CLICKED (posted). False when missing.
bool press_button(HWND button);
bool press_button(HWND window, int id);
bool press_button(HWND window, const std::wstring& caption);
// Types text into an edit as the keyboard would (one posted WM_CHAR per character).
void type_text(HWND edit, const std::wstring& text);
// A grid: a window whose class name ends in "grid" (any case).
bool is_grid(const ControlSeen& control);
// Moves a grid's current row as the arrow keys would: `rows` down (up when negative), one posted
// key each; a grid stops at its first and last row as it does for the keyboard.
void move_grid_row(HWND grid, int rows);
// Saves what the window shows on the screen as a PNG file; false when that failed.
bool save_screenshot(HWND window, const std::wstring& path);
// The folder "screenshots" beside the test program (made when missing), with a closing backslash:
// where tests leave pictures for a person to look at.
std::wstring screenshot_folder();
// The UTF-8 form of a text (for test messages).
std::string utf8(const std::wstring& text);

// ---- Real input and pop-up menus -------------------------------------------------------------
// The mouse as the user moves it: input injected into the system's queue (SendInput), so the
// windows see the same messages, captures, hovers and menu tracking as for a real mouse. A point
// is in screen coordinates. The caller pumps its messages afterwards (ui_test::pump_until).
bool move_mouse(POINT screen);
bool mouse_down(POINT screen);
bool mouse_up(POINT screen);
bool click_at(POINT screen);
// The right button, for context menus.
bool right_mouse_down(POINT screen);
bool right_mouse_up(POINT screen);

// One item of a shown pop-up menu (a window of class "#32768").
struct MenuItemSeen {
    std::wstring text; // without the accelerator's tab part; empty for a separator
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    bool is_default = false;
};
// The items of the menu that a "#32768" window shows, in order (empty when it shows none).
std::vector<MenuItemSeen> popup_menu_items(HWND menu_window);
// Closes the shown menu (no submenu open) as Esc would, choosing nothing.
void close_popup_menu(HWND menu_window);

} // namespace ui_robot

// The UI robot of the tests: a thread that waits (bounded) for a new top-level dialog window
// (class "#32770") of a given process or thread, records what it shows and answers it by pressing
// a button. Windows are never faked in tests: the robot plays the user.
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

struct DialogSeen {
    bool found = false;    // false when no dialog came within the time allowed
    HWND window = nullptr; // gone once answered
    std::wstring caption;
    std::wstring text;     // the message: the STATIC child with id 0xFFFF
    Icon icon = Icon::none;
    // Whether a box is topmost cannot be seen here: Wine's message box drops MB_TOPMOST from
    // the window's style, so the robot does not report it.
    // The caption and the text for diagnostics, as UTF-8.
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
    // The button to press (IDOK, IDCANCEL, IDYES ...).
    int button = IDOK;
    // How long to wait for the dialog to appear.
    std::chrono::milliseconds timeout = std::chrono::seconds(20);
    // Runs on the dialog before the button is pressed (to fill an edit, for instance).
    std::function<void(HWND dialog)> before_press;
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

} // namespace ui_robot

#include "dialog_watcher.h"

#include "text_encoding.h"
#include "ui_robot.h"
#include "window_query.h"

#include <cstdio>
#include <algorithm>
#include <cwctype>
#include <vector>

namespace {

constexpr DWORD pollMilliseconds = 50;
// A new window is read once it has had time to fill its texts.
constexpr DWORD settleMilliseconds = 200;
// How long a pressed dialog may take to close.
constexpr DWORD closeMilliseconds = 5000;

// The windows belong to the user-interface thread: their texts are asked for with a bound, so that
// the watcher never waits on a thread that is itself waiting (for the watcher, say, at its end).
constexpr unsigned answerMilliseconds = 2000;

std::wstring window_text(HWND window) { return ::window_text(window, answerMilliseconds); }

struct Child {
    HWND window;
    std::wstring class_name;
    std::wstring text;
};

// Enumeration callbacks are standard-call functions (the 32-bit build): no lambdas.
BOOL CALLBACK add_child(HWND child, LPARAM list)
{
    reinterpret_cast<std::vector<Child>*>(list)->push_back({child, class_of(child), window_text(child)});
    return TRUE;
}

std::vector<Child> children_of(HWND window)
{
    std::vector<Child> children;
    EnumChildWindows(window, add_child, reinterpret_cast<LPARAM>(&children));
    return children;
}

struct Search {
    HWND main_window;
    std::vector<HWND> found;
};

BOOL CALLBACK add_top_level(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    const std::wstring name = class_of(window);
    if (window != search->main_window && IsWindowVisible(window) && !(GetWindowLongW(window, GWL_STYLE) & WS_CHILD) &&
        name != L"#32768" && name != L"tooltips_class32")
        search->found.push_back(window);
    return TRUE;
}

bool is_button(const Child& child) { return is_push_button(child.window); }

// A caption as part of a file name: letters and digits, the rest as "-".
std::wstring file_name_part(const std::wstring& caption)
{
    std::wstring part;
    for (wchar_t c : caption)
        part += std::iswalnum(c) ? c : L'-';
    return part.empty() ? L"window" : part.substr(0, 40);
}

void press(HWND button)
{
    PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Moves the dialog's first grid `rows` rows down as the Down key would; false without a grid. The
// keys are posted like the press that follows them, so the dialog's thread takes them first.
bool move_grid_down(HWND dialog, int rows)
{
    for (const ui_robot::ControlSeen& control : ui_robot::child_controls(dialog))
        if (ui_robot::is_grid(control)) {
            ui_robot::move_grid_row(control.window, rows);
            Sleep(settleMilliseconds);
            return true;
        }
    return false;
}

} // namespace

std::wstring answer_button(const std::wstring& answer, int& rows_down)
{
    const size_t down = answer.rfind(L" down ");
    rows_down = down == std::wstring::npos ? 0 : _wtoi(answer.c_str() + down + 6);
    return answer.substr(0, down);
}

DialogWatcher::DialogWatcher(DWORD ui_thread, HWND main_window) : ui_thread_(ui_thread), main_window_(main_window)
{
    thread_ = std::thread([this] { run(); });
}

DialogWatcher::~DialogWatcher()
{
    stop_ = true;
    // The watcher may be asking a window of this thread for its text: answer until it has ended.
    while (!finished_) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    thread_.join();
}

void DialogWatcher::queue_answer(const std::wstring& caption)
{
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(caption);
}

size_t DialogWatcher::unused_answers()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return answers_.size();
}

void DialogWatcher::save_pictures_in(const std::wstring& folder)
{
    std::lock_guard<std::mutex> lock(mutex_);
    picture_folder_ = folder;
}

void DialogWatcher::run()
{
    while (!stop_) {
        Search search{main_window_, {}};
        EnumThreadWindows(ui_thread_, add_top_level, reinterpret_cast<LPARAM>(&search));
        // Forget the windows that have gone, so a handle the system hands out again counts as new.
        for (auto it = seen_.begin(); it != seen_.end();)
            it = IsWindow(*it) ? std::next(it) : seen_.erase(it);
        for (HWND window : search.found)
            if (seen_.insert(window).second) {
                Sleep(settleMilliseconds);
                if (IsWindow(window))
                    handle(window);
            }
        Sleep(pollMilliseconds);
    }
    finished_ = true;
}

void DialogWatcher::handle(HWND dialog)
{
    const std::vector<Child> children = children_of(dialog);
    std::wstring text;
    std::vector<std::wstring> statics;
    for (const Child& child : children) {
        if (GetDlgCtrlID(child.window) == 0xFFFF && child.class_name == L"Static")
            text = child.text;
        else if (!child.text.empty() && !is_button(child))
            statics.push_back(child.text);
    }
    std::string line = "dialog: class=" + quoted_utf8(class_of(dialog)) +
                       " caption=" + quoted_utf8(window_text(dialog)) + " text=" + quoted_utf8(text);
    for (const auto& s : statics)
        line += " label=" + quoted_utf8(s);

    // The caption is asked of the interface thread outside the lock: that thread may be queueing an answer.
    const std::wstring caption = window_text(dialog);
    std::wstring answer, picture;
    bool have_answer = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!picture_folder_.empty()) {
            wchar_t number[16];
            swprintf(number, 16, L"%02d", ++pictures_);
            picture = picture_folder_ + L"\\dialog-" + number + L"-" + file_name_part(caption) + L".png";
        }
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
            have_answer = true;
        }
    }
    // "<button> down <n>": the grid's row is chosen first, so the picture shows the choice.
    int rows_down = 0;
    const std::wstring button = answer_button(answer, rows_down);
    const bool grid_moved = !have_answer || answer == button || move_grid_down(dialog, rows_down);
    if (!picture.empty())
        say(ui_robot::save_screenshot(dialog, picture) ? "picture: " + to_utf8(picture)
                                                       : "script error: no picture of the dialog");
    // "#N" takes the N-th push button in the dialog's own order: buttons whose captions are
    // missing (a language file without their texts) can still be answered.
    const int position = have_answer && button.size() > 1 && button[0] == L'#' ? _wtoi(button.c_str() + 1) : 0;
    HWND chosen = nullptr, last_button = nullptr;
    int buttons = 0;
    for (const Child& child : children)
        if (is_button(child)) {
            last_button = child.window;
            ++buttons;
            if (have_answer && grid_moved &&
                (position ? buttons == position : plain_caption(child.text) == plain_caption(button)))
                chosen = child.window;
        }
    if (chosen) {
        say(line + " answer=" + quoted_utf8(answer));
        press(chosen);
        // Once it has gone, a window of the same handle is a new one (the system reuses handles).
        if (wait_until_gone(dialog))
            return;
        say("script error: the dialog stayed after " + quoted_utf8(answer) + ": closed");
    } else {
        say(line);
        say(std::string("script error: ") +
            (!have_answer  ? std::string("a dialog nobody answers")
             : !grid_moved ? "no grid in the dialog for " + quoted_utf8(answer)
                           : "no button " + quoted_utf8(button) + " in the dialog") +
            ": closed");
    }
    ++failures_;
    // Esc closes a box with OK or Cancel; a Yes/No box only through a button, its last (No).
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    if (last_button)
        press(last_button);
    else
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    if (!wait_until_gone(dialog))
        PostMessageW(dialog, WM_CLOSE, 0, 0);
}

bool DialogWatcher::wait_until_gone(HWND dialog)
{
    const ULONGLONG end = GetTickCount64() + closeMilliseconds;
    while (IsWindow(dialog) && IsWindowVisible(dialog)) {
        if (GetTickCount64() >= end)
            return false;
        Sleep(20);
    }
    seen_.erase(dialog);
    return true;
}
